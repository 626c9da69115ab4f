// An endpoint or a filter of the stand-in audio driver, with its topology and its control.
#pragma once

#include <deque>

#include "fakes/fake_dsp_driver.h"
#include "fakes/windows/fake_part.h"

namespace qxdsp::fakes {

// One object plays the device, its endpoint, its property store, its topology and its control.
// Activate and OpenPropertyStore therefore lend another interface of the same object, and all
// references to it are counted together. It owns its parts and points to them from the index of
// connectors.
class FakeDevice final
    : public ComObject<IMMDevice, IMMEndpoint, IPropertyStore, IDeviceTopology, IKsControl> {
public:
    // The name is also the device's id.
    FakeDevice(Ledger& ledger, const std::string& name)
        : ComObject(ledger, name), Dsp(ledger.Calls), Books(ledger), Path(ledger, name + ".path") {}

    FakePart& Add(const std::string& name, PartKind kind, UINT number);
    FakePart& Part(const std::string& name);

    STDMETHODIMP Activate(REFIID id, DWORD context, PROPVARIANT* parameters, void** out) override;
    STDMETHODIMP OpenPropertyStore(DWORD access, IPropertyStore** store) override;
    // The same text as GetDeviceId, so an id read from the topology can be passed to the system's
    // GetDevice, which looks devices up by name.
    STDMETHODIMP GetId(wchar_t** id) override { return Give("GetId", id, Name); }
    STDMETHODIMP GetDataFlow(EDataFlow* flow) override { return Give("GetDataFlow", flow, Flow); }
    STDMETHODIMP GetValue(REFPROPERTYKEY key, PROPVARIANT* value) override;

    STDMETHODIMP GetConnectorCount(UINT* count) override;
    STDMETHODIMP GetConnector(UINT index, IConnector** connector) override;
    STDMETHODIMP GetDeviceId(wchar_t** id) override { return Give("GetDeviceId", id, Name); }
    STDMETHODIMP GetSignalPath(IPart* from, IPart* to, BOOL rejectMixed, IPartsList** path) override;

    STDMETHODIMP KsProperty(KSPROPERTY* request, ULONG requestSize, void* data, ULONG dataSize,
                            ULONG* bytesReturned) override;

    // The calls from here to KsEvent are not expected from the library: each fails the test and
    // returns E_NOTIMPL.
    STDMETHODIMP GetState(DWORD*) override { return Unexpected(); }
    STDMETHODIMP GetCount(DWORD*) override { return Unexpected(); }
    STDMETHODIMP GetAt(DWORD, PROPERTYKEY*) override { return Unexpected(); }
    STDMETHODIMP SetValue(REFPROPERTYKEY, REFPROPVARIANT) override { return Unexpected(); }
    STDMETHODIMP Commit() override { return Unexpected(); }
    STDMETHODIMP GetSubunitCount(UINT*) override { return Unexpected(); }
    STDMETHODIMP GetSubunit(UINT, ISubUnit**) override { return Unexpected(); }
    STDMETHODIMP GetPartById(UINT, IPart**) override { return Unexpected(); }
    STDMETHODIMP KsMethod(KSMETHOD*, ULONG, void*, ULONG, ULONG*) override { return Unexpected(); }
    STDMETHODIMP KsEvent(KSEVENT*, ULONG, void*, ULONG, ULONG*) override { return Unexpected(); }

    FakeDspDriver Dsp;

    // Of an endpoint. Without a text the property is a number, which no driver should make it.
    bool IsEndpoint = false;
    EDataFlow Flow = eRender;
    std::optional<std::string> GuidText;

    std::set<const IPart*> OffPath;  // pins to which no signal path leads

private:
    Ledger& Books;
    std::deque<FakePart> Parts;
    // In the order of Add, which is the index that GetConnector takes. Subunits are left out, so
    // in a wave filter 0 is bridge and 1 is host.
    std::vector<FakePart*> Connectors;
    // Stands for any path that exists: callers learn from success or E_NOTFOUND, and no parts are
    // put in it here.
    FakePartsList Path;
};

}  // namespace qxdsp::fakes
