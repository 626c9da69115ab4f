// A transport that keeps what it is sent and answers reads as a module of a chosen version does.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <ostream>
#include <vector>

#include "params/audio_dsp_comm.h"
#include "params/param_id.h"

namespace qxdsp::fakes {

struct Transfer {
    bool operator==(const Transfer&) const = default;

    uint32_t Id;
    std::vector<uint32_t> Words;
};

inline void PrintTo(const Transfer& transfer, std::ostream* out) {
    *out << transfer.Id << ':' << std::hex;
    for (const uint32_t word : transfer.Words) *out << ' ' << word;
    *out << std::dec;
}

class RecordingTransport final : public IAudioDspCommEx {
public:
    static constexpr uint32_t kFailure = 0x80004005;

    void SetVersion(DspModuleVersion version) {
        std::memcpy(&Answers[ParamId_ModuleVersion], version.ToBytes().data(), sizeof(uint32_t));
    }

    // All transfers so far, as soon as there are at least `count`.
    std::vector<Transfer> Transfers(size_t count = 0) {
        std::unique_lock lock(Mutex);
        Changed.wait_for(lock, std::chrono::seconds(60), [&] { return Sent.size() >= count; });
        return Sent;
    }

    void SetTraceTarget(const TraceTargetPtr& target) override { TraceTarget = target; }

    uint32_t SetParameters(uint32_t id, const void* data, uint32_t bytes) override {
        const uint32_t result = OnSend ? OnSend() : 0;
        const auto* words = static_cast<const uint32_t*>(data);
        const std::lock_guard lock(Mutex);
        Sent.push_back({id, {words, words + bytes / sizeof *words}});
        Changed.notify_all();
        return result;
    }

    uint32_t GetParameters(uint32_t id, void* out, uint32_t bytes) override {
        const auto answer = Answers.find(id);
        if (answer == Answers.end() || bytes != sizeof answer->second) return kFailure;
        std::memcpy(out, &answer->second, bytes);
        return 0;
    }

    uint32_t Process(const int32_t*, int32_t*, uint32_t) override { return 0; }

    std::map<uint32_t, uint32_t> Answers;  // by ParamId; reading any other fails
    std::function<uint32_t()> OnSend;      // runs on the sending thread and gives the result
    TraceTargetPtr TraceTarget;

private:
    std::mutex Mutex;
    std::condition_variable Changed;
    std::vector<Transfer> Sent;
};

}  // namespace qxdsp::fakes
