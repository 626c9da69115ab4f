/*
 * Decodes one code point at a time off the front of a view and encodes it in the other form.
 * TakeUtf8 and TakeWide each shorten the caller's view by at least one unit, so the conversion
 * loops end whatever the text holds; both start with front(), so neither may get an empty view.
 * Bad input becomes U+FFFD while decoding, so the encoding steps only ever meet valid code points.
 */
#include "util/utf8.h"

#include <bit>
#include <cstring>

namespace qxdsp {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kFirstHighSurrogate = 0xD800;
constexpr char32_t kFirstLowSurrogate = 0xDC00;
constexpr char32_t kLastSurrogate = 0xDFFF;
constexpr char32_t kFirstSupplementary = 0x10000;
constexpr char32_t kLastCodePoint = 0x10FFFF;
constexpr bool kWideIsUtf16 = sizeof(wchar_t) == 2;

template <class Char>
char32_t TakeUnit(std::basic_string_view<Char>& text) {
    // Goes through the unsigned type, or a signed char holding 0xE4 would widen to 0xFFFFFFE4.
    const auto unit = std::bit_cast<std::make_unsigned_t<Char>>(text.front());
    text.remove_prefix(1);
    return unit;
}

// A broken sequence is taken up to, and not including, the first byte that cannot belong to it.
char32_t TakeUtf8(std::string_view& text) {
    const char32_t lead = TakeUnit(text);
    if (lead < 0x80) return lead;
    if (lead < 0xC2 || lead > 0xF4) return kReplacement;

    const int trailing = lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
    // The range of the second byte rules out overlong forms, surrogates and values beyond the last plane.
    uint8_t lowest = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
    uint8_t highest = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
    // The lead byte keeps its low 6 - `trailing` bits: 0xE2 has two trailing bytes, the mask is
    // 0x0F and 2 remains.
    char32_t point = lead & (0x3F >> trailing);
    for (int i = 0; i < trailing; ++i) {
        if (text.empty()) return kReplacement;
        const auto next = static_cast<uint8_t>(text.front());
        if (next < lowest || next > highest) return kReplacement;
        point = point << 6 | (TakeUnit(text) & 0x3F);
        lowest = 0x80;
        highest = 0xBF;
    }
    return point;
}

char32_t TakeWide(std::wstring_view& text) {
    const char32_t unit = TakeUnit(text);
    if (unit > kLastCodePoint) return kReplacement;
    if (unit < kFirstHighSurrogate || unit > kLastSurrogate) return unit;
    if (!kWideIsUtf16 || unit >= kFirstLowSurrogate || text.empty()) return kReplacement;

    const auto low = static_cast<char32_t>(text.front());
    // The unit stays in the view, so a lone high surrogate before an A gives U+FFFD and then the
    // A.
    if (low < kFirstLowSurrogate || low > kLastSurrogate) return kReplacement;
    text.remove_prefix(1);
    // 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
    return kFirstSupplementary + ((unit - kFirstHighSurrogate) << 10) + (low - kFirstLowSurrogate);
}

void AppendUtf8(std::string& text, char32_t point) {
    constexpr char32_t kLeadMarks[] = {0x00, 0xC0, 0xE0, 0xF0};
    const int trailing = point < 0x80 ? 0 : point < 0x800 ? 1 : point < kFirstSupplementary ? 2 : 3;
    // U+20AC has two trailing bytes: 0xE0 | 2 is 0xE2, and the loop adds 0x82 and 0xAC.
    text += static_cast<char>(kLeadMarks[trailing] | point >> 6 * trailing);
    for (int i = trailing - 1; i >= 0; --i) text += static_cast<char>(0x80 | (point >> 6 * i & 0x3F));
}

}  // namespace

WideCodePoint TakeCodePoint(std::string_view& text) {
    const char32_t point = TakeUtf8(text);
    if (!kWideIsUtf16 || point < kFirstSupplementary) return {{static_cast<wchar_t>(point)}, 1};
    const char32_t offset = point - kFirstSupplementary;
    return {{static_cast<wchar_t>(kFirstHighSurrogate + (offset >> 10)),
             static_cast<wchar_t>(kFirstLowSurrogate + (offset & 0x3FF))},
            2};
}

std::wstring Utf8ToWide(std::string_view text) {
    std::wstring wide;
    // Enough for any text, as no code point or broken sequence yields more wide units than the
    // bytes it took.
    wide.reserve(text.size());
    while (!text.empty()) wide += TakeCodePoint(text).View();
    return wide;
}

std::string WideToUtf8(std::wstring_view text) {
    std::string narrow;
    while (!text.empty()) AppendUtf8(narrow, TakeWide(text));
    return narrow;
}

int32_t WideToUtf8(std::wstring_view text, std::span<uint8_t, kMaxUtf8Bytes> out) {
    const std::string narrow = WideToUtf8(text);
    // The terminator counts, so 8191 bytes of text are the most that fit, and empty text returns
    // 1. Nothing is written to `out` when the test fails.
    const size_t size = narrow.size() + 1;
    if (size > out.size()) return 0;
    std::memcpy(out.data(), narrow.c_str(), size);
    return static_cast<int32_t>(size);
}

}  // namespace qxdsp
