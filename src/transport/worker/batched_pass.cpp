#include <mutex>
#include <vector>

#include "params/packed_record.h"
#include "transport/worker/param_batch.h"
#include "transport/worker/param_sender.h"
#include "transport/worker/send_pass.h"

namespace qxdsp {
namespace {

// Allocates nothing once it is constructed: entries move from the pending map into their buffers.
class BatchedPass final : public SendPass {
public:
    explicit BatchedPass(const HiFi2HardwareThreadProcParam& param)
        : Pending(param.Board.Context->Pending), Sender(param), Batch(param.Capacity(), param.Trace) {
        const std::lock_guard lock(param.Board.Context->Lock);
        Batch.Build(*param.Board.AddressTable);
        MarkedBuffers.resize(Batch.Buffers().size());
    }

    bool CollectsFirst() const override { return true; }

    void Take() override {
        MarkedBuffers.assign(MarkedBuffers.size(), false);
        while (!Pending.empty()) {
            auto entry = Pending.extract(Pending.begin());
            if (CParamBuffer* const buffer = Batch.Find(entry.key())) {
                buffer->Members.erase(entry.key());
                buffer->Members.insert(std::move(entry));
                MarkedBuffers[buffer->Index] = true;
            }
        }
    }

    void Send() override {
        for (const auto& buffer : Batch.Buffers()) {
            if (MarkedBuffers[buffer->Index]) SendBuffer(*buffer);
        }
    }

private:
    void SendBuffer(const CParamBuffer& buffer) {
        if (buffer.Headerless) {
            const auto& [key, words] = *buffer.Members.begin();
            Sender.SendHeaderless(key.ParamId, *words);
        } else {
            Sender.SendRecords(ParamBufferIdBase + buffer.Index, buffer.Members);
        }
    }

    ParamValues& Pending;
    ParamSender Sender;
    ParamBatch Batch;
    std::vector<bool> MarkedBuffers;  // by Index: received new words in this pass
};

}  // namespace

std::unique_ptr<SendPass> MakeBatchedPass(const HiFi2HardwareThreadProcParam& param) {
    return std::make_unique<BatchedPass>(param);
}

}  // namespace qxdsp
