// The real device search, on the stand-in driver.
#pragma once

#include <gmock/gmock.h>

#include "fakes/windows/fake_audio_system.h"
#include "transport/comm/device_search.h"
#include "transport/comm/test_log.h"

namespace qxdsp {

class SearchFixture : public testing::Test {
protected:
    static constexpr uint32_t kHostPin = fakes::FakeAudioSystem::kHostPin;
    static constexpr uint32_t kOffloadPin = fakes::FakeAudioSystem::kOffloadPin;

    // An endpoint with the Intel module on its offload pin. Returns the wave filter.
    fakes::FakeDevice& AddWithModule(const char* name, const char* guid, EDataFlow flow = eRender) {
        fakes::FakeDevice& wave = System.AddEndpoint(name, guid, flow);
        wave.Dsp.PpPins[kOffloadPin] = {{{fakes::kIntelModule, 1}}};
        return wave;
    }

    // Takes the log as well, so Lines never mixes two searches, and checks that a control comes
    // back exactly when the status is Found.
    DspLocation Search() {
        DspLocation location = FindDspKsControl(Query, Log);
        Lines = Log.TakeLines();
        // A control that was found is still held by location here, which accounts for the one
        // object left; without it the count must be zero.
        EXPECT_EQ(System.Outstanding(), location.KsControl ? 1u : 0u);
        EXPECT_EQ(location.KsControl != nullptr, location.Status == SearchStatus::Found);
        return location;
    }

    // Reads the pins from the log, in the order of the search. The number is taken up to the first
    // character that is not a digit, so text after it does no harm.
    std::vector<uint32_t> PinsProbed() const {
        const std::string start = "Using pin id: ";
        std::vector<uint32_t> pins;
        for (const std::string& line : Lines) {
            if (line.starts_with(start)) pins.push_back(std::stoi(line.substr(start.size())));
        }
        return pins;
    }

    fakes::FakeAudioSystem System;
    DspQuery Query{GuidOf(fakes::kIntelModule), {}, EndpointFlow_Render, SearchMode::PpApi};
    TestLog Log;
    std::vector<std::string> Lines;  // of the latest search
};

}  // namespace qxdsp
