// The way to the module on an Intel SST DSP, or to its simulation.
#pragma once

#include "transport/comm/audio_dsp_comm_ex.h"
#include "transport/comm/pp_module_channel.h"

namespace qxdsp {

class SimulatedModule;

class AudioDspCommEx_iSST final : public AudioDspCommEx {
public:
    // The most that one send or read carries.
    static constexpr uint32_t kMaxBytes = kMaxPpParamBytes;

    // Throws std::runtime_error when no device has the module. A simulation looks for none.
    AudioDspCommEx_iSST(const TraceTargetPtr& trace, bool simulate, const platform::Guid& moduleId,
                        const platform::Guid& endpointId, uint32_t dataFlow,
                        std::unique_ptr<AudioDspCommLogger> logger);
    ~AudioDspCommEx_iSST() override;

    uint32_t Process(const int32_t* in, int32_t* out, uint32_t frames) override;

    // Null in a simulation.
    PPModuleChannel* GetChannel() { return Channel.get(); }

private:
    uint32_t SetModuleParameter(uint32_t id, const void* data, uint32_t bytes) override;
    uint32_t GetModuleParameter(ParamReadBlock& block, uint32_t id, uint8_t flag) override;

    // Exactly one of the two exists.
    std::unique_ptr<PPModuleChannel> Channel;
    std::unique_ptr<SimulatedModule> Module;
};

}  // namespace qxdsp
