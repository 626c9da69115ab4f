/*
 * Divides each driven sample by a knee that grows with its magnitude, using multiplications alone.
 * The public function forwards through the kernel table to an implementation such as the plain one
 * here, which keeps nothing between samples.
 */
#include "dsp/harmonic_generator.h"

#include <cstdlib>

#include "dsp/harmonic_curve.h"
#include "dsp/plain_kernels.h"

namespace qxdsp {
namespace {

using namespace harmonic_curve;

// 1 / (8 x divisor). The DSP has no divider, so this refines a linear guess.
int32_t EighthOfReciprocal(int32_t divisor) {
    int32_t guess = RoundQ48(ToQ48(kGuessBase) - Product(divisor, kGuessSlope));
    for (int step = 0; step < kNewtonSteps; ++step) {
        const int32_t error = RoundQ48(8 * (ToQ48(kOneEighth) - 2 * Product(guess, divisor)));
        // Multiplying by about 1 + error squares the relative error. For a divisor of 0.2 the
        // guess goes from 0.2588 to 0.4105, 0.5514 and 0.6163, towards 0.625.
        guess = MulQ23(guess, error + kMax24);
    }
    return guess;
}

}  // namespace

void HarmonicGenerator(Q23Word* samples, int32_t n, int32_t shift) {
    AssertKernelFrames(n);
    Kernels().HarmonicGenerator(samples, n, shift);
}

void plain::HarmonicGenerator(Q23Word* samples, int32_t n, int32_t shift) {
    for (int32_t i = 0; i < n; ++i) {
        const int32_t driven = RoundQ48(ShiftLeft(Product(ValueOf(samples[i]), kDrive), shift));
        const int32_t knee = RoundQ48(Product(std::abs(driven), kKneeSlope) + ToQ48(kKneeBase));
        // Of the factor 16, 8 undoes the eighth in the reciprocal and 2 aligns the Q1.23 product
        // for rounding.
        samples[i] = WordOf(RoundQ48(ShiftLeft(16 * Product(driven, EighthOfReciprocal(knee)), -shift)));
    }
}

}  // namespace qxdsp
