#include "dsp/harmonic_generator.h"

#include <cstdlib>

namespace qxdsp {
namespace {

// Factors in units of 2^-24, terms in Q1.23.
constexpr int32_t kDrive = 11743212;      // 0.7
constexpr int32_t kKneeSlope = 11984582;  // 0.7143
constexpr int32_t kKneeBase = 0x199999;   // 0.2
constexpr int32_t kGuessSlope = 7895160;  // 8 / 17
constexpr int32_t kGuessBase = 0x2D2D2D;  // 6 / 17
constexpr int32_t kOneEighth = 0x100000;
constexpr int kNewtonSteps = 3;

// 1 / (8 x divisor). The DSP has no divider, so this refines a linear guess.
int32_t EighthOfReciprocal(int32_t divisor) {
    int32_t guess = RoundQ48(ToQ48(kGuessBase) - Product(divisor, kGuessSlope));
    for (int step = 0; step < kNewtonSteps; ++step) {
        const int32_t error = RoundQ48(8 * (ToQ48(kOneEighth) - 2 * Product(guess, divisor)));
        guess = MulQ23(guess, error + kMax24);
    }
    return guess;
}

}  // namespace

void HarmonicGenerator(Q23Word* samples, int32_t n, int32_t shift) {
    for (int32_t i = 0; i < n; ++i) {
        const int32_t driven = RoundQ48(ShiftLeft(Product(ValueOf(samples[i]), kDrive), shift));
        const int32_t knee = RoundQ48(Product(std::abs(driven), kKneeSlope) + ToQ48(kKneeBase));
        samples[i] = WordOf(RoundQ48(ShiftLeft(16 * Product(driven, EighthOfReciprocal(knee)), -shift)));
    }
}

}  // namespace qxdsp
