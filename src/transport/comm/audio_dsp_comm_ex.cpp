#include "transport/comm/audio_dsp_comm_ex.h"

#include <qxdsp/qxdsp.h>

#include <algorithm>

#include "trace/trace.h"

namespace qxdsp {

AudioDspCommEx::AudioDspCommEx(const TraceTargetPtr& trace, std::unique_ptr<AudioDspCommLogger> logger)
    : OwnTrace(trace), Logger(std::move(logger)) {
    const CTraceFuncScope scope(trace, L"AudioDspCommEx");
}

// The logger's last flush must not reach a stream whose log may be closed by now.
AudioDspCommEx::~AudioDspCommEx() { Logger->SetTraceTarget({}); }

void AudioDspCommEx::SetTraceTarget(const TraceTargetPtr& target) { Logger->SetTraceTarget(target); }

uint32_t AudioDspCommEx::SetParameters(uint32_t id, const void* data, uint32_t bytes) {
    return SetModuleParameter(id, data, bytes);
}

uint32_t AudioDspCommEx::GetParameters(uint32_t id, void* out, uint32_t bytes) {
    if (bytes > sizeof ParamReadBlock::Data) return DspResult_DataTooBig;
    const auto block = ParamReadBlock::Allocate(bytes);
    if (!block) return DspResult_OutOfMemory;

    const uint32_t result = GetModuleParameter(*block, id, 0);
    if (result == DspResult_Ok)
        std::copy_n(block->Data, std::min(block->Size, bytes), static_cast<uint8_t*>(out));
    return result;
}

}  // namespace qxdsp
