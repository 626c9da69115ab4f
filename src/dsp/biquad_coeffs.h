#pragma once

namespace qxdsp {

// A second-order section, normalised to a0 = 1:
//   y[n] = B0 x[n] + B1 x[n-1] + B2 x[n-2] - A1 y[n-1] - A2 y[n-2]
struct BiquadCoeffs {
    float B0, B1, B2, A1, A2;

    bool operator==(const BiquadCoeffs&) const = default;
};

inline constexpr BiquadCoeffs kIdentityCoeffs{1, 0, 0, 0, 0};
inline constexpr BiquadCoeffs kZeroCoeffs{0, 0, 0, 0, 0};

// The same section before its rounding to single precision.
struct ExactCoeffs {
    double B0, B1, B2, A1, A2;
};

// What the conversion into words needs of a design: its coefficients, the section they round, and the flat
// section that stands in for it where the words would not run it. A not-a-number exact section has nothing
// to be compared with.
struct BiquadDesign {
    BiquadCoeffs Coeffs;
    ExactCoeffs Exact;
    BiquadCoeffs StandIn;
};

}  // namespace qxdsp
