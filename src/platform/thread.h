// A thread of the operating system.
#pragma once

#include <cstdint>

namespace qxdsp::platform {

class Thread {
public:
    // Returns the thread's exit code.
    using Routine = uint32_t (*)(void* argument);

    Thread() = default;
    ~Thread() {
        if (Exists()) Join();
    }
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // False when the system could not create the thread.
    bool Start(Routine routine, void* argument);

    // True from a successful Start to a successful Join or to Terminate.
    bool Exists() const { return Native != 0; }

    // Waits, without a time limit, until the routine has returned. False when the wait itself failed.
    bool Join();

    // The last resort after a failed Join: stops the thread wherever it is.
    void Terminate();

private:
    uintptr_t Native = 0;
    Routine Entry = nullptr;
    void* Argument = nullptr;
};

uint32_t CurrentThreadId();

}  // namespace qxdsp::platform
