/*
 * Answers the calls made on a fake device: its property, its connectors, its signal paths and its
 * control requests. Add builds the topology that the connector calls then report. Apart from
 * KsProperty, which passes the raw request to the fake driver, the answers go through Give, Call
 * or Serve, which log the call and can make it fail.
 */
#include "fakes/windows/fake_device.h"

#include <stdexcept>

namespace qxdsp::fakes {

FakePart& FakeDevice::Add(const std::string& name, PartKind kind, UINT number) {
    // Connectors, neighbours and peers keep pointers to parts, which stay valid because a deque
    // does not move its elements when it grows at the end.
    FakePart& part = Parts.emplace_back(Books, name, kind, number, *this, Name);
    if (part.IsConnector()) Connectors.push_back(&part);
    return part;
}

FakePart& FakeDevice::Part(const std::string& name) {
    for (FakePart& part : Parts) {
        if (part.Name == name) return part;
    }
    throw std::out_of_range("no part " + name);
}

HRESULT FakeDevice::Activate(REFIID id, DWORD context, PROPVARIANT* parameters, void** out) {
    EXPECT_EQ(context, DWORD{CLSCTX_ALL});
    EXPECT_EQ(parameters, nullptr);
    return Serve("Activate", id, out);
}

HRESULT FakeDevice::OpenPropertyStore(DWORD access, IPropertyStore** store) {
    EXPECT_EQ(access, DWORD{STGM_READ});
    return Give("OpenPropertyStore", store, this);
}

HRESULT FakeDevice::GetValue(REFPROPERTYKEY key, PROPVARIANT* value) {
    GUID endpointProperties{};
    CLSIDFromString(L"{1DA5D803-D492-4EDD-8C23-E0C0FFEE7F0E}", &endpointProperties);
    EXPECT_TRUE(key.fmtid == endpointProperties && key.pid == 4);
    return Call("GetValue", [&] {
        value->vt = GuidText ? VT_LPWSTR : VT_UI4;
        return GuidText ? Store(&value->pwszVal, *GuidText) : Store(&value->ulVal, 1);
    });
}

HRESULT FakeDevice::GetConnectorCount(UINT* count) {
    return Give("GetConnectorCount", count, static_cast<UINT>(Connectors.size()));
}

HRESULT FakeDevice::GetConnector(UINT index, IConnector** connector) {
    return Give("GetConnector", connector, Connectors.at(index));
}

HRESULT FakeDevice::GetSignalPath(IPart* from, IPart* to, BOOL rejectMixed, IPartsList** path) {
    EXPECT_TRUE(rejectMixed);
    return Call("GetSignalPath", [&] {
        if (!from) return E_POINTER;
        EXPECT_EQ(static_cast<FakePart*>(from)->Kind, PartKind::StreamingPin);
        // A null list makes Store answer E_NOTFOUND, which is how a pin in OffPath, such as
        // loopback, reports that no path leads to it.
        return Store(path, OffPath.contains(to) ? nullptr : &Path);
    });
}

HRESULT FakeDevice::KsProperty(KSPROPERTY* request, ULONG requestSize, void* data, ULONG dataSize,
                               ULONG* bytesReturned) {
    uint32_t count = 0;
    const HRESULT result = Dsp.KsProperty({reinterpret_cast<const uint8_t*>(request), requestSize},
                                          {static_cast<uint8_t*>(data), dataSize}, count);
    *bytesReturned = count;
    return result;
}

}  // namespace qxdsp::fakes
