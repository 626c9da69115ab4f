#include "platform/thread.h"

#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace qxdsp::platform {

bool Thread::Start(Routine routine, void* argument) {
    Entry = routine;
    Argument = argument;
    const auto run = [](void* self) -> void* {
        const auto& thread = *static_cast<const Thread*>(self);
        thread.Entry(thread.Argument);
        return nullptr;
    };
    pthread_t thread;
    if (pthread_create(&thread, nullptr, run, this) == 0) Native = thread;
    return Exists();
}

bool Thread::Join() {
    if (const int error = pthread_join(Native, nullptr)) {
        errno = error;
        return false;
    }
    Native = 0;
    return true;
}

void Thread::Terminate() {
    pthread_cancel(Native);
    pthread_detach(std::exchange(Native, 0));
}

uint32_t CurrentThreadId() { return static_cast<uint32_t>(gettid()); }

}  // namespace qxdsp::platform
