/*
 * Exercises the platform layer against the running system: events, threads with a lock, clocks,
 * library loading and the processor's vendor. The thread test combines the most, as an event
 * releases a second thread that then competes with the main one for a lock.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <string_view>

#include "platform/clock.h"
#include "platform/library.h"
#include "platform/machine.h"
#include "platform/sync.h"
#include "platform/thread.h"

namespace qxdsp::platform {
namespace {

TEST(Event, StaysSetUntilItIsResetAndTheFirstOfAPairWins) {
    Event first, second(true);
    EXPECT_FALSE(first.Wait(1));
    EXPECT_EQ(Event::WaitForEither(first, second), Event::Woken::BySecond);
    // The successful wait before this did not use up the signal; it takes Reset to clear an event.
    EXPECT_TRUE(second.Wait(0));
    first.Set();
    EXPECT_EQ(Event::WaitForEither(first, second), Event::Woken::ByFirst);
    first.Reset();
    EXPECT_FALSE(first.Wait(0));
}

TEST(Thread, IsWokenByAnEventAndKeptOutByALock) {
    constexpr int kRounds = 20000;
    struct Shared {
        void Count() {
            for (int i = 0; i < kRounds; ++i) {
                const std::lock_guard outer(Lock);
                // Taken a second time by the same thread, so a lock that is not recursive would
                // hang here.
                const std::lock_guard inner(Lock);
                ++Total;
            }
        }
        Event Never, Go;
        CriticalSection Lock;
        int Total = 0;
        uint32_t Id = 0;
    } shared;

    const auto routine = [](void* argument) -> uint32_t {
        auto& s = *static_cast<Shared*>(argument);
        s.Id = CurrentThreadId();
        // Never stays unset, so the thread counts only when Go woke it. Otherwise the total would
        // stop at 20000 instead of 40000.
        if (Event::WaitForEither(s.Never, s.Go) == Event::Woken::BySecond) s.Count();
        return 0;
    };
    Thread thread;
    ASSERT_TRUE(thread.Start(routine, &shared));
    shared.Go.Set();
    shared.Count();
    ASSERT_TRUE(thread.Join());
    EXPECT_FALSE(thread.Exists());
    EXPECT_EQ(shared.Total, 2 * kRounds);
    EXPECT_NE(shared.Id, CurrentThreadId());
}

TEST(Clock, BothClocksCountInTheirUnits) {
    const uint32_t tick = TickCount();
    const int64_t count = PerformanceCounter();
    SleepMs(50);
    const int64_t countedMs = (PerformanceCounter() - count) * 1000 / PerformanceFrequency();
    // The tick difference is taken in 32 bits, so it stays right when the counter wraps. The wide
    // limits allow for coarse ticks and a busy machine, yet a unit wrong by a factor of 1000 would
    // give 0 or 50000.
    for (const int64_t elapsedMs : {countedMs, int64_t{TickCount() - tick}}) {
        EXPECT_GE(elapsedMs, 25);
        EXPECT_LT(elapsedMs, 25000);
    }
}

TEST(Library, AMissingOneIsEmptyAndLeavesAnErrorCode) {
    const Library library("no_such_library.dll");
    EXPECT_NE(LastError(), 0u);
    EXPECT_FALSE(library);
    // The process itself has a malloc, so a lookup through an empty handle must not fall back to
    // searching the program.
    EXPECT_EQ(library.Find<void()>("malloc"), nullptr);
}

TEST(Machine, NamesTheVendorThatTheCompilerSees) {
    const VendorText text = ProcessorVendor();
    const std::string_view vendor = text.data();
    EXPECT_EQ(vendor == "GenuineIntel", __builtin_cpu_is("intel") != 0);
    EXPECT_EQ(vendor == "AuthenticAMD", __builtin_cpu_is("amd") != 0);
}

}  // namespace
}  // namespace qxdsp::platform
