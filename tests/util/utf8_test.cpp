/*
 * Checks the conversion between UTF-8 and wide strings, first with valid text in both directions,
 * then with broken input, and last into a buffer of fixed size.
 */
#include "util/utf8.h"

#include <gtest/gtest.h>

#include <array>

namespace qxdsp {
namespace {

TEST(Utf8, ConvertsBothWaysAtTheEdgesOfEveryLength) {
    // These are the first and last characters of each encoded length, together with the neighbours
    // of the surrogate range.
    const std::string narrow =
        "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xF0\x90\x80\x80\xF4\x8F\xBF\xBF";
    const std::wstring wide = L"\x7F\x80\u07FF\u0800\uD7FF\uE000\U00010000\U0010FFFF";
    EXPECT_EQ(Utf8ToWide(narrow), wide);
    EXPECT_EQ(WideToUtf8(wide), narrow);
}

TEST(Utf8, ReplacesWhatIsNotValidAndKeepsTheRest) {
    // A sequence that breaks off gives one replacement for all its bytes, but one that could never
    // be valid gives one for each byte.
    const struct {
        std::string_view Narrow;
        std::wstring_view Wide;
    } cases[] = {
        {"x\x80y", L"x\uFFFDy"},                            // a stray continuation
        {"x\xE2\x82y", L"x\uFFFDy"},                        // broken off
        {"x\xF0\x9F\x8E", L"x\uFFFD"},                      // broken off by the end
        {"\xC0\xAF", L"\uFFFD\uFFFD"},                      // overlong
        {"\xE0\x9F\xBF", L"\uFFFD\uFFFD\uFFFD"},            // overlong
        {"\xED\xA0\x80", L"\uFFFD\uFFFD\uFFFD"},            // a surrogate
        {"\xF4\x90\x80\x80", L"\uFFFD\uFFFD\uFFFD\uFFFD"},  // beyond the last plane
    };
    for (const auto& c : cases) EXPECT_EQ(Utf8ToWide(c.Narrow), c.Wide);
    EXPECT_EQ(WideToUtf8(std::wstring{0xD800, L'x', 0xDC00}), "\xEF\xBF\xBDx\xEF\xBF\xBD");
}

TEST(Utf8, FillsABufferOnlyWhenTheTerminatorFitsToo) {
    std::array<uint8_t, kMaxUtf8Bytes> out;
    out.fill(0xFF);
    // The result counts the terminator, so 8191 letters give 8192. One letter more leaves no room
    // for it, and the result is 0 rather than a shortened text.
    EXPECT_EQ(WideToUtf8(std::wstring(8191, L'x'), out), 8192);
    EXPECT_EQ(out.back(), 0);
    EXPECT_EQ(WideToUtf8(std::wstring(8192, L'x'), out), 0);
}

}  // namespace
}  // namespace qxdsp
