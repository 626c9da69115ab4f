#include "platform/sync.h"

#include <windows.h>

#include <algorithm>
#include <bit>
#include <new>

namespace qxdsp::platform {
namespace {

CRITICAL_SECTION* AsSection(std::byte* native) {
    return std::launder(reinterpret_cast<CRITICAL_SECTION*>(native));
}

HANDLE AsHandle(intptr_t native) { return std::bit_cast<HANDLE>(native); }

}  // namespace

CriticalSection::CriticalSection() {
    static_assert(sizeof(CRITICAL_SECTION) <= sizeof Native);
    InitializeCriticalSection(new (Native) CRITICAL_SECTION);
}

CriticalSection::~CriticalSection() { DeleteCriticalSection(AsSection(Native)); }
void CriticalSection::lock() { EnterCriticalSection(AsSection(Native)); }
void CriticalSection::unlock() { LeaveCriticalSection(AsSection(Native)); }

Event::Event(bool signalled)
    : Native(reinterpret_cast<intptr_t>(CreateEventW(nullptr, /*bManualReset=*/TRUE, signalled, nullptr))) {}

Event::~Event() {
    if (Exists()) CloseHandle(AsHandle(Native));
}

bool Event::Exists() const { return Native != 0; }
void Event::Set() { SetEvent(AsHandle(Native)); }
void Event::Reset() { ResetEvent(AsHandle(Native)); }

bool Event::Wait(uint32_t milliseconds) const {
    constexpr DWORD kLongestFiniteWait = INFINITE - 1;
    return WaitForSingleObject(AsHandle(Native), std::min<DWORD>(milliseconds, kLongestFiniteWait)) ==
           WAIT_OBJECT_0;
}

Event::Woken Event::WaitForEither(const Event& first, const Event& second) {
    const HANDLE pair[] = {AsHandle(first.Native), AsHandle(second.Native)};
    switch (WaitForMultipleObjects(2, pair, /*bWaitAll=*/FALSE, INFINITE)) {
    case WAIT_OBJECT_0: return Woken::ByFirst;
    case WAIT_OBJECT_0 + 1: return Woken::BySecond;
    default: return Woken::ByFailure;
    }
}

}  // namespace qxdsp::platform
