/*
 * Lists the active audio endpoints and reads from them what the device search needs. The
 * enumerator comes first; ActiveEndpoints takes the collection and its size from it once, and
 * Next() then hands out one device at a time with its GUID. DataFlowOf and ConnectorOf work on
 * such an endpoint. Failed calls go through Require, so they are logged before they leave as
 * StepFailed.
 */
#include "transport/comm/windows/endpoints.h"

#include <bit>

namespace qxdsp {
namespace {

// PKEY_AudioEndpoint_GUID, which the system's header only declares.
constexpr PROPERTYKEY kEndpointGuidKey{
    {0x1DA5D803, 0xD492, 0x4EDD, {0x8C, 0x23, 0xE0, 0xC0, 0xFF, 0xEE, 0x7F, 0x0E}}, 4};

// Owns what the property store puts into it. It cannot be copied, because two copies would free
// the same text twice.
struct PropertyValue : PROPVARIANT {
    // Zeroed means VT_EMPTY, which PropVariantClear accepts, so the destructor is harmless when
    // GetValue has failed.
    PropertyValue() : PROPVARIANT{} {}
    ~PropertyValue() { PropVariantClear(this); }
    PropertyValue(const PropertyValue&) = delete;
    PropertyValue& operator=(const PropertyValue&) = delete;

    // The text pointer shares a union with other kinds of value, so it may be read only when vt
    // says that it is there.
    const wchar_t* TextOrNull() const { return vt == VT_LPWSTR ? pwszVal : nullptr; }
};

platform::Guid ReadEndpointGuid(IMMDevice& device, std::ostream& log) {
    ComPtr<IPropertyStore> properties;
    Require(log, device.OpenPropertyStore(STGM_READ, &properties), "Failed to open device property store!");
    PropertyValue value;
    Require(log, properties->GetValue(kEndpointGuidKey, &value), "Failed to read device GUID!");

    // No text converts to the null GUID.
    CLSID id{};
    Require(log, CLSIDFromString(value.TextOrNull(), &id), "Failed to convert device GUID!");
    // The cast compiles only while both GUID types have the same size.
    return std::bit_cast<platform::Guid>(id);
}

}  // namespace

// COM must already be initialised on the calling thread, or the creation fails.
ComPtr<IMMDeviceEnumerator> CreateDeviceEnumerator(std::ostream& log) {
    ComPtr<IMMDeviceEnumerator> enumerator;
    const HRESULT result = CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_ALL,
                                            __uuidof(IMMDeviceEnumerator), &enumerator);
    Require(log, result, "Failed to initialize COM device interface!");
    return enumerator;
}

ActiveEndpoints::ActiveEndpoints(IMMDeviceEnumerator& enumerator, uint32_t dataFlow, std::ostream& log)
    : Log(log) {
    Require(Log,
            enumerator.EnumAudioEndpoints(static_cast<EDataFlow>(dataFlow), DEVICE_STATE_ACTIVE, &Devices),
            "EnumAudioEndpoints failed!");
    Require(Log, Devices->GetCount(&Count), "GetCount for devices list failed!");
    LogLine(Log, "Devices count: ", Count);
}

std::optional<Endpoint> ActiveEndpoints::Next() {
    if (Index == Count) return std::nullopt;
    LogLine(Log, "*********************************");
    LogLine(Log, "next device");

    ComPtr<IMMDevice> device;
    // Index moves on before the result is checked, so a call of Next() after a failure continues
    // with the following device.
    Require(Log, Devices->Item(Index++, &device), "Failed to get device from collection!");
    IdText deviceId;
    Require(Log, device->GetId(deviceId.Receive()), "Failed to get device id!");
    LogLine(Log, "Current device id: ", deviceId);

    const platform::Guid id = ReadEndpointGuid(*device.Get(), Log);
    LogLine(Log, "Device GUID: ", GuidToString(id));
    return Endpoint{device, id};
}

uint32_t DataFlowOf(const Endpoint& endpoint, std::ostream& log) {
    ComPtr<IMMEndpoint> asEndpoint;
    Require(log, endpoint.Device.As(&asEndpoint), "Endpoint interface query failed!");
    EDataFlow flow{};
    Require(log, asEndpoint->GetDataFlow(&flow), "GetDataFlow failed!");
    return flow;
}

ComPtr<IConnector> ConnectorOf(const Endpoint& endpoint, std::ostream& log) {
    ComPtr<IDeviceTopology> topology;
    Require(log, Activate(*endpoint.Device.Get(), topology), "Device activation failed!");
    ComPtr<IConnector> connector;
    // The topology of an endpoint device has a single connector, so number 0 is the one that leads
    // to the adapter.
    Require(log, topology->GetConnector(0, &connector), "GetConnector failed!");
    return connector;
}

}  // namespace qxdsp
