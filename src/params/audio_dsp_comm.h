// What the rest of the library needs of a way to the DSP module.
#pragma once

#include <cstdint>

#include "trace/trace_target.h"

namespace qxdsp {

// Results are 0 for success, else an HRESULT or a system error code. A transport takes no lock: a send by
// the parameterization thread, a read by the control side and Process may all run at the same time.
class IAudioDspCommEx {
public:
    virtual ~IAudioDspCommEx() = default;

    // Moves the transport's progress log to another stream.
    virtual void SetTraceTarget(const TraceTargetPtr& target) = 0;

    // `id` is a ParamId or the id of a buffer of packed records.
    virtual uint32_t SetParameters(uint32_t id, const void* data, uint32_t bytes) = 0;
    virtual uint32_t GetParameters(uint32_t id, void* out, uint32_t bytes) = 0;

    // Runs interleaved stereo frames through a simulated module, on the audio thread. Others do nothing.
    virtual uint32_t Process(const int32_t* in, int32_t* out, uint32_t frames) = 0;
};

}  // namespace qxdsp
