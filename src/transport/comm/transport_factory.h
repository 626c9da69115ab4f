// Makes a transport for a caller that has no instance, and therefore no trace.
#pragma once

#include <memory>

#include "params/audio_dsp_comm.h"
#include "transport/comm/logger.h"

namespace qxdsp {

struct CreatedTransport {
    uint32_t Result;                                       // a DspResult
    std::unique_ptr<IAudioDspCommEx> Transport = nullptr;  // set when the result is 0
};

// Looks among the render endpoints; a null `endpointGuid` means any of them. `transport` is a DspTransport.
// When no device has the module, the reason is written to the standard output.
CreatedTransport CreateAudioDspComm(std::unique_ptr<AudioDspCommLogger> logger, uint32_t transport,
                                    const wchar_t* moduleGuid, const wchar_t* endpointGuid);

inline void DeleteAudioDspComm(std::unique_ptr<IAudioDspCommEx> transport) { transport.reset(); }

}  // namespace qxdsp
