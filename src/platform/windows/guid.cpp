#include "platform/guid.h"

#include <objbase.h>

#include <bit>

namespace qxdsp::platform {

std::optional<Guid> ParseGuid(std::wstring_view text) {
    // CLSIDFromString would look any other text up in the registry, as the name of a class.
    if (text.size() != kGuidTextLength || text.front() != L'{') return std::nullopt;

    wchar_t terminated[kGuidTextLength + 1] = {};
    text.copy(terminated, kGuidTextLength);
    CLSID id;
    if (FAILED(CLSIDFromString(terminated, &id))) return std::nullopt;
    return std::bit_cast<Guid>(id);
}

CCoTaskMemString::CCoTaskMemString(const Guid& guid) {
    if (FAILED(StringFromCLSID(std::bit_cast<CLSID>(guid), &Text))) Text = nullptr;
}

CCoTaskMemString::~CCoTaskMemString() { CoTaskMemFree(Text); }

}  // namespace qxdsp::platform
