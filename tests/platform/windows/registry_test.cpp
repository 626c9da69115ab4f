/*
 * Checks reading from the registry, the rights given to new keys and the queries about Windows and
 * its devices. The scoped values write real entries under the local machine's key, and the tests
 * read them back through RegistryKey, so they need the right to write there.
 */
#include "platform/registry.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <sddl.h>

#include <array>

#include "fakes/windows/scoped_registry_value.h"
#include "platform/machine.h"
#include "platform/windows/registry_security.h"

namespace qxdsp::platform {
namespace {

using fakes::ScopedRegistryValue;

constexpr const wchar_t* kPath = LR"(Software\Halvorn\Tests)";

TEST(Registry, ReadsADwordOfAnyTypeThatFits) {
    const uint8_t bytes[] = {1, 2, 3, 4, 5};
    const ScopedRegistryValue fits(kPath, L"Fits", REG_BINARY, bytes, 4);
    const ScopedRegistryValue tooLong(kPath, L"TooLong", REG_BINARY, bytes, 5);
    const ScopedRegistryValue two(kPath, L"Two", REG_BINARY, bytes, 2);
    const RegistryKey key = RegistryKey::LocalMachine().Open(kPath);
    EXPECT_EQ(key.ReadDword(L"Fits"), 0x04030201u);
    EXPECT_EQ(key.ReadDword(L"Fits", 0xAABBCCDD), 0x04030201u);
    // The two stored bytes replace the low half of the default and its high half stays. Without a
    // default the missing bytes are zero.
    EXPECT_EQ(key.ReadDword(L"Two", 0xAABBCCDD), 0xAABB0201u);
    EXPECT_EQ(key.ReadDword(L"Two"), 0x0201u);
    EXPECT_FALSE(key.ReadDword(L"TooLong"));
    EXPECT_FALSE(key.ReadDword(L"Missing"));
    // Opening a missing key gives an empty one that can be used further, so a chain of calls needs
    // no check in between.
    EXPECT_FALSE(key.Open(L"Missing").Open(L"Deeper").ReadDword(L"Fits"));
}

TEST(Registry, TerminatesATextThatComesWithoutItsTerminator) {
    const struct {
        size_t Stored;
        bool Read;
        // The buffer holds four characters. Four stored ones fit but lose the last to the
        // terminator, while five fail and leave an empty text.
        const wchar_t* Text;
    } cases[] = {{2, true, L"ab"}, {4, true, L"abc"}, {5, false, L""}};
    for (const auto& c : cases) {
        const ScopedRegistryValue value(kPath, L"Text", REG_BINARY, L"abcde", c.Stored * sizeof(wchar_t));
        std::array text{L'?', L'?', L'?', L'?'};
        EXPECT_EQ(RegistryKey::LocalMachine().Open(kPath).ReadText(L"Text", text), c.Read);
        EXPECT_STREQ(text.data(), c.Text);
    }
}

// Wine does not store the rights of a new key, so they are checked before they are handed over.
TEST(Registry, ANewSubkeyIsWritableOnlyByAdministratorsAndTheSystem) {
    const RegistrySecurityAttributes security;
    char* text = nullptr;
    ASSERT_TRUE(ConvertSecurityDescriptorToStringSecurityDescriptorA(
        security.Get().lpSecurityDescriptor, SDDL_REVISION_1, DACL_SECURITY_INFORMATION, &text, nullptr));
    // Everyone may read, while administrators and the system have full access.
    EXPECT_STREQ(text, "D:(A;;KR;;;WD)(A;;KA;;;BA)(A;;KA;;;SY)");
    // The conversion allocates the text with LocalAlloc, so the caller must free it this way.
    LocalFree(text);
}

TEST(Machine, AnswersForItsWindowsAndNotForADeviceThatItLacks) {
    const auto version = ReadWindowsVersion(FindNtdll().Value.value()).Value.value();
    EXPECT_GE(version.Major, 6u);
    EXPECT_GT(version.Build, 1000u);
    EXPECT_TRUE(ReadProductType(version).Value);
    // In a raw string the \0 is a backslash and a digit, not a terminator.
    EXPECT_NE(LocateDevice(LR"(HDAUDIO\NO_SUCH_DEVICE\0)").Error, 0u);
}

}  // namespace
}  // namespace qxdsp::platform
