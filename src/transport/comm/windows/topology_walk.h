// Follows the signal path from an endpoint, filter by filter, to the pin at which software streams:
//
//     endpoint -- [ connector .. subunits .. connector ] -- [ connector .. subunits .. software IO ]
//                             topology filter                            wave filter
#pragma once

#include <optional>

#include "transport/comm/pin_probe.h"
#include "transport/comm/windows/core_audio.h"

namespace qxdsp {

struct PathEnd {
    ComPtr<IConnector> Connector;
    ComPtr<IPart> Part;  // the same connector; null when the path has no filter

    // A filter on the way named no offload pin, so the wave filter's own connectors are candidates.
    bool ReadLocalIds = false;
};

// Sets the selectors on the way to the path taken, and adds the offload pins that it learns of to `pins`.
// Empty when the path does not end in a software-IO connector.
std::optional<PathEnd> WalkToSoftwareIo(ComPtr<IConnector> start, uint32_t dataFlow,
                                        IMMDeviceEnumerator& enumerator, CandidatePins& pins,
                                        std::ostream& log);

}  // namespace qxdsp
