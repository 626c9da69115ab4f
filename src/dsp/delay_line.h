// A delay on a ring of samples that lives in an effect's record.
#pragma once

#include <span>

#include "dsp/fixed_point.h"

namespace qxdsp {

// Reads at Position and writes *Delay samples ahead of it. Delays from 0 to the ring's length work.
struct DelayLine {
    void Init(Setting<int32_t>& delay, std::span<Q23Word> ring);
    void SetDelayMs(float ms, int32_t sampleRate);
    void Clear();

    // The second plane may be `in`. Gains are gain words.
    void Process(const Q23Word* in, Q23Word* out, int32_t n);
    void ProcessGain(const Q23Word* in, Q23Word* out, int32_t n, Q23Word gain);
    void ProcessAdd(const Q23Word* in, Q23Word* sum, int32_t n, Q23Word gain);  // at most one block

    // The ring as a line with several outputs: Record writes at Position and moves it on, and each Replay
    // gives the same n samples `delay` later. n + delay must not exceed the length.
    void Record(const Q23Word* in, int32_t n);
    void Replay(int32_t delay, Q23Word* out, int32_t n) const;

    Setting<int32_t>* Delay;  // samples; several lines may share it
    int32_t Position;
    Q23Word* Buffer;
    int32_t Length;
};
static_assert(sizeof(DelayLine) == 32);

}  // namespace qxdsp
