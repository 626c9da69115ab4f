/*
 * Looks through the active endpoints for one whose driver has the wanted DSP module. For each
 * candidate it walks the topology to the software end, opens the wave filter there and probes the
 * pins; the first hit becomes the location and ends the loop. Pins gathered on one endpoint stay
 * candidates for the later ones.
 */
#include "transport/comm/device_search.h"

#include "transport/comm/windows/endpoints.h"
#include "transport/comm/windows/wave_filter.h"

namespace qxdsp {
namespace {

// A call that fails on the list or on an endpoint itself ends the search. One that fails further down, in the
// topology, only rules out that endpoint.
struct DeviceSearch {
    DspLocation Run();
    std::optional<DspLocation> Examine(const Endpoint& endpoint, IMMDeviceEnumerator& enumerator);

    const DspQuery& Query;
    std::ostream& Log;
    // Starts as the flow asked for and becomes that of the endpoint last examined, so the result
    // can name a definite flow even when the query did not.
    uint32_t DataFlow = Query.DataFlow;
    CandidatePins Pins = {};  // of all the endpoints so far
};

DspLocation DeviceSearch::Run() try {
    const auto enumerator = CreateDeviceEnumerator(Log);
    const bool anyEndpoint = Query.EndpointId == platform::Guid{};
    if (!anyEndpoint) LogLine(Log, "Chosen Device GUID: ", GuidToString(Query.EndpointId));

    ActiveEndpoints endpoints(*enumerator.Get(), Query.DataFlow, Log);
    while (const auto endpoint = endpoints.Next()) {
        if (!anyEndpoint && endpoint->Id != Query.EndpointId) continue;
        if (auto location = Examine(*endpoint, *enumerator.Get())) return std::move(*location);
    }
    return {SearchStatus::NotFound, DataFlow};
} catch (const StepFailed&) {
    return {SearchStatus::Error, DataFlow};
}

std::optional<DspLocation> DeviceSearch::Examine(const Endpoint& endpoint, IMMDeviceEnumerator& enumerator) {
    // This call and ConnectorOf throw through to Run, which ends the search. The walk below
    // returns empty instead, and Run goes on to the next endpoint.
    DataFlow = DataFlowOf(endpoint, Log);
    const auto end = WalkToSoftwareIo(ConnectorOf(endpoint, Log), DataFlow, enumerator, Pins, Log);
    LogLine(Log, end ? "end of connectors" : "Software IO connector not found!");
    if (!end) return std::nullopt;

    auto control = OpenWaveFilter(*end, enumerator, Pins, Log);
    if (!control) return std::nullopt;
    const auto pin = ProbePins(*control, Pins, Query, Log);
    if (!pin) return std::nullopt;
    return DspLocation{SearchStatus::Found, DataFlow, std::move(control), pin->PinId, pin->ModuleType};
}

}  // namespace

DspLocation FindDspKsControl(const DspQuery& query, std::ostream& log) {
    return DeviceSearch{query, log}.Run();
}

// Next() does the logging, so the loop needs no body. The result is -1 only when the enumerator
// cannot be created; a later failure cuts the list short but still gives 0.
int32_t DumpAudioEndpoints(std::ostream& log) {
    ComPtr<IMMDeviceEnumerator> enumerator;
    try {
        enumerator = CreateDeviceEnumerator(log);
        ActiveEndpoints endpoints(*enumerator.Get(), EndpointFlow_Any, log);
        while (endpoints.Next()) continue;
        return 0;
    } catch (const StepFailed&) {
        return enumerator ? 0 : -1;
    }
}

}  // namespace qxdsp
