#include "trace/system_info.h"

#include <gmock/gmock.h>

#include "fakes/fake_debugger.h"
#include "fakes/fake_machine.h"

namespace qxdsp {
namespace {

TEST(SystemInfo, TheDeviceIsLookedUpOnlyOnEditionsThatKeepSettingsThere) {
    const char* const noDevice = "Failed to access endpoint's device node with error code: 13\n";
    const struct {
        std::optional<uint32_t> ProductType;
        const char* Report;
        bool LooksUp;
    } cases[] = {
        {0x30, "Windows product type: 0x30\n", false},
        {189, "Windows product type: 0xBD\n", true},
        {0xABCDABCD, "Windows product type: 0xABCDABCD\n", true},
        {std::nullopt, "Failed to retrieve Windows product type with error code: 87\n", false},
    };
    for (const auto& c : cases) {
        fakes::FakeMachine machine;
        machine.ProductType = c.ProductType;
        const fakes::FakeDebugger debugger;
        DBG_TRACE log{.Enabled = true};
        DBG_TRACE_GetAPORootRegKeyHandle(&log, L"absent");

        std::vector<std::string> expected = {"{ DBG_TRACE_GetAPORootRegKeyHandle()\n",
                                             "{ DBG_TRACE_GetSystemInfo()\n", "Windows verson: 10.0.19045\n",
                                             c.Report, "} DBG_TRACE_GetSystemInfo()\n"};
        if (c.LooksUp) expected.push_back(noDevice);
        expected.push_back("} DBG_TRACE_GetAPORootRegKeyHandle()\n");
        EXPECT_EQ(debugger.Messages(), expected);
    }
}

}  // namespace
}  // namespace qxdsp
