#include "platform/sync.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>

namespace qxdsp::platform {
namespace {

std::recursive_mutex* AsMutex(std::byte* native) {
    return std::launder(reinterpret_cast<std::recursive_mutex*>(native));
}

// All events share one monitor, which is what lets a thread wait for two of them.
struct Monitor {
    std::mutex Mutex;
    std::condition_variable Changed;
};

// Never destroyed: that would block the end of a process in which some thread still waits.
Monitor& EventMonitor() {
    alignas(Monitor) static std::byte storage[sizeof(Monitor)];
    static Monitor& monitor = *new (storage) Monitor;
    return monitor;
}

}  // namespace

CriticalSection::CriticalSection() {
    static_assert(sizeof(std::recursive_mutex) <= sizeof Native);
    new (Native) std::recursive_mutex;
}

CriticalSection::~CriticalSection() { std::destroy_at(AsMutex(Native)); }
void CriticalSection::lock() { AsMutex(Native)->lock(); }
void CriticalSection::unlock() { AsMutex(Native)->unlock(); }

Event::Event(bool signalled) : Native(signalled) {}
Event::~Event() = default;

bool Event::Exists() const { return true; }

void Event::Set() {
    const std::lock_guard lock(EventMonitor().Mutex);
    Native = true;
    EventMonitor().Changed.notify_all();
}

void Event::Reset() {
    const std::lock_guard lock(EventMonitor().Mutex);
    Native = false;
}

bool Event::Wait(uint32_t milliseconds) const {
    std::unique_lock lock(EventMonitor().Mutex);
    return EventMonitor().Changed.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                           [&] { return Native != 0; });
}

Event::Woken Event::WaitForEither(const Event& first, const Event& second) {
    std::unique_lock lock(EventMonitor().Mutex);
    EventMonitor().Changed.wait(lock, [&] { return first.Native || second.Native; });
    return first.Native ? Woken::ByFirst : Woken::BySecond;
}

}  // namespace qxdsp::platform
