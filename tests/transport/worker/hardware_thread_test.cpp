/*
 * Runs the routine that sends queued parameters to a DSP module and compares the transfers that a
 * recording transport saw. Rig prepares a board but leaves its thread unstarted. A test then
 * either starts the thread, queues changes and ends with Free(), or queues first and calls
 * Flush(), which runs the same routine on the test's own thread with the exit event already set.
 * Many transfers are lists of records, which Unpack() folds back into one value per parameter, so
 * that tests can compare the outcome without fixing how it was divided.
 */
#include "transport/worker/hardware_thread.h"

#include <gmock/gmock.h>

#include <numeric>

#include "fakes/fake_debugger.h"
#include "params/param_queue.h"
#include "params/version_read.h"
#include "platform/clock.h"
#include "transport/test_board.h"
#include "transport/worker/thread_param.h"

namespace qxdsp {
namespace {

using fakes::Transfer;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using Words = std::vector<uint32_t>;
using Values = std::map<uint32_t, Words>;

// Consecutive values make a lost, repeated or shifted word visible, which equal ones would not.
Words Ramp(size_t count, uint32_t first = 1) {
    Words words(count);
    std::iota(words.begin(), words.end(), first);
    return words;
}

Words Join(Words head, const Words& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// What a module holds after the transfers, none of which may be larger than `maxSize`.
Values Unpack(const std::vector<Transfer>& transfers, uint32_t maxSize) {
    Values values;
    for (const Transfer& transfer : transfers) {
        const Words& words = transfer.Words;
        // The limit is in bytes, while transfers are held in words of four bytes.
        EXPECT_LE(words.size() * 4, maxSize);
        if (transfer.Id < 4096) {
            values[transfer.Id] = words;
            continue;
        }
        // A record is a header, a length in words and the values. The header's upper half counts
        // the records from this one to the end, and its lower half is the id: 0x000201AE, 1, 8,
        // 0x00010000, 1, 7 is two records, 430 = 8 and then 0 = 7. The count must run down to zero
        // just as the words run out.
        uint32_t remaining = words[0] >> 16;
        for (auto record = words.begin(); record < words.end(); record += 2 + record[1]) {
            EXPECT_EQ(record[0] >> 16, remaining--);
            values[record[0] & 0xFFFF].assign(record + 2, record + 2 + record[1]);
        }
        EXPECT_EQ(remaining, 0u);
    }
    return values;
}

// A running board whose thread has not started yet, so that a test decides what each pass finds.
struct Rig : TestBoard {
    // The version picks the routine once, by whether the module has fixed buffers, and each test
    // then goes through Routine. The default size is in bytes.
    explicit Rig(DspModuleVersion version, uint32_t maxSize = 4088)
        : Module(AddModule(version)),
          MaxSize(maxSize),
          Routine(version.HasFixedBuffers() ? HiFi2HardwareThreadProc : HiFi2HardwareThreadProcLegacy) {
        Context = std::make_unique<HiFi2BoardContext>();
        ReadISSTVersion(*this);
        Initialized = true;
    }

    void Queue(int32_t id, const Words& words) { HiFi2_Board_QueueParameterArray(*this, ParamId{id}, words); }

    void StartThread(uint32_t delayMs) { ASSERT_TRUE(Context->Thread.Start(Routine, MakeParam(delayMs))); }

    // Runs the routine here, as at shut-down.
    std::vector<Transfer> Flush() {
        // The event must be set first, or the routine would go on waiting for changes and never
        // return to the test. It still makes one pass over what is queued, after which nothing may
        // be pending and the idle event must already be set, hence the wait of zero.
        Context->ExitEvent.Set();
        EXPECT_EQ(Routine(MakeParam(20)), 0u);
        EXPECT_THAT(Context->Pending, IsEmpty());
        EXPECT_TRUE(Context->IdleEvent.Wait(0));
        return Module.Transfers();
    }

    // The pointer is released and Rig keeps no copy, so each parameter block belongs to the one
    // run of the routine that it is passed to.
    void* MakeParam(uint32_t delayMs) {
        return std::make_unique<HiFi2HardwareThreadProcParam>(Platform, nullptr, Report, this, HostType, true,
                                                              *this, delayMs, MaxSize)
            .release();
    }

    fakes::RecordingTransport& Module;
    uint32_t MaxSize;
    platform::Thread::Routine Routine;
};

TEST(HardwareThread, ABufferIsSentAgainWholeWhenOneMemberChanges) {
    Rig rig(V(1, 1, 22, 1));
    rig.StartThread(0);
    rig.Queue(0, {7});
    // The test depends on each change having gone out before the next is queued, since changes
    // that meet in one pass would share a transfer.
    rig.Module.Transfers(1);
    rig.Queue(430, {8});
    rig.Module.Transfers(2);
    rig.Queue(17, Ramp(512));
    rig.Module.Transfers(3);
    rig.Queue(0, {9});
    rig.Free();
    // The second transfer repeats 0 = 7 although only 430 changed, because both live in buffer
    // 4096. The taps live in 4098, so they are not sent again when 0 changes to 9.
    EXPECT_THAT(rig.Module.Transfers(), ElementsAre(Transfer{4096, {0x00010000, 1, 7}},
                                                    Transfer{4096, {0x000201AE, 1, 8, 0x00010000, 1, 7}},
                                                    Transfer{4098, Join({0x00010011, 512}, Ramp(512))},
                                                    Transfer{4096, {0x000201AE, 1, 8, 0x00010000, 1, 9}}));
}

TEST(HardwareThread, EveryParameterAndCurveFitFilterArrivesAtBothDefaultSizes) {
    const struct {
        DspModuleVersion Version;
        size_t Count;
    } modules[] = {{V(1, 1, 16, 0), 197}, {V(1, 1, 19, 5), 474}, {V(1, 1, 22, 1), 296 + 2 * 23}};
    for (const auto& module : modules) {
        for (const uint32_t maxSize : {4088u, 2048u}) {
            Rig rig(module.Version, maxSize);
            Values queued;
            for (ParamId id{}; id < kParamCount; id = id + 1) {
                // An address of zero means that this version lacks the parameter, so it is not
                // queued. The ramp starts at the id shifted up by 16 bits, 0x00110000 for id 17,
                // so values that land under the wrong id are noticed too.
                if (rig.Table.AddressOf(id) != 0) rig.Queue(id, queued[id] = Ramp(WordsOf(id), id << 16));
            }
            // Without this check a table with too few addresses would pass, as both sides would
            // lack the same parameters.
            EXPECT_EQ(queued.size(), module.Count);
            EXPECT_EQ(Unpack(rig.Flush(), maxSize), queued) << module.Count << ", " << maxSize;
        }
    }
}

TEST(HardwareThread, EachModuleGetsTheFormThatItKnows) {
    const Words both = {0x00020000, 1, 7, 0x00010001, 1, 8};
    const Words taps = Ramp(512);
    // Together the three records take 3 + 3 + 514 = 520 words, or 2080 bytes, so one byte less
    // splits them. At 2048 the taps no longer fit with their two words of header and go bare under
    // their own id; at 2047 they are left out while the others still arrive. At 4 bytes a single
    // value fits only bare, and at 0 nothing does. The largest size must not overflow into a small
    // one.
    const struct {
        DspModuleVersion Version;
        uint32_t MaxSize;
        std::vector<Transfer> Expected;
    } cases[] = {
        {V(1, 1, 16, 0), 4088, {{0, {7}}, {1, {8}}, {17, taps}}},
        {V(1, 1, 19, 1), 2048, {{0, both}, {0, Join({0x00010011, 512}, taps)}}},
        {V(1, 1, 19, 5), 2080, {{4096, Join({0x00030000, 1, 7, 0x00020001, 1, 8, 0x00010011, 512}, taps)}}},
        {V(1, 1, 19, 5), 2079, {{4096, both}, {4096, Join({0x00010011, 512}, taps)}}},
        {V(1, 1, 19, 5), 2048, {{4096, both}, {17, taps}}},
        {V(1, 1, 19, 5), 2047, {{4096, both}}},
        {V(1, 1, 19, 5), 4, {{0, {7}}, {1, {8}}}},
        {V(1, 1, 19, 5), 0, {}},
        {V(1, 1, 22, 1), 0, {}},
        {V(1, 1, 22, 1),
         0xFFFFFFFF,
         {{4096, Join(Join({0x00030000, 1, 7, 0x00020011, 512}, taps), {0x00010001, 1, 8})}}},
    };
    for (const auto& c : cases) {
        Rig rig(c.Version, c.MaxSize);
        // They are queued in the reverse of their ids to show that the module's layout decides the
        // order of sending, not the order of the changes.
        rig.Queue(17, taps);
        rig.Queue(1, {8});
        rig.Queue(0, {7});
        EXPECT_EQ(rig.Flush(), c.Expected) << std::hex << c.Version.Packed << std::dec << ", " << c.MaxSize;
    }
}

TEST(HardwareThread, OnlyOlderModulesGetAParameterOfAnotherLength) {
    Rig older(V(1, 1, 20, 0)), newer(V(1, 1, 20, 1));
    older.Queue(17, {5, 6});
    newer.Queue(17, {5, 6});
    EXPECT_THAT(older.Flush(), ElementsAre(Transfer{4096, {0x00010011, 2, 5, 6}}));
    EXPECT_THAT(newer.Flush(), IsEmpty());
}

TEST(HardwareThread, OnlyModulesThatTakeRecordsAreWorthWaitingFor) {
    for (const auto version : {V(1, 1, 19, 0), V(1, 1, 19, 1)}) {
        const fakes::FakeDebugger debugger;
        Rig rig(version);
        rig.Queue(0, {1});
        rig.Flush();
        EXPECT_THAT(debugger.Messages(),
                    Contains("Waiting 20 ms to collect more data.\n").Times(version == V(1, 1, 19, 1)));
    }
}

TEST(HardwareThread, TracesAFlushAndDoesNotRetryAFailedSend) {
    const fakes::FakeDebugger debugger;
    Rig rig(V(1, 1, 22, 1), 2048);
    // The first send returns an error and the second throws, which is logged as code 0xE. Neither
    // stops the flush, and each call appears just once in the trace.
    rig.Module.OnSend = [first = true]() mutable -> uint32_t {
        if (std::exchange(first, false)) return 0x8007001F;
        throw std::bad_alloc();
    };
    rig.Queue(0, {0xAB});
    // At 2048 bytes the taps go bare, and the trace then shows bytes, lowest first, instead of
    // words. Hence 0x04030201 appears as 0x01, 0x02, 0x03, 0x04.
    rig.Queue(18, Ramp(512, 0x04030201));
    rig.Flush();
    EXPECT_TRUE(IsTracing(rig.Module.TraceTarget));
    EXPECT_THAT(
        debugger.Messages(),
        ElementsAre("{ HiFi2HardwareThreadProcParam()\n", "} HiFi2HardwareThreadProcParam()\n",
                    "{ HiFi2HardwareThreadProc()\n", "HiFi2HardwareThread_Exit received.\n",
                    "Flush parameters before exiting ...\n", "HiFi2HardwareThread_SetParam received.\n",
                    "Waiting 20 ms to collect more data.\n",
                    "Calling AudioDsp->SetParameters(ParamId = 4096, Values = [0x00010000, 0x00000001, "
                    "0x000000AB], ParamSize = 12).\n",
                    "iSST SetModuleParameter failed with code 0x8007001F.\n",
                    "Calling AudioDsp->SetParameters(ParamId = 18, Values = [0x01, 0x02, 0x03, 0x04, ...], "
                    "ParamSize = 2048).\n",
                    "iSST SetModuleParameter failed with code 0xE.\n", "HiFi2HardwareThread_Exit received.\n",
                    "} HiFi2HardwareThreadProc()\n"));
}

TEST(HardwareThread, ChangesCoalesceDuringTheDelay) {
    Rig rig(V(1, 1, 22, 1));
    rig.StartThread(300);
    rig.Queue(0, {1});
    while (!rig.Context->Busy) std::this_thread::yield();
    // Busy shows that the thread has taken note of the first change, so this wait gives up while
    // the thread sits out its delay. The second value then replaces the first before anything is
    // sent.
    EXPECT_FALSE(HiFi2_Board_WaitUntilIdle(rig, 0.03f));
    rig.Queue(0, {2});
    rig.Free();
    EXPECT_THAT(rig.Module.Transfers(), ElementsAre(Transfer{4096, {0x00010000, 1, 2}}));
}

TEST(HardwareThread, TheFlushAtShutDownWaitsAsEveryPassDoes) {
    constexpr auto kDelay = std::chrono::milliseconds(50);
    for (const auto version : {V(1, 1, 19, 5), V(1, 1, 22, 1)}) {
        Rig rig(version);
        std::chrono::steady_clock::time_point sent;
        rig.Module.OnSend = [&] {
            sent = std::chrono::steady_clock::now();
            return 0u;
        };
        rig.StartThread(kDelay.count());
        // The clock is read before the change is queued, so the measured delay can only come out
        // too long, never too short. If nothing were sent, the time would stay at its default and
        // the check would fail.
        const auto changed = std::chrono::steady_clock::now();
        rig.Queue(0, {1});
        rig.Free();
        const std::chrono::duration<double, std::milli> delay = sent - changed;
        EXPECT_GE(delay, kDelay) << std::hex << version.Packed;
    }
}

TEST(HardwareThread, StoresAQuarterOfTheTimeOfASend) {
    Rig rig(V(1, 1, 22, 1));
    rig.Module.OnSend = [] {
        platform::SleepMs(40);
        return 0u;
    };
    rig.Queue(0, {1});
    const auto start = std::chrono::steady_clock::now();
    rig.Flush();
    const std::chrono::duration<double> whole = std::chrono::steady_clock::now() - start;
    // The send sleeps for 40 ms, so about 0.01 is stored. Had the whole time been stored, four
    // times that would be 0.16, well above the flush of some 0.06 plus the slack.
    EXPECT_GT(rig.SendSeconds * 4, 0.02);
    EXPECT_LT(rig.SendSeconds * 4, whole.count() + 0.02);
}

TEST(HardwareThread, NoWakeUpIsLostAndTheLastValuesWinInAStorm) {
    for (const auto version : {V(1, 1, 16, 0), V(1, 1, 19, 5), V(1, 1, 22, 1)}) {
        Rig rig(version);
        rig.StartThread(0);
        Values queued;
        for (uint32_t round = 0; round < 2000; ++round) {
            // Each of three ids gets ever larger values, so a stale one can't pass for the last:
            // the run ends with 1998, 1999 and 1997 for ids 0, 1 and 2.
            rig.Queue(round % 3, queued[round % 3] = {round});
            // On 1.1.16.0 this one has no address, so the table is rebuilt under the thread's feet.
            if (round % 50 == 0 && version == kFallbackModuleVersion) rig.Queue(ParamId_SoftUnmuteRamp, {0});
            // Waiting now and then lets the thread go idle, so that the next change has to wake
            // it. A lost wake-up would show as a wait that times out.
            if (round % 7 == 0) {
                ASSERT_TRUE(HiFi2_Board_WaitUntilIdle(rig, 60));
            }
        }
        rig.Free();
        EXPECT_EQ(Unpack(rig.Module.Transfers(), rig.MaxSize), queued);
    }
}

TEST(ThreadParam, TakesTheDeviceGuidsFromTheEndpointIds) {
    constexpr platform::Guid kGuid{0x11223344, 0x5566, 0x7788, {0x99, 0xAA, 0, 0, 0, 0, 0xBB, 0xCC}};
    // The GUID may stand alone or follow a first group in braces and a dot, in either case of
    // letters, and a byte that is not UTF-8 earlier in the line does no harm. An id that is no
    // GUID, or that has nothing after the dot, gives an empty one, as does a null command line.
    const struct {
        const char* CommandLine;
        platform::Guid In, Out;
    } cases[] = {
        {"oepid:{0.0.0.00000000}.{11223344-5566-7788-99aa-00000000bbcc} x", {}, kGuid},
        {"\xFF iepid:{11223344-5566-7788-99AA-00000000BBCC} oepid:speakers", kGuid, {}},
        {"oepid:{11223344-5566-7788-99AA-00000000BBCC}.", {}, {}},
        {nullptr, {}, {}},
    };
    TestBoard board;
    for (const auto& c : cases) {
        const HiFi2HardwareThreadProcParam param(board.Platform, c.CommandLine, nullptr, nullptr, 0, false,
                                                 board, 0, 0);
        EXPECT_EQ(param.InDeviceID, c.In);
        EXPECT_EQ(param.OutDeviceID, c.Out);
    }
}

}  // namespace
}  // namespace qxdsp
