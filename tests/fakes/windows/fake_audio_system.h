// Takes the place of the system's audio devices for the whole process, the shipped library included.
#pragma once

#include "fakes/windows/fake_device.h"

namespace qxdsp::fakes {

inline constexpr const char* kSpeakersGuid = "{11111111-2222-3333-4444-5555555555AB}";

// While it lives, CoCreateInstance gives it as the device enumerator. It joins its thread to the
// multithreaded apartment, and fails the test if at its end a reference or a text has not been given back.
class FakeAudioSystem final : public ComObject<IMMDeviceEnumerator, IMMDeviceCollection> {
public:
    static constexpr uint32_t kHostPin = 1;
    static constexpr uint32_t kOffloadPin = 12;
    static constexpr uint32_t kLoopbackPin = 3;

    FakeAudioSystem();
    ~FakeAudioSystem() override;

    // Adds an endpoint and returns its wave filter, "<name>.wave":
    //
    //     plug -- [ bridge - engine - host ]      and, beside host: offload, loopback
    //
    // No signal path leads to the loopback pin. The engine names the offload pin when it renders.
    FakeDevice& AddEndpoint(const std::string& name, const std::string& guid, EDataFlow flow = eRender);

    // Puts the filter "<name>.topology" between an endpoint and its wave filter, and returns it:
    //
    //     plug -- [ jack - mux - demux - link ] -- [ bridge ...
    FakeDevice& InsertTopologyFilter(const std::string& name);

    FakeDevice& Device(const std::string& name);
    CallLog& Calls() { return Books->Calls; }

    // References and texts that have not been given back.
    size_t Outstanding() const { return Books->References + TextsNotFreed(); }

    STDMETHODIMP EnumAudioEndpoints(EDataFlow flow, DWORD states, IMMDeviceCollection** devices) override;
    STDMETHODIMP GetDevice(const wchar_t* id, IMMDevice** device) override;
    STDMETHODIMP GetCount(UINT* count) override {
        return Give("GetCount", count, static_cast<UINT>(Listed.size()));
    }
    STDMETHODIMP Item(UINT index, IMMDevice** device) override {
        return Give("Item", device, Listed.at(index));
    }

    STDMETHODIMP GetDefaultAudioEndpoint(EDataFlow, ERole, IMMDevice**) override { return Unexpected(); }
    STDMETHODIMP RegisterEndpointNotificationCallback(IMMNotificationClient*) override {
        return Unexpected();
    }
    STDMETHODIMP UnregisterEndpointNotificationCallback(IMMNotificationClient*) override {
        return Unexpected();
    }

private:
    class Factory;

    explicit FakeAudioSystem(std::unique_ptr<Ledger> books);

    std::unique_ptr<Ledger> Books;
    std::deque<FakeDevice> Devices;
    std::vector<FakeDevice*> Listed;
    std::unique_ptr<Factory> ClassObject;
    DWORD Registration = 0;
};

}  // namespace qxdsp::fakes
