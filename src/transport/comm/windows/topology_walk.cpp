/*
 * Follows an endpoint's signal path from filter to filter until it reaches the unconnected
 * software connector. ReachSoftwareIo alternates two moves: CrossConnection steps over to the next
 * filter, and WalkTopologyParts searches that filter for the connector on its far side, switching
 * selectors on the way. ArriveAt then makes that connector the new End and, for a rendered signal,
 * adds the audio engine's offload pin to the caller's Pins. A failed call travels as StepFailed to
 * the nearest place that can try something else, and WalkToSoftwareIo turns what is left into an
 * empty result.
 */
#include "transport/comm/windows/topology_walk.h"

#include "transport/comm/windows/ks_driver_control.h"

namespace qxdsp {
namespace {

// KSPROPSETID_AudioEngine and its descriptor property, which MinGW-w64's headers lack.
constexpr platform::Guid kAudioEnginePropertySet{
    0x3A2F82DC, 0x886F, 0x4BAA, {0x9E, 0xB4, 0x08, 0x2B, 0x90, 0x25, 0xC5, 0x36}};
constexpr uint32_t kAudioEngineDescriptor = 6;

// KsFlag_Topology tells the driver that a node id follows the header. The id sits at offset 24 and
// Zero fills bytes 28 to 31, which makes 32 in all.
struct EngineDescriptorRequest {
    KsPropertyHeader Header{kAudioEnginePropertySet, kAudioEngineDescriptor, KsFlag_Get | KsFlag_Topology};
    uint32_t NodeId;
    uint32_t Zero = 0;
};
static_assert(sizeof(EngineDescriptorRequest) == 32 && offsetof(EngineDescriptorRequest, NodeId) == 24);

// Filled in by the driver, so the order and size of the fields must stay as they are. Only
// OffloadPin is used.
struct EngineDescriptor {
    uint32_t HostPin;
    uint32_t OffloadPin;
    uint32_t LoopbackPin;
};
static_assert(sizeof(EngineDescriptor) == 12);

// Switches a subunit that is such a selector to the part from which the walk came. False for any other.
template <class Selector>
bool Select(IPart& subunit, IPart& from, std::string_view failure, std::ostream& log) {
    ComPtr<Selector> selector;
    // A failed activation only says that the subunit is no selector of this kind, so it is not
    // logged.
    if (FAILED(Activate(subunit, selector))) return false;

    UINT localId = 0;
    Require(log, from.GetLocalId(&localId), "IPart interface GetLocalId failed!");
    // The selector identifies its inputs or outputs by the local id of the neighbouring part,
    // hence the id of `from` and not of the subunit.
    Require(log, selector->SetSelection(localId, nullptr), failure);
    return true;
}

// Tries the input selector first, then the output selector. A part that is neither is left as it
// is, and the walk goes on through it.
void SelectPath(IPart& subunit, IPart& from, std::ostream& log) {
    LogLine(log, "Calling IAudioInputSelector::Activate()...");
    if (Select<IAudioInputSelector>(subunit, from, "Failed to select input selector!", log)) {
        LogLine(log, "Input selector activated");
    } else if (Select<IAudioOutputSelector>(subunit, from, "Failed to select output selector!", log)) {
        LogLine(log, "Output selector activated");
    }
}

// A part offers no direct way to its filter, so the path leads from the part to its topology, from
// there to the device id, and from the device to IKsControl. Any failing step throws StepFailed.
ComPtr<IKsControl> OpenFilterOf(IPart& part, IMMDeviceEnumerator& enumerator, std::ostream& log) {
    LogLine(log, "Calling GetTopologyObject()...");
    ComPtr<IDeviceTopology> topology;
    Require(log, GetTopologyObject(part, topology), "GetTopologyObject failed!");

    LogLine(log, "Calling GetDeviceId()...");
    IdText deviceId;
    Require(log, topology->GetDeviceId(deviceId.Receive()), "GetDeviceId failed!");
    LogLine(log, "DeviceId = ", deviceId);

    LogLine(log, "Calling GetDevice()...");
    ComPtr<IMMDevice> device;
    Require(log, enumerator.GetDevice(deviceId.Get(), &device), "GetDevice failed!");

    LogLine(log, "Calling IMMDevice::Activate()...");
    ComPtr<IKsControl> control;
    Require(log, Activate(*device.Get(), control), "Failed to activate IKsControl interface!");
    return control;
}

// Empty when the filter has no audio engine at that connector, which is no reason to stop.
std::optional<uint32_t> ReadOffloadPin(IPart& from, IPart& connector, IMMDeviceEnumerator& enumerator,
                                       std::ostream& log) {
    LogLine(log, "Trying to read offload pin id...");
    // Failing to open the filter throws, unlike the two failures below, which are logged as
    // warnings and give an empty result.
    KsDriverControl filter(OpenFilterOf(from, enumerator, log));

    LogLine(log, "Calling IPart::GetLocalId()...");
    UINT localId = 0;
    if (LogIfFailed(log, connector.GetLocalId(&localId), "Warning, failed to retrieve node id!")) {
        return std::nullopt;
    }

    LogLine(log, "Calling IKsCOntrol::KsProperty()...");
    EngineDescriptor engine{};
    const KsReply reply =
        filter.Send(EngineDescriptorRequest{.NodeId = DriverIdOf(localId)}, BytesOf(engine));
    if (LogIfFailed(log, reply.Result, "Warning, failed to retrieve pin id!")) return std::nullopt;
    return engine.OffloadPin;
}

struct TopologyWalk {
    bool ReachSoftwareIo();
    bool IsAtSoftwareIo() const;
    ComPtr<IPart> CrossConnection() const;
    ComPtr<IPartsList> PartsNextTo(IPart& part) const;
    bool WalkTopologyParts(IPart& from);
    void ArriveAt(const ComPtr<IPart>& connectorPart, IPart& from);

