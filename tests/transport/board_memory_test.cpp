// Each allocation fails in turn. What would leak is caught by the leak sanitizer as the program ends.
#include <gtest/gtest.h>

#include "fakes/failing_allocation.h"
#include "transport/test_board.h"
#include "transport/worker/hardware_thread.h"
#include "transport/worker/thread_param.h"

namespace qxdsp {
namespace {

void Ignore(void*, int32_t, int32_t, const char*) {}

TEST(BoardMemory, StartUpLeavesABoardThatCanBeFreed) {
    const char* const commandLine =
        "oepid:{0.0.0.00000000}.{11223344-5566-7788-99AA-00000000BBCC} ohid:codec";
    for (const bool hasOldModule : {false, true}) {
        size_t stoppedEarly = 0;
        for (size_t index = 0;; ++index) {
            TestBoard board(HostType_TraceLog);
            if (hasOldModule) board.AddModule(V(1, 1, 19, 5));
            const fakes::FailingAllocation allocation(index);
            HiFi2_Board_Initialize(board, commandLine, Ignore, nullptr, board.HostType, false);
            EXPECT_EQ(board.Initialized, board.Context && board.Context->Thread.Exists());
            stoppedEarly += !board.Initialized;
            board.Free();
            EXPECT_EQ(board.Context, nullptr);
            if (!allocation.HasFailed()) break;
        }
        EXPECT_GE(stoppedEarly, 3u);
    }
}

TEST(BoardMemory, AThreadThatCannotSetItselfUpEndsWithCode14) {
    TestBoard board;
    board.Table.Init(kNewestModuleVersion);
    board.Table.GenerateAddresses(nullptr, L"");
    board.Context = std::make_unique<HiFi2BoardContext>();
    board.Context->ExitEvent.Set();
    for (size_t index = 0;; ++index) {
        auto param = std::make_unique<HiFi2HardwareThreadProcParam>(board.Platform, nullptr, Ignore, nullptr,
                                                                    0, false, board, 0, 2048);
        const fakes::FailingAllocation allocation(index);
        const uint32_t exitCode = HiFi2HardwareThreadProc(param.release());
        ASSERT_EQ(exitCode, allocation.HasFailed() ? 14u : 0u);
        if (!allocation.HasFailed()) break;
    }
}

}  // namespace
}  // namespace qxdsp
