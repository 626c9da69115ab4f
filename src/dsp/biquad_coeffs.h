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

}  // namespace qxdsp
