#include "platform/guid.h"

#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <cwctype>

namespace qxdsp::platform {

std::optional<Guid> ParseGuid(std::wstring_view text) {
    constexpr std::wstring_view kShape = L"{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}";
    const auto fits = [](wchar_t c, wchar_t shape) {
        return shape == L'x' ? std::iswxdigit(c) != 0 : c == shape;
    };
    if (!std::equal(text.begin(), text.end(), kShape.begin(), kShape.end(), fits)) return std::nullopt;

    wchar_t terminated[kGuidTextLength + 1] = {};
    text.copy(terminated, kGuidTextLength);
    Guid guid{};
    uint8_t* const tail = guid.Data4;
    std::swscanf(terminated, L"{%8x-%4hx-%4hx-%2hhx%2hhx-%2hhx%2hhx%2hhx%2hhx%2hhx%2hhx}", &guid.Data1,
                 &guid.Data2, &guid.Data3, &tail[0], &tail[1], &tail[2], &tail[3], &tail[4], &tail[5],
                 &tail[6], &tail[7]);
    return guid;
}

CCoTaskMemString::CCoTaskMemString(const Guid& guid)
    : Text(static_cast<wchar_t*>(std::calloc(kGuidTextLength + 1, sizeof(wchar_t)))) {
    if (!Text) return;
    const uint8_t* const tail = guid.Data4;
    std::swprintf(Text, kGuidTextLength + 1, L"{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  guid.Data1, guid.Data2, guid.Data3, tail[0], tail[1], tail[2], tail[3], tail[4], tail[5],
                  tail[6], tail[7]);
}

CCoTaskMemString::~CCoTaskMemString() { std::free(Text); }

}  // namespace qxdsp::platform
