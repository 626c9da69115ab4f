// The fixed-point FIR filter of the speaker correction.
#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "dsp/fixed_point.h"

namespace qxdsp {

inline constexpr int32_t kFirMaxTaps = 512;

// The DSP's records leave room for longer filters than it runs.
inline constexpr int32_t kFirTapRoom = 4096;

// From this shift on, every sum but 0 saturates.
inline constexpr int32_t kFirSaturatingShift = 47;

struct FirTaps {
    Setting<Q23Word>* FixedTaps;  // kFirMaxTaps words, in stored order
    Setting<int32_t> Count;
    Setting<int32_t> Shift;  // how often the taps were halved to fit their words
    std::array<float, kFirTapRoom> FloatTaps;
};
static_assert(sizeof(FirTaps) == 16400 && offsetof(FirTaps, Count) == 8 && offsetof(FirTaps, Shift) == 12);

// y[n] = 2^Shift x sum of tap[k] x[n - k], rounded once and saturated.
// The DSP fetches taps in pairs with the later one first, and four per step: tap[k] is FixedTaps[k ^ 1],
// and taps beyond a multiple of four take no part. With fewer than four the output is not written.
struct FirFilter {
    // Sets stored tap 0 to full scale and the others to 0, which by the pair order delays by one sample.
    void Init(FirTaps& block, Setting<Q23Word>* fixedTaps, int32_t count, Q23Word* history);
    void Clear();

    // `out` may be `in`. `scratch` holds kFirMaxTaps - 1 + frames words.
    void Process(const Q23Word* in, Q23Word* out, int32_t frames, Q23Word* scratch);

    // Rounds the first `count` taps and exchanges each pair.
    static void SetTaps(std::span<const float, kFirMaxTaps> taps, int32_t count, FirTaps& block);

    // Truncates them and keeps their order, as modules up to 1.1.19.5 expect.
    static void SetTapsLegacy(std::span<const float, kFirMaxTaps> taps, int32_t count, FirTaps& block);

    const FirTaps* Taps;
    Q23Word* History;  // the last Count - 1 inputs, oldest first
    Reserved<16384> Unused;
};
static_assert(sizeof(FirFilter) == 16400);

}  // namespace qxdsp
