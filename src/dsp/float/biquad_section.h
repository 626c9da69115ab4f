// A second-order section in floating point, in direct form I. The effects run FixedBiquad instead.
#pragma once

#include <cstdint>

#include "dsp/biquad_coeffs.h"

namespace qxdsp {

class BiquadSection {
public:
    // Neither touches the history. The gain goes into the feed-forward coefficients.
    void SetCoefficients(double b0, double b1, double b2, double a1, double a2, double gain);
    void SetIdentity() { Coeffs = kIdentityCoeffs; }

    void Reset();

    // Feeds back the output as rounded to single precision.
    float ProcessSample(float x);

    // Works in double precision, with denormals flushed to zero. `out` may be `in`.
    void ProcessBlock(const float* in, float* out, int32_t n);

private:
    void Advance(float x, double y);

    BiquadCoeffs Coeffs = kIdentityCoeffs;
    float X1 = 0, X2 = 0;
    double Y1 = 0, Y2 = 0;
};

}  // namespace qxdsp
