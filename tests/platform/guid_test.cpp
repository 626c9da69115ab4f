/*
 * Checks the conversion between Guid values and their braced text in both directions, including
 * the leading zeros of each group.
 */
#include "platform/guid.h"

#include <gtest/gtest.h>

namespace qxdsp::platform {
namespace {

TEST(Guid, IsParsedInEitherCaseAndShownInUpperCase) {
    constexpr Guid kGuid{0x0A1B2C3D, 0x00EF, 0x4567, {0x89, 0x0A, 0x00, 0x01, 0xFE, 0xDC, 0xBA, 0x98}};
    EXPECT_EQ(ParseGuid(L"{0a1b2c3d-00EF-4567-890A-0001fedcBA98}"), kGuid);
    EXPECT_STREQ(CCoTaskMemString(kGuid).Get(), L"{0A1B2C3D-00EF-4567-890A-0001FEDCBA98}");
}

TEST(Guid, OnlyTheBracedTextParses) {
    // Each text breaks one rule: braces, length, hex digits or hyphens. The plus sign is there
    // because the standard number parsers would accept it, and the last entry is a name instead of
    // a number.
    for (const wchar_t* text : {
             L"",
             L"0A1B2C3D-00EF-4567-890A-0001FEDCBA98",
             L"{0A1B2C3D-00EF-4567-890A-0001FEDCBA98",
             L"{0A1B2C3D-00EF-4567-890A-0001FEDCBA98}x",
             L"{0A1B2C3D-00EF-4567-890A-0001FEDCBA98)",
             L"{0A1B2C3G-00EF-4567-890A-0001FEDCBA98}",
             L"{0A1B2C3D-00EF-4567-890A00001FEDCBA98}",
             L"{+A1B2C3D-00EF-4567-890A-0001FEDCBA98}",
             L"Shell.Application",
         }) {
        EXPECT_FALSE(ParseGuid(text)) << testing::PrintToString(text);
    }
}

}  // namespace
}  // namespace qxdsp::platform
