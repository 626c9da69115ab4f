#include "platform/registry.h"

#include <cerrno>

namespace qxdsp::platform {

RegistryKey RegistryKey::LocalMachine() { return {}; }

void RegistryKey::Close::operator()(void*) const {}

RegistryKey RegistryKey::Open(const wchar_t*) const { return {}; }

uint32_t RegistryKey::CreateSubkey(const wchar_t*) const { return ENOSYS; }

std::optional<uint32_t> RegistryKey::ReadDword(const wchar_t*, uint32_t) const { return std::nullopt; }

bool RegistryKey::ReadText(const wchar_t*, std::span<wchar_t> text) const {
    text.front() = L'\0';
    return false;
}

}  // namespace qxdsp::platform
