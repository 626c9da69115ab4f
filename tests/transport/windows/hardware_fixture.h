// A computer with a DSP behind its speakers, for tests that go from the exports down to the driver.
#pragma once

#include <gmock/gmock.h>

#include "fakes/fake_machine.h"
#include "fakes/windows/fake_audio_system.h"
#include "support/host.h"

namespace qxdsp {

// The driver has the Intel and the AMD module, of version 1.1.22.1.
class HardwareFixture : public testing::Test {
protected:
    static constexpr const wchar_t* kApoKey = LR"(Software\Halvorn\APO)";
    static constexpr uint32_t kVersionId = 197;
    static constexpr uint32_t kPlatformId = 438;
    static constexpr uint32_t kPin = fakes::FakeAudioSystem::kOffloadPin;
    static constexpr std::array kVendors{fakes::FakeMachine::kIntel, fakes::FakeMachine::kAmd};
    static inline const test::Host::Error kNoDsp{-1, -1, ""};

    HardwareFixture() {
        Driver.PpPins[kPin] = {{{fakes::kIntelModule}}};
        Driver.AcpModules = {fakes::kAmdModule};
        Driver.Answers = {{kVersionId, {1, 1, 22, 1}}, {kPlatformId, {1, 0, 0, 0}}};
    }

    static test::HostOptions Options() {
        return {.Flags = InitFlag_Hardware,
                .CommandLine = std::string("oepid:{0.0.0.00000000}.") + fakes::kSpeakersGuid};
    }

    static fakes::SentParameter Sent(uint32_t id, const std::vector<uint32_t>& words) {
        return {id, fakes::WordBytes(words)};
    }

    // Switches the effects on, as one record in the first buffer.
    static void Enable(test::Host& host) { host.Set(test::kApi, ApiParamId_IsEnabled, true); }
    static fakes::SentParameter Enabled() { return Sent(4096, {0x00010000, 1, 1}); }

    fakes::FakeMachine Machine;
    fakes::FakeAudioSystem System;
    fakes::FakeDspDriver& Driver = System.AddEndpoint("speakers", fakes::kSpeakersGuid).Dsp;
};

}  // namespace qxdsp
