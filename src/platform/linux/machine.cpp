#include "platform/machine.h"

#include <cerrno>

namespace qxdsp::platform {

Answer<ModuleHandle> FindNtdll() { return {std::nullopt, ENOSYS}; }

Answer<WindowsVersion> ReadWindowsVersion(ModuleHandle) { return {std::nullopt, ENOSYS}; }

Answer<uint32_t> ReadProductType(const WindowsVersion&) { return {std::nullopt, ENOSYS}; }

Answer<DeviceNode> LocateDevice(const wchar_t*) { return {std::nullopt, ENODEV}; }

Answer<RegistryKey> OpenDeviceSoftwareKey(DeviceNode, KeyAccess) { return {std::nullopt, ENODEV}; }

}  // namespace qxdsp::platform
