/*
 * Starts instances through Host or with direct QXDSPAPI calls and checks what start-up, creation
 * and disposal leave behind. The checks read the instance's fields, the errors the host collected,
 * the result of Set, or the trace lines a fake debugger caught. Set doubles as a probe for an
 * empty slot, since it returns 0 when no component takes the value.
 */
#include <gmock/gmock.h>

#include "api/instance.h"
#include "fakes/fake_debugger.h"
#include "support/tunings.h"

namespace qxdsp::test {
namespace {

TEST(Lifecycle, ReadsThePlatformAndTheOptions) {
    // The name must match exactly, so another case, a trailing space or a missing letter gives
    // RTKUSB. "untrue" switches hardwareOnly on but "True" does not, and presetver takes leading
    // digits: 12x gives 12, abc gives 0 and -1 wraps to UINT32_MAX.
    const struct {
        const char *PlatformName, *CommandLine;
        HiFi2Platform Platform;
        bool HardwareOnly;
        uint32_t PresetVersion;
    } cases[] = {
        {"iSST", "", HiFi2Platform_iSST, false, 0},
        {"isst", "hardwareOnly:untrue presetver:12x", HiFi2Platform_RTKUSB, true, 12},
        {"iSST ", "hardwareOnly:True presetver:abc", HiFi2Platform_RTKUSB, false, 0},
        {"iSS", "presetver:-1", HiFi2Platform_RTKUSB, false, UINT32_MAX},
    };
    for (const auto& c : cases) {
        const Host host({0, c.PlatformName, c.CommandLine});
        EXPECT_EQ(host.Instance->Board.Platform, c.Platform) << c.PlatformName;
        EXPECT_EQ(host.Instance->Board.HardwareOnly, c.HardwareOnly) << c.CommandLine;
        EXPECT_EQ(host.Instance->PresetVersion, c.PresetVersion) << c.CommandLine;
    }
}

// Without a module the version is 0, which takes the rounded words of the newest modules.
TEST(Lifecycle, StartsQuietWithTheGainsOfTheNewestModule) {
    Host host({.Flags = 0, .CommandLine = ""});
    const Instance& instance = *host.Instance;
    EXPECT_FALSE(instance.Trace.GetTrace()->Enabled);
    EXPECT_STREQ(instance.Trace.GetTrace()->SourceName, L"TARNEL");
    EXPECT_TRUE(instance.IsEnabled);
    EXPECT_EQ(instance.DSPComponentMaxId, -1);
    EXPECT_EQ(instance.InputGain, 0x02000000);  // 0.0625 / 4 x 8388607, rounded
    EXPECT_EQ(instance.OutputGain, 0x20000000);
    EXPECT_EQ(instance.OutputLevel, 0x20000000);
    EXPECT_EQ(instance.BulkCut, 0x126A0100);  // -4.8 dB; truncated it would be 0x126A0000

    // The same level set through the API must give the word that start-up gave, so both ways have
    // to round alike.
    Tune(host, kApi, ApiParamId_BulkCut, -4.8f);
    EXPECT_EQ(instance.BulkCut, 0x126A0100);
}

TEST(Lifecycle, TellsAHostThatListensWhenThereIsNoDsp) {
    EXPECT_THAT(Host({.Flags = InitFlag_Hardware}).Errors, testing::ElementsAre(Host::Error{-1, -1, ""}));
    // The same flags with two null arguments must also get through, and Free has to accept null.
    QXDSPAPI_Free(QXDSPAPI_Initialize(InitFlag_Hardware, "iSST", "", nullptr, nullptr, HostType_Default));
    QXDSPAPI_Free(nullptr);
}

// The leak checker is the judge here: Bass and AutoLevel own their taps.
TEST(Lifecycle, AComponentIsFreedAsTheTypeItWasCreatedWith) {
    Host host;
    host.Create(ComponentType_AutoLevel, 7);
    host.Create(ComponentType_Bass, 7);
    // Slot 7 holds Bass here, so Voice is the wrong type. The slot must be emptied by what it
    // holds, not by what the caller names.
    QXDSPAPI_DisposeComponent(host.Instance, ComponentType_Voice, 7);
    host.Create(ComponentType_Detail, 7);
    QXDSPAPI_DisposeComponent(host.Instance, ComponentType_AutoLevel, 7);
    EXPECT_EQ(host.Set(7, EffectParam_Enable, true), 0u);
}

TEST(Lifecycle, TracesWhatBecomesOfTheSlots) {
    Host host;
    host.Instance->Trace.GetTrace()->Enabled = true;
    const fakes::FakeDebugger debugger;
    host.Create(3);
    host.Create(1);
    QXDSPAPI_CreateComponent(host.Instance, 6, 50, 48000, 48000);
    QXDSPAPI_CreateComponent(host.Instance, 0, 100, 48000, 48000);
    QXDSPAPI_DisposeComponent(host.Instance, -1, 3);
    host.Dispose(3);
    host.Dispose(1);

    auto lines = debugger.Messages();
    // Keeps the lines that start with R or F, which drops the enter and leave lines. Seven calls
    // leave five lines: the creations in slots 50 and 100 add none. Disposing slot 3 lowers the
    // highest id by one to 2, although slot 2 was not filled.
    std::erase_if(lines, [](const std::string& line) { return line[0] != 'R' && line[0] != 'F'; });
    EXPECT_THAT(lines, testing::ElementsAre(
                           "Resulting DSPComponentMaxId = 3.\n", "Resulting DSPComponentMaxId = 3.\n",
                           "Failed to dispose component!\n", "Resulting DSPComponentMaxId = 2.\n",
                           "Resulting DSPComponentMaxId = 2.\n"));
}

}  // namespace
}  // namespace qxdsp::test
