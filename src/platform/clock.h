// The system's clocks. Reading one neither blocks nor allocates, so the audio thread may.
#pragma once

#include <cstdint>

namespace qxdsp::platform {

// A steady count that advances by PerformanceFrequency() every second.
int64_t PerformanceCounter();
int64_t PerformanceFrequency();

// Milliseconds, modulo 2^32: only the difference of two readings has a meaning.
uint32_t TickCount();

void SleepMs(uint32_t milliseconds);

}  // namespace qxdsp::platform
