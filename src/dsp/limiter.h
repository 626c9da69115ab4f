// A look-ahead peak limiter: the gain is computed from the input and applied to a delayed copy of it.
#pragma once

#include <array>
#include <span>

#include "dsp/bank.h"
#include "dsp/compressor.h"

namespace qxdsp {

inline constexpr int32_t kLimiterMaxDelay = 960;

int32_t LimiterDelaySamples(float ms, uint32_t sampleRate);

struct LimiterParams {
    int32_t Delay() const { return std::clamp(DelaySize.Load(), 0, kLimiterMaxDelay); }

    // As a compressor's, except that Target is minus an eighth of the threshold, and Attack and Release
    // are negative Q1.23 steps.
    PeakCompressorParams Dynamics;
    Setting<int32_t> DelaySize;  // samples
};
static_assert(sizeof(LimiterParams) == 52);

// One channel. The gain moves in proportion to the distance from the threshold:
//   excess = gain x env - threshold,  gain += excess x (Attack or Release)
struct FixedLookAheadLimiter {
    // Attaches the parameters and sets them to hold the gain at unity.
    void Init(LimiterParams& params);
    void Reset();
    float CurrentGain() const { return GainFromQ21(Gain.Low); }

    // Any of the three planes may be the same.
    void Process(const Q23Word* detector, const Q23Word* in, Q23Word* out, int32_t n);

    // Steps the gain by factors, as a compressor does. This is what older DSP modules run.
    void ProcessByFactors(const Q23Word* detector, const Q23Word* in, Q23Word* out, int32_t n);

    const LimiterParams* Params;
    PackedPair Env;   // Q1.23
    SharedPair Gain;  // Q3.21; the control side reads it back
    int32_t WriteIndex;
    std::array<Q23Word, kLimiterMaxDelay> Ring;
    Reserved<34588> Unused;
};
static_assert(sizeof(FixedLookAheadLimiter) == 38456);

struct LimiterStep {
    FixedLookAheadLimiter* Limiter;
    Q23Word* Signal;  // limited in place
};

// No two steps may share a signal.
void RunSteps(std::span<const LimiterStep> steps, int32_t frames);

using LimiterBank = Bank<LimiterStep, kChannels>;

}  // namespace qxdsp
