// What the driver receives for a host's settings.
#include <chrono>

#include "fakes/windows/scoped_registry_value.h"
#include "support/shipped_library.h"
#include "support/tunings.h"
#include "transport/windows/hardware_fixture.h"

namespace qxdsp {
namespace {

using fakes::FakeMachine;
using fakes::ScopedRegistryValue;
using fakes::SentParameter;
using test::Host;
using test::kApi;
using testing::ElementsAre;
using testing::IsEmpty;

using HardwareSettings = HardwareFixture;

// The shipped library sees the real processor, and the driver serves either kind.
TEST_F(HardwareSettings, ReachTheDriverFromTheShippedLibrary) {
    Host host(Options(), test::ShippedExports());
    EXPECT_THAT(host.Errors, IsEmpty());
    Enable(host);
    EXPECT_THAT(Driver.WaitForSends(1), ElementsAre(Enabled()));

    host.Ask(kApi, ApiDataId_SetParamBytesReceived, uint32_t{0xA1B2C3D4});
    EXPECT_THAT(Driver.WaitForSends(1),
                ElementsAre(Sent(4096, {0x00020000 | 430, 1, 0xA1B2C3D4, 0x00010000, 1, 1})));

    Driver.Answers[199] = fakes::WordBytes({480});
    EXPECT_THAT(host.Ask<uint32_t>(kApi, ApiDataId_DSPFrameCount), ElementsAre(480));
}

// An input gain of 1 is 1/16 of full scale, truncated, on the older modules and 1/32 on the newest.
// There it follows the FIRs, in the last of four buffers.
TEST_F(HardwareSettings, TakeTheFormThatTheModuleKnowsOnEitherProcessor) {
    const ScopedRegistryValue samePlan(kApoKey, L"DSPSetParameterMaxSize", 4088);
    const std::vector<uint32_t> silentTones{0x00020000 | 180, 1, 0, 0x00010000 | 181, 1, 0};
    const struct {
        fakes::Bytes Version;
        std::vector<SentParameter> AtStart;
        SentParameter InputGain;
    } cases[] = {
        {{1, 1, 16, 0}, {Sent(180, {0}), Sent(181, {0})}, Sent(1, {0x07FFFF00})},
        {{1, 1, 19, 1}, {Sent(0, silentTones)}, Sent(0, {0x00010001, 1, 0x07FFFF00})},
        {{1, 1, 19, 5}, {Sent(4096, silentTones)}, Sent(4096, {0x00010001, 1, 0x07FFFF00})},
        {{1, 1, 22, 1}, {}, Sent(4099, {0x00010001, 1, 0x04000000})},
    };
    for (const char* vendor : kVendors) {
        for (const auto& c : cases) {
            SCOPED_TRACE(vendor + testing::PrintToString(c.Version));
            Machine.Vendor = vendor;
            Driver.Answers[kVersionId] = c.Version;
            Host host(Options());
            EXPECT_THAT(host.Errors, IsEmpty());
            EXPECT_EQ(Driver.WaitForSends(c.AtStart.size()), c.AtStart);
            host.Set(kApi, ApiParamId_InputGain, 1.0f);
            EXPECT_THAT(Driver.WaitForSends(1), ElementsAre(c.InputGain));
        }
    }
}

// The two FIRs show the buffer size: each has 2048 bytes of taps, and 8 more as a record.
TEST_F(HardwareSettings, FillBuffersOfTheSizeThatTheDspOrTheRegistryAsksFor) {
    const struct {
        const char* Vendor;
        uint32_t Platform;
        std::optional<uint32_t> MaxSize;
        int Bare, Packed;  // large sends without headers and with them
    } cases[] = {
        {FakeMachine::kIntel, 1, std::nullopt, 0, 2}, {FakeMachine::kIntel, 0, std::nullopt, 2, 0},
        {FakeMachine::kAmd, 1, std::nullopt, 2, 0},   {FakeMachine::kIntel, 1, 1024, 0, 0},
        {FakeMachine::kIntel, 0, 100000, 0, 1},       {FakeMachine::kAmd, 1, 100000, 0, 2},
    };
    // Long enough for all of a case to go in one batch, which shut-down sends after the same wait.
    const ScopedRegistryValue oneBatch(kApoKey, L"DSPSetParameterDelayMs", 1000);
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        Machine.Vendor = c.Vendor;
        Driver.Answers[kPlatformId] = fakes::WordBytes({c.Platform});
        std::optional<ScopedRegistryValue> maxSize;
        if (c.MaxSize) maxSize.emplace(kApoKey, L"DSPSetParameterMaxSize", *c.MaxSize);
        {
            Host host(Options());
            host.Create(ComponentId_SCal);
            for (const int32_t channel : {0, 1}) test::TuneFir(host, channel, test::WavyCurve(3), 512);
        }
        int bare = 0, packed = 0;
        for (const SentParameter& sent : Driver.TakeSent()) {
            bare += (sent.Id == 17 || sent.Id == 18) && sent.Data.size() == 2048;
            packed += sent.Id >= 4096 && sent.Data.size() >= 2056;
        }
        EXPECT_EQ(bare, c.Bare);
        EXPECT_EQ(packed, c.Packed);
    }
}

// After the full wait, which the registry cannot make longer than a second.
TEST_F(HardwareSettings, ThatArePendingAreFlushedAtShutDown) {
    using Clock = std::chrono::steady_clock;
    const ScopedRegistryValue fiveSeconds(kApoKey, L"DSPSetParameterDelayMs", 5000);
    for (const char* vendor : kVendors) {
        Machine.Vendor = vendor;
        Clock::time_point changed;
        {
            Host host(Options());
            changed = Clock::now();
            host.Set(kApi, ApiParamId_IsEnabled, false);
            Enable(host);
            EXPECT_THAT(Driver.TakeSent(), IsEmpty());
        }
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - changed);
        EXPECT_THAT(Driver.TakeSent(), ElementsAre(Enabled())) << vendor;
        EXPECT_GT(took.count(), 950) << vendor;
        EXPECT_LT(took.count(), 2500) << vendor;
    }
}

TEST_F(HardwareSettings, ThatTheFallbackVersionLacksMakeTheLibraryAskForTheVersionAgain) {
    Driver.Answers[kVersionId] = {1, 1, 16, 0};
    Host host(Options());
    ASSERT_EQ(Driver.WaitForSends(2).size(), 2u);

    Driver.Answers[kVersionId] = {1, 1, 22, 1};
    host.Ask(kApi, ApiDataId_SetParamBytesReceived, uint32_t{5});
    host.Ask(kApi, ApiDataId_SetParamBytesReceived, uint32_t{6});
    EXPECT_THAT(Driver.WaitForSends(1), ElementsAre(Sent(4096, {0x00010000 | 430, 1, 6})));
    EXPECT_THAT(host.Ask(kApi, ApiDataId_ModuleVersion), ElementsAre(1, 1, 22, 1));
}

}  // namespace
}  // namespace qxdsp
