// Finds the driver's control and the pin on which a DSP module answers. The thread must have initialised COM.
#pragma once

#include <ostream>

#include "transport/comm/dsp_location.h"

namespace qxdsp {

// Follows each active endpoint's topology to its wave filter and probes the pins met on the way, logging
// every step. It keeps hold of nothing but the control that it returns.
DspLocation FindDspKsControl(const DspQuery& query, std::ostream& log);

// Logs every active endpoint as the search does. Returns 0, or -1 when there is no device enumerator.
int32_t DumpAudioEndpoints(std::ostream& log);

}  // namespace qxdsp
