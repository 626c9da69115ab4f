// A real registry value below the local machine's key, for the length of a scope.
#pragma once

#include <windows.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>

namespace qxdsp::fakes {

// The keys on the way are created as needed, and stay.
class ScopedRegistryValue {
public:
    ScopedRegistryValue(const wchar_t* path, std::wstring name, DWORD type, const void* data, size_t size)
        : Name(std::move(name)) {
        // Opens the key or creates it. KEY_WOW64_64KEY selects the 64-bit view, so a 32-bit
        // process writes to the same place as a 64-bit one. The value is set only if the key could
        // be opened; either failure throws.
        if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, path, 0, nullptr, 0, KEY_ALL_ACCESS | KEY_WOW64_64KEY,
                            nullptr, &Key, nullptr) != ERROR_SUCCESS ||
            RegSetValueExW(Key, Name.c_str(), 0, type, static_cast<const BYTE*>(data),
                           static_cast<DWORD>(size)) != ERROR_SUCCESS) {
            throw std::runtime_error("cannot write to the registry");
        }
    }
    ScopedRegistryValue(const wchar_t* path, std::wstring name, uint32_t value)
        : ScopedRegistryValue(path, std::move(name), REG_DWORD, &value, sizeof value) {}
    // The size is in bytes and includes the terminator: "ab" takes (2 + 1) * 2 = 6.
    ScopedRegistryValue(const wchar_t* path, std::wstring name, const std::wstring& text)
        : ScopedRegistryValue(path, std::move(name), REG_SZ, text.c_str(),
                              (text.size() + 1) * sizeof(wchar_t)) {}

    ~ScopedRegistryValue() {
        // The value has to go before the handle that it is deleted through is closed.
        RegDeleteValueW(Key, Name.c_str());
        RegCloseKey(Key);
    }
    // A copy would delete the value and close the key a second time.
    ScopedRegistryValue(const ScopedRegistryValue&) = delete;
    ScopedRegistryValue& operator=(const ScopedRegistryValue&) = delete;

private:
    std::wstring Name;
    HKEY Key = nullptr;
};

}  // namespace qxdsp::fakes
