// The steps of board start-up that concern the module on the processor's own audio DSP.
#pragma once

#include <cstdint>

#include "transport/host_reporter.h"
#include "transport/worker/thread_param.h"

namespace qxdsp {

// The largest transfer, in bytes, unless the registry says otherwise.
inline constexpr uint32_t kDefaultMaxSize = 4088;
inline constexpr uint32_t kSmallMaxSize = 2048;  // on AMD processors and on DSP platform 0

// Gives the board a transport to the first known module that can be reached, when the host names an output
// endpoint or is of the tracing type.
void OpenTransport(const HiFi2HardwareThreadProcParam& param, bool isAmd, const HostReporter& host);

// Builds the address table for the module's version, or for the newest one without a module. Drops a
// transport whose module does not answer or is not running.
void CheckModule(HiFi2HardwareThreadProcParam& param, const HostReporter& host);

void LimitMaxSizeToTransport(HiFi2HardwareThreadProcParam& param);

}  // namespace qxdsp
