// Keys and values of the registry, in its 64-bit view. Linux has no registry, so no key opens there.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

namespace qxdsp::platform {

// An open key, or an empty one, on which every operation fails.
class RegistryKey {
public:
    RegistryKey() = default;

    // Takes over a key that the system has opened.
    explicit RegistryKey(void* handle) : Handle(handle) {}

    static RegistryKey LocalMachine();

    explicit operator bool() const { return Handle != nullptr; }

    // Opens a key below this one for reading.
    RegistryKey Open(const wchar_t* path) const;

    // Makes sure that a subkey exists; a new one is readable by everyone and writable by the administrators
    // and the system. Returns the system's error code, 0 on success.
    uint32_t CreateSubkey(const wchar_t* name) const;

    // Neither read tests the value's type, and both fail on a value that is longer than the room for it.
    // A value of fewer than four bytes replaces only the low-order bytes of `initial`, as a read in place
    // would.
    std::optional<uint32_t> ReadDword(const wchar_t* name, uint32_t initial = 0) const;

    // `text` is always left terminated, at the cost of its last character if need be, and empty on failure.
    bool ReadText(const wchar_t* name, std::span<wchar_t> text) const;

private:
    struct Close {
        void operator()(void* handle) const;
    };

    std::unique_ptr<void, Close> Handle;
};

}  // namespace qxdsp::platform
