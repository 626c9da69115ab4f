// The driver's filter at the software end of a signal path.
#pragma once

#include <memory>

#include "transport/comm/windows/topology_walk.h"

namespace qxdsp {

// Gives the filter's control, or null. Where the path asks for it, adds the filter's streaming pins to
// `pins`.
std::unique_ptr<IDriverControl> OpenWaveFilter(const PathEnd& end, IMMDeviceEnumerator& enumerator,
                                               CandidatePins& pins, std::ostream& log);

}  // namespace qxdsp
