// The level detector of the RMS compressors:
//   meanSquare = x^2 + (meanSquare - x^2) x smoothing,  level = sqrt(meanSquare)
// The root has 15 bits, rounded to nearest. Full scale itself wraps to -1, which has the same magnitude.
#pragma once

#include <span>

#include "dsp/bank.h"
#include "dsp/stereo_block.h"

namespace qxdsp {

struct RmsStep {
    PackedPair* MeanSquare;  // Q1.23, not negative
    int32_t Smoothing;       // Q1.23, not negative
    const Q23Word* In;
    Q23Word* Level;
};

// No two steps may share a level plane, and a level plane is no step's input.
void RunSteps(std::span<const RmsStep> steps, int32_t frames);

using RmsBank = Bank<RmsStep, kChannels>;

}  // namespace qxdsp
