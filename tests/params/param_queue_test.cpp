/*
 * Checks what the parameter queue holds, drops and counts before anything is sent. The fixture
 * sets up a running board with a recording transport and no worker, so entries stay where the
 * queue put them. On the iSST platform they collect in Pending, ordered for sending; on the USB
 * platform they are split into words by address. Both reading and queueing may first ask the
 * module for its version again.
 */
#include "params/param_queue.h"

#include <gmock/gmock.h>

#include "fakes/recording_transport.h"
#include "params/version_read.h"

namespace qxdsp {
namespace {

using fakes::Transfer;
using testing::ElementsAre;
using Words = std::vector<uint32_t>;

// A running board without its thread, so that what is queued stays to be looked at.
class ParamQueueTest : public testing::Test {
protected:
    ParamQueueTest() {
        Board.Platform = HiFi2Platform_iSST;
        Board.AddressTable = &Table;
        Board.Context = std::make_unique<HiFi2BoardContext>();
        // The board's smart pointer takes ownership of the transport, and the Module reference is
        // just a way to reach it.
        Board.Transport.reset(&Module);
        Board.Initialized = true;
        Module.SetVersion(kNewestModuleVersion);
        // Comes last, since it asks the transport for the version set above and stores the answer
        // in the table. This read does not count towards BytesRead.
        ReadISSTVersion(Board);
    }

    void Queue(int32_t id, const Words& words, uint32_t priority, uint32_t address = 0x1000) {
        HiFi2_Board_QueueParameterArray(Board, static_cast<ParamId>(id), address, "name", words, priority);
    }

    std::vector<Transfer> Pending() const {
        std::vector<Transfer> entries;
        for (const auto& [key, words] : Board.Context->Pending)
            entries.push_back({static_cast<uint32_t>(key.ParamId), *words});
        return entries;
    }

