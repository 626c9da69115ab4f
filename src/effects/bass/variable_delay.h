#pragma once

#include <array>

#include "dsp/fixed_point.h"

namespace qxdsp {

// A ring that is read at another speed than it is written. That shifts the pitch, with a jump each time
// the writer laps the reader.
struct VariableDelay {
    static constexpr uint32_t kMaxLength = 3200;
    static constexpr int kFractionBits = 19;
    static constexpr uint32_t kFullSpeed = (1u << kFractionBits) - 1;

    void Init() { SetLength(kMaxLength); }

    // A fifteenth of a second, as far as the ring reaches.
    void SetSampleRate(int32_t rate);
    void Clear() { Buffer.fill(0); }

    // In place. `step` is the reading speed, up to kFullSpeed.
    void Process(Q23Word* samples, int32_t n, uint32_t step);

    uint32_t Length;
    uint32_t WriteIndex;
    uint32_t ReadLimit;  // where ReadPos wraps
    uint32_t ReadPos;    // with kFractionBits
    std::array<Q23Word, kMaxLength> Buffer;

private:
    void SetLength(uint32_t length);
};
static_assert(sizeof(VariableDelay) == 12816);

}  // namespace qxdsp
