// Floating-point operations whose result would otherwise depend on the C runtime, or be undefined.
#pragma once

#include <cmath>

namespace qxdsp {

// The runtimes' powf differ in the last bit. Rounding the double result gives the same, correctly rounded,
// value on every target.
inline float PowF32(float base, float exponent) {
    return static_cast<float>(std::pow(static_cast<double>(base), static_cast<double>(exponent)));
}

// Truncates toward zero and saturates to [lowest, highest]. Not-a-number gives `lowest`.
template <class Integer>
constexpr Integer TruncateWithin(double x, Integer lowest, Integer highest) {
    if (x >= static_cast<double>(highest)) return highest;
    return x > static_cast<double>(lowest) ? static_cast<Integer>(x) : lowest;
}

}  // namespace qxdsp
