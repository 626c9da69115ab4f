#include <mutex>

#include "params/packed_record.h"
#include "transport/worker/param_sender.h"
#include "transport/worker/send_pass.h"

namespace qxdsp {
namespace {

// The first module that takes records. It alone expects them under the id 0, and in no other form.
constexpr DspModuleVersion kFirstWithRecords = DspModuleVersion::Of(1, 1, 19, 1);
constexpr uint32_t kFirstRecordsId = 0;

class LegacyPass final : public SendPass {
public:
    explicit LegacyPass(const HiFi2HardwareThreadProcParam& param)
        : Board(param.Board), Capacity(param.Capacity()), Sender(param) {}

    bool CollectsFirst() const override { return Version() >= kFirstWithRecords; }

    void Take() override {
        ParamValues& pending = Board.Context->Pending;
        const auto wordsOfNext = [&] {
            return pending.begin()->first.WordCount + PackedParamRecord::kHeaderWords;
        };
        const bool takesRecords = Version() >= kFirstWithRecords;

        PassBatch.clear();
        PackedWords = 0;
        do {
            PackedWords += wordsOfNext();
            PassBatch.insert(pending.extract(pending.begin()));
        } while (takesRecords && !pending.empty() && PackedWords + wordsOfNext() <= Capacity);
    }

    void Send() override {
        const DspModuleVersion version = Version();
        if (version == kFirstWithRecords) {
            Sender.SendRecords(kFirstRecordsId, PassBatch);
        } else if (version > kFirstWithRecords && PackedWords <= Capacity) {
            Sender.SendRecords(ParamBufferIdBase, PassBatch);
        } else {
            const auto& [key, words] = *PassBatch.begin();
            Sender.SendHeaderless(key.ParamId, *words);
        }
    }

private:
    // The control side rebuilds the table when a module that did not answer at start-up has come up.
    DspModuleVersion Version() const {
        const std::lock_guard lock(Board.Context->Lock);
        return Board.AddressTable->Version;
    }

    HiFi2BoardData& Board;
    int32_t Capacity;
    ParamSender Sender;
    ParamValues PassBatch;
    int32_t PackedWords = 0;  // exceeds Capacity only for a parameter that goes alone
};

}  // namespace

std::unique_ptr<SendPass> MakeLegacyPass(const HiFi2HardwareThreadProcParam& param) {
    return std::make_unique<LegacyPass>(param);
}

}  // namespace qxdsp
