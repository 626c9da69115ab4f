// What the machine says about itself: its processor, its Windows edition and its devices.
// These functions are a seam. A test machine cannot be made to give other answers, so a test defines all of
// them itself (tests/fakes/fake_machine.h).
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "platform/registry.h"

namespace qxdsp::platform {

// A value, or the system's error code in its place.
template <class T>
struct Answer {
    std::optional<T> Value;
    uint32_t Error = 0;
};

// Twelve characters, such as "GenuineIntel", and a terminator.
using VendorText = std::array<char, 13>;
VendorText ProcessorVendor();

struct WindowsVersion {
    uint32_t Major, Minor, Build, ServicePackMajor, ServicePackMinor;
};

// The version comes from ntdll, because the documented calls tell a program only what its manifest allows.
using ModuleHandle = void*;
Answer<ModuleHandle> FindNtdll();
Answer<WindowsVersion> ReadWindowsVersion(ModuleHandle ntdll);
Answer<uint32_t> ReadProductType(const WindowsVersion& version);

using DeviceNode = uint32_t;
enum class KeyAccess { Full, ReadOnly };
Answer<DeviceNode> LocateDevice(const wchar_t* deviceInstanceId);
Answer<RegistryKey> OpenDeviceSoftwareKey(DeviceNode device, KeyAccess access);

}  // namespace qxdsp::platform
