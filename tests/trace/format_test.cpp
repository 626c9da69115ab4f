#include "trace/format.h"

#include <gtest/gtest.h>

#include <limits>

#include "trace/registry_value.h"

namespace qxdsp {
namespace {

template <class... Args>
std::wstring Formatted(std::wstring_view format, const Args&... args) {
    wchar_t buffer[512];
    TextWriter(buffer).Format(format, args...);
    return buffer;
}

TEST(Format, ShowsEveryKindOfArgument) {
    EXPECT_EQ(Formatted(L"%i %i %i %i", -7, 0xFFFFFFFFu, true, uint8_t{200}), L"-7 -1 1 200");
    EXPECT_EQ(Formatted(L"%X %X %08X %02X %02X", 0, -2, 0xABCu, 10, 0x123), L"0 FFFFFFFE 00000ABC 0A 123");
    EXPECT_EQ(Formatted(L"%f %f %f", 0.1f, -2.0000005001, 1e10), L"0.100000 -2.000001 10000000000.000000");
    EXPECT_EQ(Formatted(L"%f", std::numeric_limits<double>::lowest()).size(), 317u);
    EXPECT_EQ(
        Formatted(L"%s|%s|%s", L"wide", std::string("caf\xC3\xA9\xFF"), static_cast<const char*>(nullptr)),
        L"wide|caf\u00E9\uFFFD|");
}

TEST(Format, NeverReadsAnArgumentThatIsNotThere) {
    EXPECT_EQ(Formatted(L"100% %i %s"), L"100% %i %s");
    EXPECT_EQ(Formatted(L"%s %i %s", 5, L"%i"), L"5 %i %s");
    EXPECT_EQ(Formatted(L"%q %08", 1), L"%q %08");
}

TEST(Format, ShowsRegistryValuesByTheirType) {
    const auto shown = [](RegValueType type, const auto& data) {
        return DBG_TRACE_FormatRegValue(type, std::as_bytes(std::span(data)));
    };
    EXPECT_EQ(shown(RegValueType::Text, L"one\0two"), L"one");
    EXPECT_EQ(shown(RegValueType::Text, std::array{L'a', L'b'}), L"ab");
    EXPECT_EQ(shown(RegValueType::Text, std::wstring(2000, L'x')), std::wstring(1023, L'x'));
    EXPECT_EQ(shown(RegValueType::TextList, L"one\0two\0\0three"), L"onetwo");
    EXPECT_EQ(shown(RegValueType::Binary, std::array<uint8_t, 2>{1, 0xFE}), L"[ 0x01 0xFE ]\n");
    EXPECT_EQ(shown(RegValueType::Dword, std::array{0x2Au}), L"0x002A\n");
    EXPECT_EQ(shown(RegValueType::Qword, std::array{0x123456789Aull}), L"0x123456789A\n");
    EXPECT_EQ(shown(RegValueType{2}, L"x"), L"<unsupported data type>\n");
}

}  // namespace
}  // namespace qxdsp
