// What the FIR designers and the spectrum analyser both do before and after an FFT.
#pragma once

#include <cmath>
#include <cstddef>
#include <numbers>
#include <span>

#include "util/portable_math.h"

namespace qxdsp {

// The periodic form: its peak is at length / 2.
inline double HammingWindow(size_t index, size_t length) {
    const double angle = 2 * std::numbers::pi * static_cast<double>(index) / static_cast<double>(length);
    return 0.54 - 0.46 * CosF64(angle);
}

// Where a frequency lies among the bins; beyond them, on the last.
inline float BinPosition(std::span<const float> bins, float binsPerHz, float frequency) {
    return std::fmin(binsPerHz * frequency, static_cast<float>(bins.size() - 1));
}

// Linear interpolation at a position from 0 to that of the last bin.
inline float InterpolateBins(std::span<const float> bins, float position) {
    const float below = std::floor(position);
    const auto index = static_cast<size_t>(below);
    if (position == below) return bins[index];
    return (below + 1 - position) * bins[index] + (position - below) * bins[index + 1];
}

}  // namespace qxdsp
