#include "platform/machine.h"

#include <windows.h>

#include <cfgmgr32.h>

namespace qxdsp::platform {

Answer<ModuleHandle> FindNtdll() {
    const HMODULE ntdll = GetModuleHandleA("ntdll");
    if (!ntdll) return {std::nullopt, GetLastError()};
    return {ntdll};
}

Answer<WindowsVersion> ReadWindowsVersion(ModuleHandle ntdll) {
    const auto entry =
        reinterpret_cast<void (*)()>(GetProcAddress(static_cast<HMODULE>(ntdll), "RtlGetVersion"));
    if (!entry) return {std::nullopt, GetLastError()};

    RTL_OSVERSIONINFOEXW info{};
    info.dwOSVersionInfoSize = sizeof info;
    reinterpret_cast<LONG(WINAPI*)(RTL_OSVERSIONINFOEXW*)>(entry)(&info);
    return {WindowsVersion{info.dwMajorVersion, info.dwMinorVersion, info.dwBuildNumber,
                           info.wServicePackMajor, info.wServicePackMinor}};
}

Answer<uint32_t> ReadProductType(const WindowsVersion& version) {
    DWORD type = 0;
    if (!GetProductInfo(version.Major, version.Minor, version.ServicePackMajor, version.ServicePackMinor,
                        &type)) {
        return {std::nullopt, GetLastError()};
    }
    return {type};
}

Answer<DeviceNode> LocateDevice(const wchar_t* deviceInstanceId) {
    DEVINST device = 0;
    // The call only reads the text, whatever its declaration says.
    const CONFIGRET result =
        CM_Locate_DevNodeW(&device, const_cast<wchar_t*>(deviceInstanceId), CM_LOCATE_DEVNODE_NORMAL);
    if (result != CR_SUCCESS) return {std::nullopt, result};
    return {device};
}

Answer<RegistryKey> OpenDeviceSoftwareKey(DeviceNode device, KeyAccess access) {
    const REGSAM rights =
        access == KeyAccess::Full ? KEY_ALL_ACCESS : KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS | KEY_NOTIFY;
    HKEY key = nullptr;
    const CONFIGRET result =
        CM_Open_DevNode_Key(device, rights, 0, RegDisposition_OpenExisting, &key, CM_REGISTRY_SOFTWARE);
    if (result != CR_SUCCESS) return {std::nullopt, result};
    return {RegistryKey(key)};
}

}  // namespace qxdsp::platform
