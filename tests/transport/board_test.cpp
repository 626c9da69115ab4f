#include "transport/board.h"

#include <gmock/gmock.h>

#include "fakes/fake_debugger.h"
#include "fakes/fake_machine.h"
#include "params/param_queue.h"
#include "transport/test_board.h"
#include "transport/worker/thread_param.h"

namespace qxdsp {
namespace {

using fakes::FakeMachine;
using fakes::Transfer;
using testing::Contains;
using testing::Each;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

constexpr const char* kNoTransport = TestBoard::kNoTransport;
constexpr const char* kEndpoint = "oepid:{0.0.0.00000000}.{11223344-5566-7788-99AA-00000000BBCC}";

TEST(Board, WithoutAnEndpointItRunsWithoutATransportAndDropsEverything) {
    const fakes::FakeDebugger debugger;
    TestBoard board;
    board.EnableTrace();
    board.Start(nullptr);
    board.Start(nullptr);
    EXPECT_TRUE(board.Initialized);
    EXPECT_EQ(board.Table.Version, V(1, 1, 22, 1));
    EXPECT_THAT(board.Table.Address, Each(0u));
    EXPECT_THAT(board.Reports, ElementsAre(kNoTransport));
    board.Free();
    board.Free();
    EXPECT_FALSE(board.Initialized);

    // The thread's own stream runs alongside.
    std::vector<std::string> messages = debugger.Messages();
    std::erase_if(messages, [](const std::string& m) { return m.find("HiFi2HardwareThread") != m.npos; });
    EXPECT_THAT(
        messages,
        ElementsAre("{ HiFi2_Board_Initialize()\n", "Platform = 1, CommandLine = , HostType = 0\n",
                    "CPU vendor id = GenuineIntel, IsAMD = 0\n",
                    "HostType = 0, OutDeviceID = {00000000-0000-0000-0000-000000000000}\n",
                    "Creating parameterization thread...\n", "Done.\n", "} HiFi2_Board_Initialize()\n",
                    "{ HiFi2_Board_Initialize()\n", "Platform = 1, CommandLine = , HostType = 0\n",
                    "Already initialized!\n", "} HiFi2_Board_Initialize()\n", "{ HiFi2_Board_Free()\n",
                    "Platform = 1, HostType = 0\n",
                    StartsWith("Exiting parameterization thread (Thread ID = "), "Done.\n",
                    "} HiFi2_Board_Free()\n", "{ HiFi2_Board_Free()\n", "Platform = 1, HostType = 0\n",
                    "Not initialized!\n", "} HiFi2_Board_Free()\n"));
}

TEST(Board, APresetManagerGetsAddressesWithoutADsp) {
    TestBoard board(HostType_PresetManager);
    board.Start();
    EXPECT_THAT(board.Reports, ElementsAre(kNoTransport));
    EXPECT_THAT(board.Table.Address, Contains(testing::Ne(0u)).Times(296));
    HiFi2_Board_QueueParameter(board, ParamId_InputGain, 5);
    EXPECT_EQ(HiFi2_Board_GetStoredValues(board, ParamId_InputGain).front(), 5u);
}

// No test machine has a DSP, so every module that is tried fails.
TEST(Board, TriesTheOverrideAndThenEachKnownModuleOfTheProcessor) {
    const struct {
        const char* Vendor;
        std::string Kind;
        std::vector<std::string> Ids;
    } cases[] = {
        {FakeMachine::kIntel, "iSST", {"first", "{D46F9D72-81A4-47FD-B301-8E39D17C0981}"}},
        {"aAamAmD",
         "ACP",
         {"{2C7DB080-64DF-428C-9A56-9EBAB64FCAA2}", "{DEA0F608-545D-48C1-91F6-130009FA1357}"}},
    };
    for (const auto& c : cases) {
        FakeMachine machine;
        machine.Vendor = c.Vendor;
        const fakes::FakeDebugger debugger;
        TestBoard board;
        board.OverrideISSTModuleGUID = {L"first"};
        board.EnableTrace();
        board.Start(kEndpoint);

        std::vector<std::string> tried = debugger.Messages(), expected;
        std::erase_if(tried, [](const std::string& m) { return m.find(" module with ID = ") == m.npos; });
        for (const std::string& id : c.Ids)
            expected.push_back("Loading " + c.Kind + " module with ID = " + id + " ...\n");
        EXPECT_EQ(tried, expected);
        const auto failure = StartsWith("0 -1 Failed to communicate with " + c.Kind + " module.Loading ");
        EXPECT_THAT(board.Reports, ElementsAre(failure, failure, kNoTransport));
    }
}

TEST(Board, ASimulationIsAnIsstTransportOnAnyProcessor) {
    FakeMachine machine;
    machine.Vendor = FakeMachine::kAmd;
    const fakes::FakeDebugger debugger;
    TestBoard board;
    board.Simulate = true;
    board.EnableTrace();
    board.Start(kEndpoint);
    EXPECT_THAT(debugger.Messages(), Contains("{ AudioDspCommEx_iSST()\n"));
    EXPECT_THAT(board.Reports, Each(testing::Not(StartsWith("0 -1 Failed"))));
    EXPECT_EQ(board.ThreadParam->MaxSize, 2048u);
}

TEST(Board, ATracingHostNeedsNoEndpointAndHearsOfFailuresOnlyWhileItTraces) {
    TestBoard quiet(HostType_TraceLog), tracing(HostType_TraceLog);
    tracing.EnableTrace();
    quiet.Start();
    tracing.Start();
    EXPECT_THAT(quiet.Reports, ElementsAre(kNoTransport));
    EXPECT_THAT(tracing.Reports, ElementsAre(StartsWith("0 -1 Failed to communicate"), kNoTransport));
}

TEST(Board, AModuleThatDoesNotAnswerIsDropped) {
    TestBoard board;
    board.AddModule({}).Answers.clear();
    board.Start(kEndpoint);
    EXPECT_THAT(board.Reports, ElementsAre(kNoTransport));
    EXPECT_EQ(board.Table.Version, V(1, 1, 22, 1));
    EXPECT_THAT(board.Table.Address, Each(0u));
}

TEST(Board, AnIncompatibleModuleIsReportedAndKept) {
    const struct {
        DspModuleVersion Version;
        std::string Text;
    } cases[] = {{V(1, 1, 23, 0), "1.1.23.0"}, {V(1, 2, 0, 0), "1.2.0.0"}, {V(1, 1, 22, 255), ""}};
    for (const auto& c : cases) {
        TestBoard board;
        board.AddModule(c.Version);
        board.Start(kEndpoint);
        std::vector<std::string> expected;
        if (!c.Text.empty()) {
            expected = {"0 -1 Incompatible version of DSP module " + c.Text +
                        ". Must be less or equal 1.1.22.255."};
        }
        EXPECT_EQ(board.Reports, expected);
        EXPECT_THAT(board.Table.Address, Each(0u));
    }
}

TEST(Board, BuffersAreSmallOnAmdAndOnDspPlatformZero) {
    const struct {
        const char* Vendor;
        DspModuleVersion Version;
        std::optional<uint32_t> DspPlatform;
        uint32_t MaxSize;
    } cases[] = {
        {FakeMachine::kIntel, V(1, 1, 22, 1), 1, 4088},
        {FakeMachine::kIntel, V(1, 1, 22, 1), std::nullopt, 4088},
        {FakeMachine::kIntel, V(1, 1, 19, 2), 0, 2048},
        {FakeMachine::kIntel, V(1, 1, 19, 1), 0, 4088},
        {FakeMachine::kAmd, V(1, 1, 22, 1), 1, 2048},
    };
    for (const auto& c : cases) {
        FakeMachine machine;
        machine.Vendor = c.Vendor;
        TestBoard board;
        auto& module = board.AddModule(c.Version);
        if (c.DspPlatform) module.Answers[438] = *c.DspPlatform;
        board.Start(kEndpoint);
        EXPECT_EQ(board.ThreadParam->MaxSize, c.MaxSize) << &c - cases;
        EXPECT_EQ(board.ThreadParam->DelayMs, 20u);
    }
}

TEST(Board, OlderModulesHaveTheirTonesSilencedButNeverAfterTheHostSpoke) {
    TestBoard older, newer;
    auto& olderModule = older.AddModule(V(1, 1, 16, 0));
    auto& newerModule = newer.AddModule(V(1, 1, 20, 1));
    for (TestBoard* board : {&older, &newer}) {
        board->Start(kEndpoint);
        HiFi2_Board_QueueParameter(*board, ParamId_SCalPlayToneL, 1);
        board->Free();
        EXPECT_THAT(board->Reports, IsEmpty());
    }
    EXPECT_THAT(newerModule.Transfers(), ElementsAre(Transfer{4096, {0x000100B4, 1, 1}}));

    auto transfers = olderModule.Transfers();
    EXPECT_EQ(std::erase(transfers, Transfer{181, {0}}), 1u);
    EXPECT_EQ(transfers.back(), (Transfer{180, {1}}));
}

}  // namespace
}  // namespace qxdsp
