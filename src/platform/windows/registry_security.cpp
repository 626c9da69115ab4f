#include "platform/windows/registry_security.h"

#include <aclapi.h>

#include <utility>

namespace qxdsp::platform {
namespace {

EXPLICIT_ACCESSW Grant(void* sid, TRUSTEE_TYPE type, DWORD rights) {
    EXPLICIT_ACCESSW entry{};
    entry.grfAccessPermissions = rights;
    entry.grfAccessMode = SET_ACCESS;
    entry.grfInheritance = NO_INHERITANCE;
    entry.Trustee.TrusteeForm = TRUSTEE_IS_SID;
    entry.Trustee.TrusteeType = type;
    entry.Trustee.ptstrName = static_cast<wchar_t*>(sid);
    return entry;
}

}  // namespace

RegistrySecurityAttributes::Sid RegistrySecurityAttributes::MakeSid(SID_IDENTIFIER_AUTHORITY authority,
                                                                    BYTE count, DWORD first, DWORD second) {
    void* sid = nullptr;
    return Sid(AllocateAndInitializeSid(&authority, count, first, second, 0, 0, 0, 0, 0, 0, &sid) ? sid
                                                                                                  : nullptr);
}

// The members take the pieces over only when all of them exist.
RegistrySecurityAttributes::RegistrySecurityAttributes() noexcept {
    Sid everyone = MakeSid({SECURITY_WORLD_SID_AUTHORITY}, 1, SECURITY_WORLD_RID);
    Sid administrators =
        MakeSid({SECURITY_NT_AUTHORITY}, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS);
    Sid system = MakeSid({SECURITY_NT_AUTHORITY}, 1, SECURITY_LOCAL_SYSTEM_RID);
    if (!everyone || !administrators || !system) return;

    EXPLICIT_ACCESSW entries[] = {
        Grant(everyone.get(), TRUSTEE_IS_WELL_KNOWN_GROUP, KEY_READ),
        Grant(administrators.get(), TRUSTEE_IS_GROUP, KEY_ALL_ACCESS),
        Grant(system.get(), TRUSTEE_IS_WELL_KNOWN_GROUP, KEY_ALL_ACCESS),
    };
    ACL* list = nullptr;
    if (SetEntriesInAclW(ARRAYSIZE(entries), entries, nullptr, &list) != ERROR_SUCCESS) return;
    decltype(AccessList) accessList(list);

    decltype(Descriptor) descriptor(LocalAlloc(LPTR, SECURITY_DESCRIPTOR_MIN_LENGTH));
    if (!descriptor || !InitializeSecurityDescriptor(descriptor.get(), SECURITY_DESCRIPTOR_REVISION) ||
        !SetSecurityDescriptorDacl(descriptor.get(), /*bDaclPresent=*/TRUE, list, /*bDaclDefaulted=*/FALSE)) {
        return;
    }

    Attributes = {
        .nLength = sizeof Attributes, .lpSecurityDescriptor = descriptor.get(), .bInheritHandle = FALSE};
    Sids = {std::move(everyone), std::move(administrators), std::move(system)};
    AccessList = std::move(accessList);
    Descriptor = std::move(descriptor);
}

}  // namespace qxdsp::platform