    ParamAddressTable Table;
    HiFi2BoardData Board;
    fakes::RecordingTransport& Module = *new fakes::RecordingTransport;
};

// A higher priority goes first, then fewer words, then the lower id.
TEST_F(ParamQueueTest, OrdersByPriorityThenLengthThenIdAndKeepsTheLatestValue) {
    Queue(1, {10}, 0);
    Queue(2, {1, 2, 3, 4}, 1000);
    Queue(9, {90}, 1000);
    Queue(3, {30}, 1000);
    Queue(3, {31}, 1000);
    Queue(400, {7, 7}, 3000);
    EXPECT_THAT(Pending(), ElementsAre(Transfer{400, {7, 7}}, Transfer{3, {31}}, Transfer{9, {90}},
                                       Transfer{2, {1, 2, 3, 4}}, Transfer{1, {10}}));
    // Ten words were queued and nine remain. The replaced value {30} still counts, so the sum is
    // 40 bytes and not 36.
    EXPECT_EQ(Board.BytesQueued, 40u);
}

TEST_F(ParamQueueTest, AnOlderValueIsNeverSentAfterANewerOne) {
    Queue(201, {1}, 1000);
    Queue(201, {2}, 0);
    // Both stay, because the older value has the higher priority and leaves first, so the newer
    // one still wins.
    EXPECT_THAT(Pending(), ElementsAre(Transfer{201, {1}}, Transfer{201, {2}}));
    Queue(201, {3}, 1000);
    Queue(17, {4, 4}, 1000);
    Queue(17, {5}, 1000);
    // The new value 3 displaces both older ones, since 2 at priority 0 would be sent after it. In
    // the same way {4, 4} must go: being longer, it would follow {5} and overwrite it.
    EXPECT_THAT(Pending(), ElementsAre(Transfer{17, {5}}, Transfer{201, {3}}));
}

TEST_F(ParamQueueTest, TheUsbBoardKeepsTheLatestWordOfEachAddress) {
    Board.Platform = HiFi2Platform_RTKUSB;
    Queue(5, {1, 2, 3}, 1000, 0x100);
    Queue(6, {9}, 10, 0x104);
    Words flat;
    for (const auto& [address, entry] : Board.Context->Registers)
        flat.insert(flat.end(), {address, entry.Value, entry.Priority});
    // Words lie 4 bytes apart, so the second word of parameter 5 shares 0x104 with parameter 6.
    // The later 9 replaces the 2 and brings its own lower priority along.
    EXPECT_THAT(flat, ElementsAre(0x100, 1, 1000, 0x104, 9, 10, 0x108, 3, 1000));
}

TEST_F(ParamQueueTest, DropsWhatHasNoAddressOrNoRunningBoard) {
    Queue(1, {1}, 1000, 0);
    Board.Initialized = false;
    Queue(1, {1}, 1000);
    EXPECT_EQ(HiFi2_Board_ReadParameter(Board, ParamId_ModuleVersion), 0u);
    EXPECT_THAT(Pending(), ElementsAre());
    EXPECT_EQ(Board.BytesQueued + Board.BytesRead, 0u);
}

TEST_F(ParamQueueTest, CountsOnlyTheReadsThatSucceed) {
    Module.Answers[ParamId_DSPFrameCount] = 480;
    EXPECT_EQ(HiFi2_Board_ReadParameter(Board, ParamId_DSPFrameCount), 480u);
    EXPECT_EQ(HiFi2_Board_ReadParameter(Board, ParamId_DSPCycleCount), 0u);
    EXPECT_EQ(Board.BytesRead, 4u);
}

TEST_F(ParamQueueTest, AsksASilentModuleAgainWhenAParameterIsMissing) {
    // Leaves the table at the fallback version while the module is able to answer again, so a
    // later change of version proves that it was asked once more.
    const auto silence = [&] {
        Module.Answers.clear();
        EXPECT_EQ(ReadISSTVersion(Board), fakes::RecordingTransport::kFailure);
        EXPECT_EQ(Table.Version, kFallbackModuleVersion);
        Module.SetVersion(kNewestModuleVersion);
    };
    // The USB board's table holds the board's own addresses, which a module beside it must not replace.
    for (const auto& [platform, version] : {std::pair(HiFi2Platform_RTKUSB, kFallbackModuleVersion),
                                            std::pair(HiFi2Platform_iSST, kNewestModuleVersion)}) {
        SCOPED_TRACE(platform);
        Board.Platform = platform;
        silence();
        HiFi2_Board_QueueParameter(Board, ParamId_AutoLevelEnable, 1);
        EXPECT_EQ(Table.Version, version);
    }
    HiFi2_Board_QueueParameter(Board, ParamId_AutoLevelLevel, 2);
    // The AutoLevelEnable queued in the loop left nothing pending here.
    EXPECT_THAT(Pending(), ElementsAre(Transfer{ParamId_AutoLevelLevel, {2}}));

    silence();
    // A read triggers the question as well, even though it gives 0 itself.
    EXPECT_EQ(HiFi2_Board_ReadParameter(Board, ParamId_AutoLevelLevel), 0u);
    EXPECT_EQ(Table.Version, kNewestModuleVersion);
}

TEST_F(ParamQueueTest, SmoothsTheSendRate) {
    Board.SendSeconds = 0.001;
    // Each update takes 0.7 of the old rate and 0.3 of the new one, here 1 / 0.001 = 1000: 300,
    // then 210 + 300, then 357 + 300.
    for (const double expected : {300.0, 510.0, 657.0}) {
        HiFi2_Board_UpdateSendRate(Board);
        EXPECT_DOUBLE_EQ(Board.SmoothedSendRate, expected);
    }
    // No sending time counts as a rate of 0 and not as a division by zero, so the smoothed rate
    // just decays.
    Board.SendSeconds = 0;
    HiFi2_Board_UpdateSendRate(Board);
    EXPECT_DOUBLE_EQ(Board.SmoothedSendRate, 657 * 0.7);
}

TEST_F(ParamQueueTest, IsIdleUntilSomethingIsQueued) {
    // With no time to wait the answer is false, even though nothing is queued.
    EXPECT_FALSE(HiFi2_Board_WaitUntilIdle(Board, 0));
    EXPECT_TRUE(HiFi2_Board_WaitUntilIdle(Board, 30));
    Queue(1, {1}, 1000);
    // There is no worker to empty the queue, so this wait has to run out.
    EXPECT_FALSE(HiFi2_Board_WaitUntilIdle(Board, 0.02f));
}

}  // namespace
}  // namespace qxdsp
