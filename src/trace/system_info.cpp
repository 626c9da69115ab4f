#include "trace/system_info.h"

#include <optional>
#include <utility>

namespace qxdsp {
namespace {

using platform::KeyAccess;
using platform::RegistryKey;

constexpr uint32_t kProductTypeDeviceRegistry = 189;
constexpr uint32_t kProductTypeUnlicensed = 0xABCDABCD;

void CreateMakerSubkey(TraceRef log, const RegistryKey& deviceKey) {
    if (const uint32_t error = deviceKey.CreateSubkey(L"Halvorn")) {
        Trace(log, L"Failed to create 'Halvorn' subkey with error code: %i\n", error);
    } else {
        Trace(log, L"Created 'Halvorn' subkey.\n");
    }
}

std::optional<RegistryKey> OpenDeviceKey(TraceRef log, const wchar_t* deviceInstanceId) {
    const auto device = platform::LocateDevice(deviceInstanceId);
    if (!device.Value) {
        Trace(log, L"Failed to access endpoint's device node with error code: %i\n", device.Error);
        return std::nullopt;
    }
    Trace(log, L"Located device instance ID: '%i'\n", *device.Value);

    if (auto key = platform::OpenDeviceSoftwareKey(*device.Value, KeyAccess::Full); key.Value) {
        Trace(log, L"Was able to access device's software key with KEY_ALL_ACCESS permissions.\n");
        CreateMakerSubkey(log, *key.Value);
        return std::move(key.Value);
    }

    auto key = platform::OpenDeviceSoftwareKey(*device.Value, KeyAccess::ReadOnly);
    if (key.Value) {
        Trace(log,
              L"Was able to access device's software key with "
              L"KEY_QUERY_VALUE | KEY_NOTIFY | KEY_ENUMERATE_SUB_KEYS permissions.\n");
    } else {
        Trace(log, L"Failed to access CM_REGISTRY_SOFTWARE with error code: %i\n", key.Error);
    }
    return std::move(key.Value);
}

}  // namespace

SystemInfo DBG_TRACE_GetSystemInfo(TraceRef log) {
    const CTraceFuncScope scope(log, L"DBG_TRACE_GetSystemInfo");

    const auto ntdll = platform::FindNtdll();
    if (!ntdll.Value) {
        Trace(log, L"Failed to receive ntdll handle with error code: %i\n", ntdll.Error);
        return {};
    }

    const auto answer = platform::ReadWindowsVersion(*ntdll.Value);
    if (!answer.Value) {
        Trace(log, L"Failed to retrieve Windows version with error code: %i\n", answer.Error);
        return {};
    }
    const platform::WindowsVersion& version = *answer.Value;
    Trace(log, L"Windows verson: %i.%i.%i\n", version.Major, version.Minor, version.Build);

    const auto productType = platform::ReadProductType(version);
    if (!productType.Value) {
        Trace(log, L"Failed to retrieve Windows product type with error code: %i\n", productType.Error);
        return {.Version = version};
    }
    Trace(log, L"Windows product type: 0x%X\n", *productType.Value);
    return {.Version = version, .ProductType = *productType.Value, .HasProductType = true};
}

bool DBG_TRACE_UsesDeviceRegistry(uint32_t productType) {
    return productType == kProductTypeDeviceRegistry || productType == kProductTypeUnlicensed;
}

RegistryKey DBG_TRACE_GetAPORootRegKeyHandle(TraceRef log, const wchar_t* deviceInstanceId) {
    const CTraceFuncScope scope(log, L"DBG_TRACE_GetAPORootRegKeyHandle");
    if (!DBG_TRACE_UsesDeviceRegistry(DBG_TRACE_GetSystemInfo(log).ProductType))
        return RegistryKey::LocalMachine();
    return OpenDeviceKey(log, deviceInstanceId).value_or(RegistryKey::LocalMachine());
}

}  // namespace qxdsp
