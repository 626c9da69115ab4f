// What the Intel and the AMD transport have in common.
#pragma once

#include <memory>
#include <ostream>

#include "params/audio_dsp_comm.h"
#include "transport/comm/logger.h"
#include "transport/comm/pp_api_records.h"

namespace qxdsp {

class AudioDspCommEx : public IAudioDspCommEx {
public:
    ~AudioDspCommEx() override;

    // Moves only the logger. The transport's own lines stay with the target that it was created with.
    void SetTraceTarget(const TraceTargetPtr& target) override;

    uint32_t SetParameters(uint32_t id, const void* data, uint32_t bytes) override;

    // Writes the bytes that were delivered, `bytes` at the most, and none unless the result is 0.
    uint32_t GetParameters(uint32_t id, void* out, uint32_t bytes) override;

protected:
    // Every transport reads into the largest block that any of them needs.
    using ParamReadBlock = PpParamDataBlock;

    AudioDspCommEx(const TraceTargetPtr& trace, std::unique_ptr<AudioDspCommLogger> logger);

    std::ostream& Log() { return Logger->GetSink(); }

    const TraceTargetPtr OwnTrace;

private:
    virtual uint32_t SetModuleParameter(uint32_t id, const void* data, uint32_t bytes) = 0;

    // The block comes zero-filled, with the number of bytes wanted as its size.
    virtual uint32_t GetModuleParameter(ParamReadBlock& block, uint32_t id, uint8_t flag) = 0;

    std::unique_ptr<AudioDspCommLogger> Logger;
};

}  // namespace qxdsp
