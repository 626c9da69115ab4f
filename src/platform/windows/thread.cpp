#include "platform/thread.h"

#include <windows.h>

#include <bit>
#include <utility>

namespace qxdsp::platform {
namespace {

constexpr DWORD kTerminatedExitCode = 0xFFFFFFFF;

HANDLE AsHandle(uintptr_t native) { return std::bit_cast<HANDLE>(native); }

}  // namespace

bool Thread::Start(Routine routine, void* argument) {
    Entry = routine;
    Argument = argument;
    const auto run = [](void* self) -> DWORD {
        const auto& thread = *static_cast<const Thread*>(self);
        return thread.Entry(thread.Argument);
    };
    Native = reinterpret_cast<uintptr_t>(CreateThread(nullptr, 0, run, this, 0, nullptr));
    return Exists();
}

bool Thread::Join() {
    if (WaitForSingleObject(AsHandle(Native), INFINITE) != WAIT_OBJECT_0) return false;
    CloseHandle(AsHandle(std::exchange(Native, 0)));
    return true;
}

void Thread::Terminate() {
    TerminateThread(AsHandle(Native), kTerminatedExitCode);
    CloseHandle(AsHandle(std::exchange(Native, 0)));
}

uint32_t CurrentThreadId() { return GetCurrentThreadId(); }

}  // namespace qxdsp::platform
