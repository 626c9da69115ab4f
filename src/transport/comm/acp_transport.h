// The way to the module on an AMD audio co-processor.
#pragma once

#include "transport/comm/acp_records.h"
#include "transport/comm/audio_dsp_comm_ex.h"

namespace qxdsp {

class AudioDspCommEx_ACP final : public AudioDspCommEx {
public:
    // The most that one send or read carries.
    static constexpr uint32_t kMaxBytes = kMaxAcpParamBytes;

    // Throws std::runtime_error when no device has the module. The arguments are those of the Intel
    // transport, but this one cannot simulate and ignores the wish.
    AudioDspCommEx_ACP(const TraceTargetPtr& trace, bool simulate, const platform::Guid& moduleId,
                       const platform::Guid& endpointId, uint32_t dataFlow,
                       std::unique_ptr<AudioDspCommLogger> logger);

    uint32_t Process(const int32_t* in, int32_t* out, uint32_t frames) override;

private:
    uint32_t SetModuleParameter(uint32_t id, const void* data, uint32_t bytes) override;
    uint32_t GetModuleParameter(ParamReadBlock& block, uint32_t id, uint8_t flag) override;

    KsReply Exchange(KsFlags direction, uint32_t id, AcpParamDataBlock& block);

    std::unique_ptr<IDriverControl> KsControl;
    platform::Guid ModuleId;
};

}  // namespace qxdsp
