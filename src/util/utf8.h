// Conversion between UTF-8 and wide text, which is UTF-16 or UTF-32 by the size of wchar_t.
// Whatever is not valid in the source becomes the replacement character U+FFFD.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace qxdsp {

std::wstring Utf8ToWide(std::string_view text);
std::string WideToUtf8(std::wstring_view text);

// Converts into `out`, terminator included, and returns the number of bytes; 0 when they do not fit.
inline constexpr size_t kMaxUtf8Bytes = 8192;
int32_t WideToUtf8(std::wstring_view text, std::span<uint8_t, kMaxUtf8Bytes> out);

// One code point as wide text.
struct WideCodePoint {
    std::wstring_view View() const { return {Units, Count}; }

    wchar_t Units[2];
    size_t Count;
};

// Takes the first code point off `text`, which must not be empty. For callers that may not allocate.
WideCodePoint TakeCodePoint(std::string_view& text);

}  // namespace qxdsp
