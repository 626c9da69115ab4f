// The responses of designed filters, computed straight from their coefficients.
#pragma once

#include <cmath>
#include <complex>
#include <numbers>
#include <span>

#include "dsp/biquad_coeffs.h"

namespace qxdsp {

// A magnitude of 0 gives minus infinity, so callers that need a finite figure must apply a floor.
inline double ToDb(double magnitude) { return 20 * std::log10(magnitude); }

// Evaluates the taps as a polynomial in z^-1 on the unit circle; an empty span gives 0.
inline std::complex<double> FirResponse(std::span<const float> taps, double frequency, double sampleRate) {
    const double w = 2 * std::numbers::pi * frequency / sampleRate;
    std::complex<double> sum;
    for (size_t k = 0; k < taps.size(); ++k)
        sum += double{taps[k]} * std::polar(1.0, -w * static_cast<double>(k));
    return sum;
}

inline std::complex<double> Response(const BiquadCoeffs& c, double frequency, double sampleRate) {
    const float zeros[] = {c.B0, c.B1, c.B2};
    // The leading 1 is the normalised a0, so A1 and A2 carry the signs of the denominator 1 + A1
    // z^-1 + A2 z^-2.
    const float poles[] = {1, c.A1, c.A2};
    return FirResponse(zeros, frequency, sampleRate) / FirResponse(poles, frequency, sampleRate);
}

inline double GainDb(std::span<const BiquadCoeffs> cascade, double frequency, double sampleRate) {
    // Adding decibels multiplies the magnitudes of the sections, and an empty cascade has 0 dB.
    double db = 0;
    for (const BiquadCoeffs& section : cascade)
        db += ToDb(std::abs(Response(section, frequency, sampleRate)));
    return db;
}

}  // namespace qxdsp
