/*
 * Builds a graph of fake endpoints and filters, and registers a class factory with COM so that a
 * request for the device enumerator reaches this one object. The same object is also the
 * collection of endpoints: EnumAudioEndpoints fills Listed, which GetCount and Item then read, so
 * it has to come first. System and devices share one ledger, whose count of references is checked
 * when the system goes.
 */
#include "fakes/windows/fake_audio_system.h"

#include <stdexcept>

namespace qxdsp::fakes {
namespace {

// Links the parts, which are given from the endpoint's side inward, in the direction of the signal.
void Chain(EDataFlow flow, const std::vector<FakePart*>& parts) {
    for (size_t i = 1; i < parts.size(); ++i) {
        // Parts come from the endpoint inward, but a rendered signal runs outward, so the links
        // turn round: {bridge, engine, host} makes host feed engine and engine feed bridge, while
        // capture goes from bridge to engine to host.
        flow == eCapture ? parts[i - 1]->Feed(*parts[i]) : parts[i]->Feed(*parts[i - 1]);
    }
}

void Connect(FakePart& a, FakePart& b) {
    a.Peer = &b;
    b.Peer = &a;
}

}  // namespace

// The system's own references to it are not the library's, so they are not counted.
class FakeAudioSystem::Factory final : public IClassFactory {
public:
    explicit Factory(FakeAudioSystem& system) : System(system) {}

    STDMETHODIMP CreateInstance(IUnknown*, REFIID id, void** out) override {
        EXPECT_TRUE(id == __uuidof(IMMDeviceEnumerator));
        if (System.Calls().Fails("CoCreateInstance")) return CallLog::kFailure;
        System.AddRef();
        *out = static_cast<IMMDeviceEnumerator*>(&System);
        return S_OK;
    }

    STDMETHODIMP QueryInterface(REFIID id, void** out) override {
        *out = id == __uuidof(IUnknown) || id == __uuidof(IClassFactory) ? this : nullptr;
        return *out ? S_OK : E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 1; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP LockServer(BOOL) override { return S_OK; }

private:
    FakeAudioSystem& System;
};

FakeAudioSystem::FakeAudioSystem() : FakeAudioSystem(std::make_unique<Ledger>()) {}

// The base class keeps a reference to the ledger and is built before the member Books, so the
// ledger is made first and handed in. Moving the pointer afterwards does not move the ledger
// itself.
FakeAudioSystem::FakeAudioSystem(std::unique_ptr<Ledger> books)
    : ComObject(*books, "system"), Books(std::move(books)), ClassObject(std::make_unique<Factory>(*this)) {
    EXPECT_HRESULT_SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED));
    EXPECT_HRESULT_SUCCEEDED(CoRegisterClassObject(__uuidof(MMDeviceEnumerator), ClassObject.get(),
                                                   CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &Registration));
}

FakeAudioSystem::~FakeAudioSystem() {
    EXPECT_EQ(Outstanding(), 0u);
    // COM holds the factory until it is revoked, so this comes before the members are destroyed
    // and before the apartment is left.
    CoRevokeClassObject(Registration);
    CoUninitialize();
}

FakeDevice& FakeAudioSystem::AddEndpoint(const std::string& name, const std::string& guid, EDataFlow flow) {
    // A deque keeps its elements in place as it grows at the end, so `endpoint` stays valid when
    // the next device is added.
    FakeDevice& endpoint = Devices.emplace_back(*Books, name);
    endpoint.IsEndpoint = true;
    endpoint.Flow = flow;
    endpoint.GuidText = guid;

    FakeDevice& wave = Devices.emplace_back(*Books, name + ".wave");
    FakePart& bridge = wave.Add("bridge", PartKind::Jack, 7);
    FakePart& engine = wave.Add("engine", PartKind::Subunit, 8);
    Chain(flow, {&bridge, &engine, &wave.Add("host", PartKind::StreamingPin, kHostPin)});
    Chain(flow, {&engine, &wave.Add("offload", PartKind::StreamingPin, kOffloadPin)});
    wave.OffPath.insert(&wave.Add("loopback", PartKind::StreamingPin, kLoopbackPin));
    wave.Dsp.Capture = flow == eCapture;
    if (flow == eRender) wave.Dsp.OffloadPinOfNode[kHostPin] = kOffloadPin;

    Connect(endpoint.Add("plug", PartKind::Jack, 0), bridge);
    return wave;
}

FakeDevice& FakeAudioSystem::InsertTopologyFilter(const std::string& name) {
    FakeDevice& filter = Devices.emplace_back(*Books, name + ".topology");
    FakePart& jack = filter.Add("jack", PartKind::Jack, 20);
    FakePart& link = filter.Add("link", PartKind::Jack, 23);
    Chain(Device(name).Flow, {&jack, &filter.Add("mux", PartKind::InputSelector, 21),
                              &filter.Add("demux", PartKind::OutputSelector, 22), &link});
    // Both ends of the old link between plug and bridge get a new peer here, so neither still
    // points past the filter.
    Connect(Device(name).Part("plug"), jack);
    Connect(link, Device(name + ".wave").Part("bridge"));
    return filter;
}

FakeDevice& FakeAudioSystem::Device(const std::string& name) {
    for (FakeDevice& device : Devices) {
        if (device.Name == name) return device;
    }
    throw std::out_of_range("no device " + name);
}

HRESULT FakeAudioSystem::EnumAudioEndpoints(EDataFlow flow, DWORD states, IMMDeviceCollection** devices) {
    EXPECT_EQ(states, DWORD{DEVICE_STATE_ACTIVE});
    Listed.clear();
    for (FakeDevice& device : Devices) {
        if (device.IsEndpoint && (flow == eAll || flow == device.Flow)) Listed.push_back(&device);
    }
    return Give("EnumAudioEndpoints", devices, this);
}

HRESULT FakeAudioSystem::GetDevice(const wchar_t* id, IMMDevice** device) {
    const std::wstring_view name = id;
    // The device is looked up before the call is logged, so an unknown id throws instead of giving
    // an error code. Each wide character is narrowed on its own, which suits plain ASCII names.
    return Give("GetDevice", device, &Device({name.begin(), name.end()}));
}

}  // namespace qxdsp::fakes