    uint32_t DataFlow;
    IMMDeviceEnumerator& Enumerator;
    CandidatePins& Pins;
    std::ostream& Log;
    PathEnd End;  // as far as the walk has come
};

bool TopologyWalk::ReachSoftwareIo() {
    while (!IsAtSoftwareIo()) {
        // Outside the try block, so a connection that cannot be followed ends the whole walk in
        // WalkToSoftwareIo.
        const ComPtr<IPart> entry = CrossConnection();
        try {
            // True means that End has moved on, so the loop tests the new connector. A dead end
            // falls through to the log line and gives false.
            if (WalkTopologyParts(*entry.Get())) continue;
            LogLine(Log, "Device does not match.");
        } catch (const StepFailed& failure) {
            LogIfFailed(Log, failure.Result, "Failed to find connector part!");
        }
        return false;
    }
    return true;
}

bool TopologyWalk::IsAtSoftwareIo() const {
    LogLine(Log, "next connector");
    BOOL connected = FALSE;
    Require(Log, End.Connector->IsConnected(&connected), "Connector IsConnected failed!");
    // The goal must be both unconnected and of type Software_IO. An unconnected connector of
    // another type also gives false, and the walk then ends when CrossConnection fails to follow
    // it.
    if (connected) return false;

    ConnectorType type{};
    Require(Log, End.Connector->GetType(&type), "Connector GetType failed!");
    return type == Software_IO;
}

// Gives the part at which the path enters the next filter.
ComPtr<IPart> TopologyWalk::CrossConnection() const {
    // The ids only serve the log, so a failure just leaves them empty.
    IdText connectorId;
    IdText deviceId;
    End.Connector->GetConnectorIdConnectedTo(connectorId.Receive());
    End.Connector->GetDeviceIdConnectedTo(deviceId.Receive());
    LogLine(Log, "----- Connector details! ConnectorIdConnectedTo: ", connectorId,
            " DeviceIdConnectedTo: ", deviceId);

    ComPtr<IConnector> other;
    Require(Log, End.Connector->GetConnectedTo(&other), "Connector GetConnectedTo failed!");
    ComPtr<IPart> part;
    Require(Log, other.As(&part), "Failed to query next connector IPart interface!");
    return part;
}

// Away from the endpoint: with a captured signal, against a rendered one. Null at a dead end.
ComPtr<IPartsList> TopologyWalk::PartsNextTo(IPart& part) const {
    ComPtr<IPartsList> parts;
    // Both directions share the rest of the walk; this choice alone decides which way it goes.
    const HRESULT result =
        DataFlow == EndpointFlow_Capture ? part.EnumPartsOutgoing(&parts) : part.EnumPartsIncoming(&parts);
    // A part with nothing beyond it reports an error here, so this is treated as a dead end and
    // not thrown.
    if (FAILED(result)) {
        LogLine(Log, "EnumParts failed.", ResultText{result}, " This is error is expected.");
        return nullptr;
    }
    if (!parts) LogLine(Log, "No parts were found!");
    return parts;
}

// Crosses one filter, depth first. True when End has moved to the connector on its far side.
bool TopologyWalk::WalkTopologyParts(IPart& from) {
    const ComPtr<IPartsList> parts = PartsNextTo(from);
    if (!parts) return false;
    UINT count = 0;
    Require(Log, parts->GetCount(&count), "Failed to retrieve count of the outgoing/incoming parts!");

    for (UINT i = 0; i < count; ++i) {
        ComPtr<IPart> part;
        Require(Log, parts->GetPart(i, &part), "Failed to retrieve next part from incoming parts!");
        PartType type{};
        Require(Log, part->GetPartType(&type), "GetPartType failed!");
        if (type == PartType::Connector) {
            // The first connector in the list wins, and the parts after it are not looked at. A
            // failure inside leaves this whole call, since the try block below covers only the
            // deeper levels.
            ArriveAt(part, from);
            return true;
        }

        // Switched before going deeper. A failure here also leaves this call, and the level above
        // then tries its own next part.
        SelectPath(*part.Get(), from, Log);
        try {
            // With parts A and B in the list, a call that fails behind A leads on to B, but an
            // empty parts list behind A returns false and B is not visited.
            return WalkTopologyParts(*part.Get());
        } catch (const StepFailed&) {
            // Only a failed call sends the walk down the next branch; a dead end is final.
            continue;
        }
    }
    // Reached when the list is empty or when a call has failed behind each of its parts.
    return false;
}

void TopologyWalk::ArriveAt(const ComPtr<IPart>& connectorPart, IPart& from) {
    LogLine(Log, "End of parts; replacing connector");
    ComPtr<IConnector> connector;
    Require(Log, connectorPart.As(&connector), "Failed to query starting connector IPart interface!");

    // Only a rendered signal is asked for an offload pin. This can throw, and it comes before Pins
    // and End change, so a failed arrival leaves both as they were.
    const auto offloadPin = DataFlow == EndpointFlow_Render
                                ? ReadOffloadPin(from, *connectorPart.Get(), Enumerator, Log)
                                : std::nullopt;
    if (offloadPin) Pins.insert(*offloadPin);
    // ReadLocalIds stays true once it is set. If the first filter gives an offload pin and the
    // second gives none, it is true from the second on; a captured signal sets it at the first
    // filter.
    End = {connector, connectorPart, End.ReadLocalIds || !offloadPin};
}

}  // namespace

// Pins found before a failure stay in the caller's set, even though the result is empty.
std::optional<PathEnd> WalkToSoftwareIo(ComPtr<IConnector> start, uint32_t dataFlow,
                                        IMMDeviceEnumerator& enumerator, CandidatePins& pins,
                                        std::ostream& log) try {
    // The walk starts without a part, since End gets one only when a filter has been crossed.
    TopologyWalk walk{dataFlow, enumerator, pins, log, {std::move(start), nullptr}};
    if (!walk.ReachSoftwareIo()) return std::nullopt;
    return walk.End;
} catch (const StepFailed&) {
    return std::nullopt;
}

}  // namespace qxdsp
