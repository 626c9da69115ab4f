// The access rights of a registry key that the library creates.
#pragma once

#include <windows.h>

#include <array>
#include <memory>

namespace qxdsp::platform {

// Everyone may read; the administrators and the system may do anything.
class RegistrySecurityAttributes {
public:
    RegistrySecurityAttributes() noexcept;

    // All zero when the rights could not be built, which gives a key the default ones.
    const SECURITY_ATTRIBUTES& Get() const { return Attributes; }

private:
    struct SidDeleter {
        void operator()(void* sid) const { FreeSid(sid); }
    };
    struct LocalDeleter {
        void operator()(void* memory) const { LocalFree(memory); }
    };
    using Sid = std::unique_ptr<void, SidDeleter>;

    static Sid MakeSid(SID_IDENTIFIER_AUTHORITY authority, BYTE count, DWORD first, DWORD second = 0);

    SECURITY_ATTRIBUTES Attributes{};
    std::array<Sid, 3> Sids;
    std::unique_ptr<ACL, LocalDeleter> AccessList;
    std::unique_ptr<void, LocalDeleter> Descriptor;
};

}  // namespace qxdsp::platform
