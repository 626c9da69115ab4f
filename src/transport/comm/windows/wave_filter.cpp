#include "transport/comm/windows/wave_filter.h"

#include "transport/comm/windows/ks_driver_control.h"

namespace qxdsp {
namespace {

// Null unless the connector is software IO.
ComPtr<IDeviceTopology> TopologyBehind(const ComPtr<IConnector>& connector, std::ostream& log) {
    ConnectorType type{};
    Require(log, connector->GetType(&type), "IConnector GetType failed!");
    if (type != Software_IO) {
        LogLine(log, "Unexpected connector type!");
        return nullptr;
    }
    ComPtr<IPart> part;
    Require(log, connector.As(&part), "Connector QueryInterfacet failed!");
    ComPtr<IDeviceTopology> topology;
    Require(log, GetTopologyObject(*part.Get(), topology), "GetTopologyObject failed!");
    return topology;
}

// Null unless the connector is software IO.
ComPtr<IPart> StreamingPin(IDeviceTopology& filter, UINT index, std::ostream& log) {
    ComPtr<IConnector> connector;
    Require(log, filter.GetConnector(index, &connector), "GetConnector failed!");
    ConnectorType type{};
    Require(log, connector->GetType(&type), "Wave filter Connector GetType failed!");
    if (type != Software_IO) return nullptr;

    ComPtr<IPart> part;
    Require(log, connector.As(&part), "Software IO connector QueryInterfacet failed!");
    return part;
}

void AddIfOnPath(IPart& pin, IDeviceTopology& filter, const PathEnd& end, CandidatePins& pins,
                 std::ostream& log) {
    ComPtr<IPartsList> path;
    const HRESULT result = filter.GetSignalPath(end.Part.Get(), &pin, /*bRejectMixedPaths=*/TRUE, &path);
    if (LogIfFailed(log, result, "GetSignalPath call failed!") || !end.ReadLocalIds) return;

    UINT localId = 0;
    if (LogIfFailed(log, pin.GetLocalId(&localId), "Failed to read connector local id!")) return;
    pins.insert(DriverIdOf(localId));
}

void CollectPins(IDeviceTopology& filter, const PathEnd& end, CandidatePins& pins, std::ostream& log) {
    UINT count = 0;
    Require(log, filter.GetConnectorCount(&count), "GetConnectorCount failed!");
    try {
        for (UINT i = 0; i < count; ++i) {
            if (const auto pin = StreamingPin(filter, i, log))
                AddIfOnPath(*pin.Get(), filter, end, pins, log);
        }
    } catch (const StepFailed&) {
        // The pins found so far are still worth a probe.
        return;
    }
}

ComPtr<IKsControl> ControlOf(IDeviceTopology& filter, IMMDeviceEnumerator& enumerator, std::ostream& log) {
    IdText deviceId;
    Require(log, filter.GetDeviceId(deviceId.Receive()), "GetDeviceId failed!");
    ComPtr<IMMDevice> device;
    Require(log, enumerator.GetDevice(deviceId.Get(), &device), "Failed to retrieve wave filer device!");
    ComPtr<IKsControl> control;
    Require(log, Activate(*device.Get(), control), "Activate ks control failed!");
    return control;
}

}  // namespace

std::unique_ptr<IDriverControl> OpenWaveFilter(const PathEnd& end, IMMDeviceEnumerator& enumerator,
                                               CandidatePins& pins, std::ostream& log) try {
    const ComPtr<IDeviceTopology> filter = TopologyBehind(end.Connector, log);
    if (!filter) return nullptr;
    CollectPins(*filter.Get(), end, pins, log);
    return std::make_unique<KsDriverControl>(ControlOf(*filter.Get(), enumerator, log));
} catch (const StepFailed&) {
    return nullptr;
}

}  // namespace qxdsp
