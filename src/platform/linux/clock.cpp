#include "platform/clock.h"

#include <chrono>
#include <thread>

namespace qxdsp::platform {

using Clock = std::chrono::steady_clock;

int64_t PerformanceCounter() { return Clock::now().time_since_epoch().count(); }

int64_t PerformanceFrequency() { return Clock::duration(std::chrono::seconds(1)).count(); }

uint32_t TickCount() {
    return static_cast<uint32_t>(Clock::now().time_since_epoch() / std::chrono::milliseconds(1));
}

void SleepMs(uint32_t milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

}  // namespace qxdsp::platform
