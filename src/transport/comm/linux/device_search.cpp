// The drivers exist only on Windows, so there is no endpoint to look at.
#include "transport/comm/device_search.h"

#include "transport/comm/progress_log.h"

namespace qxdsp {

// Logs as the search does on a machine without an active endpoint.
DspLocation FindDspKsControl(const DspQuery& query, std::ostream& log) {
    if (query.EndpointId != platform::Guid{})
        LogLine(log, "Chosen Device GUID: ", GuidToString(query.EndpointId));
    LogLine(log, "Devices count: 0");
    return {SearchStatus::NotFound, query.DataFlow};
}

int32_t DumpAudioEndpoints(std::ostream& log) {
    LogLine(log, "Devices count: 0");
    return 0;
}

}  // namespace qxdsp
