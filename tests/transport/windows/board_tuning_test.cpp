#include <gtest/gtest.h>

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
    for (const auto& [stored, used] : {std::pair(1024u, 1024u), {8000, 8000}, {0xFFFFFFFF, 64000}}) {
        const ScopedRegistryValue maxSize(kMachineKey, L"DSPSetParameterMaxSize", stored);
        TestBoard board;
        board.AddModule(V(1, 1, 22, 1)).Answers[ParamId_DSPPlatform] = 0;
        board.Start();
        EXPECT_EQ(board.ThreadParam->MaxSize, used);
        EXPECT_EQ(board.ThreadParam->DelayMs, 20u);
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
