/*
 * Smooths the squares of the input into a running mean and writes its square root as the level.
 * The steps arrive through the kernel table, and each keeps its mean between blocks in its own
 * MeanSquare.
 */
#include "dsp/rms_detector.h"

#include "dsp/plain_kernels.h"

namespace qxdsp {
namespace {

// Finds the root one bit at a time from the top, leaving in remainder what the root's square does
// not cover.
uint32_t RoundedRoot(uint32_t remainder) {
    uint32_t root = 0;
    for (uint32_t bit = 1u << 30; bit != 0; bit >>= 2) {
        const uint32_t trial = root + bit;
        root >>= 1;
        if (remainder >= trial) {
            remainder -= trial;
            root += bit;
        }
    }
    // A remainder above the root means the fraction is over one half: 6 leaves 2 and gives 2,
    // while 7 leaves 3 and gives 3.
    return remainder > root ? root + 1 : root;
}

void DetectRms(const RmsStep& step, int32_t frames) {
    const int32_t smoothing = step.Smoothing;
    int32_t meanSquare = step.MeanSquare->Low;
    for (int32_t i = 0; i < frames; ++i) {
        const int32_t square = MulQ23(ValueOf(step.In[i]), ValueOf(step.In[i]));
        meanSquare = MulQ23(meanSquare - square, smoothing) + square;
        // The halved word has 30 fraction bits, so its root has 15, and the shift by 16 makes that
        // a sample word. A mean of 0.25 is 2^28 here, with root 2^14 and level 2^30, or 0.5.
        step.Level[i] =
            static_cast<Q23Word>(RoundedRoot(static_cast<uint32_t>(WordOf(meanSquare)) >> 1) << 16);
    }
    *step.MeanSquare = PackedPair::Of(meanSquare);
}

}  // namespace

void RunSteps(std::span<const RmsStep> steps, int32_t frames) {
    AssertKernelFrames(frames);
    Kernels().RunRmsDetectors(steps, frames);
}

void plain::RunRmsDetectors(std::span<const RmsStep> steps, int32_t frames) {
    for (const RmsStep& step : steps) DetectRms(step, frames);
}

}  // namespace qxdsp
