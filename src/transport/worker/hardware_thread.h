// The parameterization thread: the only consumer of what the control side queues for the DSP.
#pragma once

#include <cstdint>

namespace qxdsp {

// Thread routines. `param` is a HiFi2HardwareThreadProcParam, which the thread deletes as it ends. It ends
// once the context's ExitEvent is set and nothing is pending, with 0, or when memory runs out, with 14.
uint32_t HiFi2HardwareThreadProc(void* param) noexcept;

// For modules before 1.1.20.1.
uint32_t HiFi2HardwareThreadProcLegacy(void* param) noexcept;

}  // namespace qxdsp
