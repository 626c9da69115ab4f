// The lock and the events that the control side shares with the parameterization thread.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qxdsp::platform {

// A lock that its holder may take again. Use it through std::lock_guard.
class CriticalSection {
public:
    CriticalSection();
    ~CriticalSection();
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;

    void lock();
    void unlock();

private:
    // Room for the system's own lock record.
    alignas(void*) std::byte Native[40];
};

// A manual-reset event: once set, it lets every wait through until it is reset.
class Event {
public:
    enum class Woken { ByFirst, BySecond, ByFailure };

    explicit Event(bool signalled = false);
    ~Event();
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // False when the system could not create the event. It then ignores Set and Reset, and waits fail.
    bool Exists() const;

    void Set();
    void Reset();

    // True when the event is set, or becomes so within the time.
    bool Wait(uint32_t milliseconds) const;

    // Waits without a time limit. When both events are set, the first one is reported.
    static Woken WaitForEither(const Event& first, const Event& second);

private:
    // The system's handle or, where the system has no events, the state itself.
    intptr_t Native;
};

}  // namespace qxdsp::platform
