// Radix-2 complex FFTs, for the control side. Lengths are powers of two.
#pragma once

#include <complex>
#include <span>

namespace qxdsp {

enum class FftDirection {
    Forward,  // kernel e^(-i), divided by the length
    Inverse,  // kernel e^(+i), unscaled
};

// `re` and `im` have the same length.
void FftInPlace(FftDirection direction, std::span<double> re, std::span<double> im);

// The inverse kernel in single precision, twiddle factors included.
void InverseFftInPlace(std::span<std::complex<float>> data);

}  // namespace qxdsp
