// Which Windows this is, and where it keeps the library's registry values.
#pragma once

#include <cstdint>

#include "platform/machine.h"
#include "platform/registry.h"
#include "trace/trace.h"

namespace qxdsp {

// The key of the library's settings, below the local machine's key or below the device's.
inline constexpr const wchar_t* kApoRegistryPath = LR"(Software\Halvorn\APO)";

// Zero where the system gave no answer.
struct SystemInfo {
    platform::WindowsVersion Version{};
    uint32_t ProductType = 0;
    bool HasProductType = false;
};

SystemInfo DBG_TRACE_GetSystemInfo(TraceRef log);

// True for the editions of Windows on which a driver's settings live under its device's key.
bool DBG_TRACE_UsesDeviceRegistry(uint32_t productType);

// The key below which kApoRegistryPath is to be opened: the device's software key on such an edition, as far
// as it can be reached, and else the local machine's key.
platform::RegistryKey DBG_TRACE_GetAPORootRegKeyHandle(TraceRef log, const wchar_t* deviceInstanceId);

}  // namespace qxdsp
