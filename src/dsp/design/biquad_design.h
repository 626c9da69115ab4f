// Closed-form designs of one second-order section. Frequencies and sample rates are in Hz.
#pragma once

#include <cstdint>

#include "dsp/biquad_coeffs.h"

namespace qxdsp {

// Every type other than kSecondOrderAllPass is of the first order.
inline constexpr int32_t kFirstOrderAllPass = 1;
inline constexpr int32_t kSecondOrderAllPass = 2;

// Whether the coefficients are finite and no pole lies outside the unit circle. One on the circle passes.
bool IsRealisable(const BiquadCoeffs& coeffs);

// A design whose rounded coefficients are not realisable gives the identity set.
BiquadCoeffs BiquadDesignHighPass(double frequency, double q, double sampleRate);
BiquadCoeffs BiquadDesignLowPass(double frequency, double q, double sampleRate);
// 0 dB at the centre, whatever the Q.
BiquadCoeffs BiquadDesignBandPass(double frequency, double q, double sampleRate);
BiquadCoeffs BiquadDesignAllPass(double frequency, double q, double sampleRate, int32_t type);
BiquadCoeffs BiquadDesignPeak(double frequency, double q, double gainDb, double sampleRate);
BiquadCoeffs BiquadDesignHighShelf(double frequency, double slope, double gainDb, double sampleRate);
// The shelf's midpoint lies at twice `frequency`. Tunings rely on that.
BiquadCoeffs BiquadDesignLowShelf(double frequency, double q, double gainDb, double sampleRate);

// The same designs as the effects set them. A disabled filter is the identity set. So is one whose frequency
// is not below half the sample rate, except that a high-pass or band-pass is then the zero set.
BiquadCoeffs BiquadSetHighPass(double frequency, double q, double sampleRate, bool enable);
BiquadCoeffs BiquadSetLowPass(double frequency, double q, double sampleRate, bool enable);
BiquadCoeffs BiquadSetBandPass(double frequency, double q, double sampleRate, bool enable);
BiquadCoeffs BiquadSetAllPass(double frequency, double q, double sampleRate, bool enable, int32_t type);
BiquadCoeffs BiquadSetPeak(double frequency, double q, double gainDb, double sampleRate, bool enable);
BiquadCoeffs BiquadSetHighShelf(double frequency, double slope, double gainDb, double sampleRate,
                                bool enable);
BiquadCoeffs BiquadSetLowShelf(double frequency, double q, double gainDb, double sampleRate, bool enable);

using PassDesign = BiquadCoeffs(double frequency, double q, double sampleRate, bool enable);
using BellDesign = BiquadCoeffs(double frequency, double q, double gainDb, double sampleRate, bool enable);

// What stands in for a design whose 24-bit words would run away or miss it: what the design leaves of the
// audio band when its corner lies far below it, as a flat section. A high-pass, a peak, a low shelf and an
// all-pass pass the band unchanged, a high shelf is its gain, and a low-pass or a band-pass passes nothing.
inline constexpr BiquadCoeffs kPassingStandIn = kIdentityCoeffs;
inline constexpr BiquadCoeffs kStoppingStandIn = kZeroCoeffs;

// The guarded designs of BiquadSetHighPass, BiquadSetLowPass and BiquadSetBandPass, and of BiquadSetPeak,
// BiquadSetHighShelf and BiquadSetLowShelf, with what their words are checked by.
BiquadDesign Designed(PassDesign* design, double frequency, double q, double sampleRate, bool enable);
BiquadDesign Designed(BellDesign* design, double frequency, double q, double gainDb, double sampleRate,
                      bool enable);
BiquadDesign DesignedAllPass(double frequency, double q, double sampleRate, bool enable, int32_t type);

// A section of a cascade, whose design has already made up for its rounding to single precision.
BiquadDesign Designed(const BiquadCoeffs& section, const BiquadCoeffs& standIn);

}  // namespace qxdsp
