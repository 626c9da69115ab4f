/*
 * Checks where two tuning values of the worker thread, the largest transfer and the collecting
 * delay, come from and how they are limited. Each case puts values into the registry, starts a
 * board and reads what start-up left in ThreadParam. The values are held by scoped objects, which
 * have to be alive while the board starts.
 */
#include <gtest/gtest.h>

#include "fakes/fake_debugger.h"
#include "fakes/fake_machine.h"
#include "fakes/windows/scoped_registry_value.h"
#include "transport/test_board.h"
#include "transport/worker/thread_param.h"

namespace qxdsp {
namespace {

using fakes::FakeMachine;
using fakes::ScopedRegistryValue;

constexpr const wchar_t* kMachineKey = LR"(Software\Halvorn\APO)";

TEST(BoardTuning, TheRegistryWinsOverEveryDefaultWithinWhatATransferCanCarry) {
    // 64000 is the ceiling: a stored 0xFFFFFFFF is cut to it, while 8000 passes unchanged. The
    // delay has no value stored and keeps its default of 20.
    for (const auto& [stored, used] : {std::pair(1024u, 1024u), {8000, 8000}, {0xFFFFFFFF, 64000}}) {
        const ScopedRegistryValue maxSize(kMachineKey, L"DSPSetParameterMaxSize", stored);
        TestBoard board;
        board.AddModule(V(1, 1, 22, 1)).Answers[ParamId_DSPPlatform] = 0;
        board.Start();
        EXPECT_EQ(board.ThreadParam->MaxSize, used);
        EXPECT_EQ(board.ThreadParam->DelayMs, 20u);
    }
}

// Shut-down waits the delay before its last sends, so a host could not close on a long one.
TEST(BoardTuning, ACollectingDelayLongerThanASecondIsHeldToOne) {
    const struct {
        uint32_t Stored, Used;
        bool Held;
    } cases[] = {{0, 0, false}, {1000, 1000, false}, {1001, 1000, true}, {0xFFFFFFFF, 1000, true}};
    for (const auto& c : cases) {
        const fakes::FakeDebugger debugger;
        const ScopedRegistryValue delay(kMachineKey, L"DSPSetParameterDelayMs", c.Stored);
        TestBoard board;
        board.EnableTrace();
        board.Start(nullptr);
        EXPECT_EQ(board.ThreadParam->DelayMs, c.Used) << c.Stored;

        // The log shows the stored value as signed, so 0xFFFFFFFF appears as -1, yet the limit
        // treats it as large and holds it to 1000.
        std::vector<std::string> expected{"DSPSetParameterDelayMs from the registry: " +
                                          std::to_string(static_cast<int32_t>(c.Stored)) + "\n"};
        if (c.Held) expected.push_back("DSPSetParameterDelayMs is held to 1000 ms.\n");
        expected.push_back("Creating parameterization thread...\n");
        std::vector<std::string> messages = debugger.Messages();
        const auto first = std::find(messages.begin(), messages.end(), expected.front());
        // Guards the range below, also when the first line was not found and the distance is 0.
        ASSERT_GE(messages.end() - first, std::ssize(expected)) << c.Stored;
        EXPECT_EQ(std::vector(first, first + std::ssize(expected)), expected);
    }
}

TEST(BoardTuning, ComesFromTheNamedDeviceOnEditionsThatKeepSettingsThere) {
    const ScopedRegistryValue onMachine(kMachineKey, L"DSPSetParameterDelayMs", 5);
    const ScopedRegistryValue onDevice(LR"(Software\Halvorn\Tests\Codec\Software\Halvorn\APO)",
                                       L"DSPSetParameterDelayMs", 7);
    const struct {
        uint32_t ProductType;
        const char* CommandLine;
        uint32_t DelayMs;
    } cases[] = {
        {FakeMachine::kDeviceRegistryProduct, "ohid:codec", 7},
        {FakeMachine::kDeviceRegistryProduct, "ohid:other", 5},
        {FakeMachine::kDeviceRegistryProduct, nullptr, 5},
        {FakeMachine::kOrdinaryProduct, "ohid:codec", 5},
    };
    // Only the first case reads 7: it needs an edition that keeps settings with the device, and a
    // command line that names this device. A different device, no command line or an ordinary
    // edition falls back to the machine's 5.
    for (const auto& c : cases) {
        FakeMachine machine;
        machine.ProductType = c.ProductType;
        machine.DeviceInstanceId = L"codec";
        machine.DeviceKeyPath = LR"(Software\Halvorn\Tests\Codec)";
        TestBoard board;
        board.Start(c.CommandLine);
        EXPECT_EQ(board.ThreadParam->DelayMs, c.DelayMs) << &c - cases;
    }
}

}  // namespace
}  // namespace qxdsp
