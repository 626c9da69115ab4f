// The constants of HarmonicGenerator's curve.
#pragma once

#include <cstdint>

namespace qxdsp::harmonic_curve {

// Factors in units of 2^-24, terms in Q1.23.
inline constexpr int32_t kDrive = 11743212;      // 0.7
inline constexpr int32_t kKneeSlope = 11984582;  // 0.7143
inline constexpr int32_t kKneeBase = 0x199999;   // 0.2
inline constexpr int32_t kGuessSlope = 7895160;  // 8 / 17
inline constexpr int32_t kGuessBase = 0x2D2D2D;  // 6 / 17
inline constexpr int32_t kOneEighth = 0x100000;
inline constexpr int kNewtonSteps = 3;

}  // namespace qxdsp::harmonic_curve
