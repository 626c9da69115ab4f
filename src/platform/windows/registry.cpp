#include "platform/registry.h"

#include <windows.h>

#include <algorithm>

#include "platform/windows/registry_security.h"

namespace qxdsp::platform {
namespace {

const RegistrySecurityAttributes kSubkeySecurity;

bool ReadValue(void* key, const wchar_t* name, void* data, size_t room) {
    auto size = static_cast<DWORD>(room);
    return key && RegQueryValueExW(static_cast<HKEY>(key), name, nullptr, nullptr, static_cast<BYTE*>(data),
                                   &size) == ERROR_SUCCESS;
}

}  // namespace

RegistryKey RegistryKey::LocalMachine() { return RegistryKey(HKEY_LOCAL_MACHINE); }

void RegistryKey::Close::operator()(void* handle) const {
    if (handle != HKEY_LOCAL_MACHINE) RegCloseKey(static_cast<HKEY>(handle));
}

RegistryKey RegistryKey::Open(const wchar_t* path) const {
    if (!Handle) return {};
    HKEY key = nullptr;
    const LSTATUS status =
        RegOpenKeyExW(static_cast<HKEY>(Handle.get()), path, 0, KEY_READ | KEY_WOW64_64KEY, &key);
    return RegistryKey(status == ERROR_SUCCESS ? key : nullptr);
}

uint32_t RegistryKey::CreateSubkey(const wchar_t* name) const {
    SECURITY_ATTRIBUTES security = kSubkeySecurity.Get();
    HKEY key = nullptr;
    const LSTATUS status =
        RegCreateKeyExW(static_cast<HKEY>(Handle.get()), name, 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_ALL_ACCESS | KEY_WOW64_64KEY, &security, &key, nullptr);
    if (status == ERROR_SUCCESS) RegCloseKey(key);
    return static_cast<uint32_t>(status);
}

std::optional<uint32_t> RegistryKey::ReadDword(const wchar_t* name, uint32_t initial) const {
    uint32_t value = initial;
    if (!ReadValue(Handle.get(), name, &value, sizeof value)) return std::nullopt;
    return value;
}

bool RegistryKey::ReadText(const wchar_t* name, std::span<wchar_t> text) const {
    // The registry stores whatever bytes it was given, with or without a terminator.
    std::fill(text.begin(), text.end(), L'\0');
    const bool read = ReadValue(Handle.get(), name, text.data(), text.size_bytes());
    (read ? text.back() : text.front()) = L'\0';
    return read;
}

}  // namespace qxdsp::platform
