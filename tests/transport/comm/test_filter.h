// A wave filter without the devices around it. It replaces the device search, so that the transports run on
// both targets and under the sanitizers.
#pragma once

#include "fakes/fake_dsp_driver.h"
#include "transport/comm/pin_probe.h"
#include "transport/comm/test_log.h"

namespace qxdsp {

// While it lives, every search probes its pins. It starts with the Intel and the AMD module. One at a time.
struct TestFilter {
    static constexpr uint32_t kPin = 5;

    TestFilter();
    ~TestFilter();

    std::unique_ptr<IDriverControl> OpenControl();

    fakes::CallLog Calls;
    fakes::FakeDspDriver Driver{Calls};
    CandidatePins Pins{kPin};
    int OpenControls = 0;

    // What the search says without a probe, and without a control.
    std::optional<SearchStatus> Verdict;
};

}  // namespace qxdsp
