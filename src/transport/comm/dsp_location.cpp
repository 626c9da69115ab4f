#include "transport/comm/dsp_location.h"

#include <stdexcept>

#include "transport/comm/device_search.h"
#include "transport/comm/progress_log.h"

namespace qxdsp {

DspLocation LocateDspOrThrow(const DspQuery& query, std::ostream& log) {
    DspLocation location = FindDspKsControl(query, log);
    if (location.Status == SearchStatus::Error) ThrowLoadingError(log, "Loading error!");
    if (location.Status == SearchStatus::NotFound) {
        ThrowLoadingError(log, "Loading done, failed to find PP module!");
    }
    return location;
}

void ThrowLoadingError(std::ostream& log, const char* message) {
    LogLine(log, message);
    throw std::runtime_error(message);
}

}  // namespace qxdsp
