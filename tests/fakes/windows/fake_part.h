// A connector or a subunit in the topology of the stand-in audio driver.
#pragma once

#include "fakes/windows/com_object.h"

namespace qxdsp::fakes {

// A list of parts that it does not own. An index beyond the end throws from at() instead of giving
// an error code, and a part handed out carries a reference that the caller must release.
class FakePartsList final : public ComObject<IPartsList> {
public:
    using ComObject::ComObject;

    STDMETHODIMP GetCount(UINT* count) override {
        return Give("GetCount", count, static_cast<UINT>(Parts.size()));
    }
    STDMETHODIMP GetPart(UINT index, IPart** part) override { return Give("GetPart", part, Parts.at(index)); }

    std::vector<IPart*> Parts;
};

enum class PartKind { Jack, StreamingPin, Subunit, InputSelector, OutputSelector };

// One class plays every kind of part, and Offers hides the interfaces that the kind lacks. Feed
// links parts inside one device, while Peer leads to a connector of the next device, so a walk
// along the signal has to switch between the two.
class FakePart final : public ComObject<IPart, IConnector, IAudioInputSelector, IAudioOutputSelector> {
public:
    // As in the system's ids, the driver's own number is only the low half.
    FakePart(Ledger& ledger, const std::string& name, PartKind kind, UINT number, IDeviceTopology& owner,
             std::string ownerName)
        : ComObject(ledger, name),
          Kind(kind),
          LocalId(0x20000 | number),
          Owner(owner),
          OwnerName(std::move(ownerName)),
          Incoming(ledger, name + ".incoming"),
          Outgoing(ledger, name + ".outgoing") {}

    bool IsConnector() const { return Kind == PartKind::Jack || Kind == PartKind::StreamingPin; }

    // The signal flows from this part to `next`, inside one device.
    void Feed(FakePart& next) {
        Outgoing.Parts.push_back(&next);
        next.Incoming.Parts.push_back(this);
    }

    STDMETHODIMP GetLocalId(UINT* id) override { return Give("GetLocalId", id, LocalId); }
    STDMETHODIMP GetPartType(PartType* type) override {
        return Give("GetPartType", type, IsConnector() ? PartType::Connector : PartType::Subunit);
    }
    STDMETHODIMP EnumPartsIncoming(IPartsList** parts) override {
        // Reports success but leaves the caller's pointer as it was, and does not log the call.
        if (SucceedsWithoutAList) return S_OK;
        // A null list becomes E_NOTFOUND in Store, so a part without neighbours gives an error and
        // not an empty list.
        return Give("EnumPartsIncoming", parts, Incoming.Parts.empty() ? nullptr : &Incoming);
    }
    STDMETHODIMP EnumPartsOutgoing(IPartsList** parts) override {
        return Give("EnumPartsOutgoing", parts, Outgoing.Parts.empty() ? nullptr : &Outgoing);
    }
    STDMETHODIMP GetTopologyObjects(IDeviceTopology** topology) override {
        return Give("GetTopologyObject", topology, &Owner);
    }
    STDMETHODIMP Activate(DWORD context, REFIID id, void** out) override {
        EXPECT_EQ(context, DWORD{CLSCTX_ALL});
        return Serve("Activate", id, out);
    }

    STDMETHODIMP GetType(ConnectorType* type) override {
        return Give("GetType", type, Kind == PartKind::StreamingPin ? Software_IO : Physical_Internal);
    }
    STDMETHODIMP IsConnected(BOOL* connected) override {
        return Give("IsConnected", connected, Peer != nullptr);
    }
    STDMETHODIMP GetConnectedTo(IConnector** other) override { return Give("GetConnectedTo", other, Peer); }
    STDMETHODIMP GetConnectorIdConnectedTo(wchar_t** id) override {
        // Call takes a function, so Peer is tested before its name is read; passing Peer->Name to
        // Give would read through null on an unconnected part.
        return Call("GetConnectorIdConnectedTo", [&] { return Peer ? Store(id, Peer->Name) : E_NOTFOUND; });
    }
    STDMETHODIMP GetDeviceIdConnectedTo(wchar_t** id) override {
        return Call("GetDeviceIdConnectedTo", [&] { return Peer ? Store(id, Peer->OwnerName) : E_NOTFOUND; });
    }

    STDMETHODIMP SetSelection(UINT localId, const GUID* eventContext) override {
        EXPECT_EQ(eventContext, nullptr);
        // A call that is made to fail leaves the earlier selection in place.
        return Give("SetSelection", &Selection, localId);
    }

    // None of the calls down to GetSelection is expected: each fails the test and returns
    // E_NOTIMPL.
    STDMETHODIMP GetName(wchar_t**) override { return Unexpected(); }
    STDMETHODIMP GetGlobalId(wchar_t**) override { return Unexpected(); }
    STDMETHODIMP GetSubType(GUID*) override { return Unexpected(); }
    STDMETHODIMP GetControlInterfaceCount(UINT*) override { return Unexpected(); }
    STDMETHODIMP GetControlInterface(UINT, IControlInterface**) override { return Unexpected(); }
    STDMETHODIMP RegisterControlChangeCallback(REFGUID, IControlChangeNotify*) override {
        return Unexpected();
    }
    STDMETHODIMP UnregisterControlChangeCallback(IControlChangeNotify*) override { return Unexpected(); }
    STDMETHODIMP GetDataFlow(DataFlow*) override { return Unexpected(); }
    STDMETHODIMP ConnectTo(IConnector*) override { return Unexpected(); }
    STDMETHODIMP Disconnect() override { return Unexpected(); }
    STDMETHODIMP GetSelection(UINT*) override { return Unexpected(); }

    PartKind Kind;
    // The driver's number is in the low 16 bits: pin 12 becomes 0x2000C, and masking with 0xFFFF
    // gives 12 back.
    const UINT LocalId;
    IDeviceTopology& Owner;
    const std::string OwnerName;
    FakePartsList Incoming;
    FakePartsList Outgoing;
    FakePart* Peer = nullptr;  // the connector of the next device
    UINT Selection = 0;
    bool SucceedsWithoutAList = false;

private:
    // Serve asks this before it looks for the interface. A mux lends IAudioInputSelector but gives
    // E_NOINTERFACE for IConnector; an id not named here passes and is then matched against the
    // base interfaces.
    bool Offers(REFIID id) const override {
        if (id == __uuidof(IConnector)) return IsConnector();
        if (id == __uuidof(IAudioInputSelector)) return Kind == PartKind::InputSelector;
        if (id == __uuidof(IAudioOutputSelector)) return Kind == PartKind::OutputSelector;
        return true;
    }
};

}  // namespace qxdsp::fakes
