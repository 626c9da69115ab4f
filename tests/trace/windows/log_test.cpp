#include "trace/log.h"

#include <gmock/gmock.h>

#include "fakes/fake_debugger.h"
#include "fakes/fake_machine.h"
#include "fakes/windows/log_viewer.h"
#include "fakes/windows/scoped_registry_value.h"
#include "trace/system_info.h"

namespace qxdsp {
namespace {

using fakes::FakeMachine;
using fakes::ScopedRegistryValue;
using testing::ElementsAre;

TEST(Log, WritesTerminatedLinesToTheFirstPipeThatIsServed) {
    fakes::LogViewer third(3), last(9);
    DBG_TRACE first, second, unserved;
    EXPECT_TRUE(DBG_TRACE_OpenLog(first, L"APO", L"TARNEL"));
    EXPECT_FALSE(DBG_TRACE_OpenLog(first, L"APO", L"TARNEL"));
    EXPECT_TRUE(DBG_TRACE_OpenLog(second, L"APO", L"TARNEL"));
    EXPECT_FALSE(DBG_TRACE_OpenLog(unserved, L"APO", L"TARNEL"));

    DBG_TRACE_Print(first, L"caf\u00E9 %i\n", 1);
    DBG_TRACE_Print(second, L"two\n");
    DBG_TRACE_Print(second, L"three\n");
    DBG_TRACE_CloseLog(first);
    const std::wstring line = L"[0:" + std::to_wstring(GetCurrentThreadId()) + L"]: caf\u00E9 1\n";
    EXPECT_THAT(third.TakeWrites(), ElementsAre(line + L'\0'));
    EXPECT_THAT(last.TakeMessages(), ElementsAre(L"two\n", L"three\n"));
    EXPECT_TRUE(third.ClientHasClosed());
    EXPECT_FALSE(last.ClientHasClosed());
    DBG_TRACE_CloseLog(second);
}

TEST(Log, GoesOnToTheDebuggerWhenTheViewerHasGone) {
    const fakes::FakeDebugger debugger;
    DBG_TRACE trace;
    {
        const fakes::LogViewer viewer;
        ASSERT_TRUE(DBG_TRACE_OpenLog(trace, L"APO", L"TARNEL"));
    }
    DBG_TRACE_Print(trace, L"still here\n");
    DBG_TRACE_CloseLog(trace);
    EXPECT_THAT(debugger.Messages(), ElementsAre("still here\n"));
}

TEST(Log, TheRegistrySwitchCountsOnOrdinaryEditions) {
    const struct {
        uint32_t Value, ProductType;
        bool On;
    } cases[] = {
        {2, FakeMachine::kOrdinaryProduct, true},
        {0, FakeMachine::kOrdinaryProduct, false},
        {1, FakeMachine::kDeviceRegistryProduct, false},
    };
    for (const auto& c : cases) {
        FakeMachine machine;
        machine.ProductType = c.ProductType;
        const ScopedRegistryValue value(LR"(Software\Halvorn\Logging\APO)", L"TARNEL", c.Value);
        DBG_TRACE trace;
        EXPECT_EQ(DBG_TRACE_OpenLog(trace, L"APO", L"TARNEL"), c.On) << c.Value;
        EXPECT_EQ(trace.LogPipe, nullptr);
    }
}

TEST(SystemInfo, TheRootIsTheDeviceKeyWithWhateverAccessIsGranted) {
    const struct {
        bool Full, Read;
        const char* LastReport;
    } cases[] = {
        {true, true, "Created 'Halvorn' subkey.\n"},
        {false, true,
         "Was able to access device's software key with KEY_QUERY_VALUE | KEY_NOTIFY | "
         "KEY_ENUMERATE_SUB_KEYS permissions.\n"},
        {false, false, "Failed to access CM_REGISTRY_SOFTWARE with error code: 51\n"},
    };
    for (const auto& c : cases) {
        FakeMachine machine;
        machine.ProductType = FakeMachine::kDeviceRegistryProduct;
        machine.DeviceInstanceId = L"codec";
        machine.DeviceKeyPath = LR"(Software\Halvorn\Tests\Device)";
        machine.GrantsFullAccess = c.Full;
        machine.GrantsReadAccess = c.Read;
        const ScopedRegistryValue mark(machine.DeviceKeyPath.c_str(), L"IsDevice", 1);
        RegDeleteKeyW(HKEY_LOCAL_MACHINE, (machine.DeviceKeyPath + L"\\Halvorn").c_str());

        const fakes::FakeDebugger debugger;
        DBG_TRACE log{.Enabled = true};
        const platform::RegistryKey root = DBG_TRACE_GetAPORootRegKeyHandle(&log, L"codec");
        EXPECT_EQ(root.ReadDword(L"IsDevice").has_value(), c.Read);
        EXPECT_EQ(static_cast<bool>(root.Open(L"Software\\Halvorn")), !c.Read);
        EXPECT_EQ(static_cast<bool>(root.Open(L"Halvorn")), c.Full);
        EXPECT_EQ(debugger.Messages().end()[-2], c.LastReport);
    }
}

}  // namespace
}  // namespace qxdsp
