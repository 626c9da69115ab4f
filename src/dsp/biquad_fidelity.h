// Whether a filter's 24-bit words still make the filter that was designed.
//
// A corner a few hertz above 0 puts the poles within a few units of the last word bit of z = 1. Rounded, they
// may land on or outside the unit circle, where one small impulse drives the output to full scale and holds
// it there, or they may stay inside and still move the response across the whole audio band.
#pragma once

#include "dsp/biquad.h"

namespace qxdsp {

// Whether the kernel's recursion with the block's words, exactly as it reads them, has both poles strictly
// inside the unit circle, and answers within 1 dB of `exact` at 1 kHz wherever that passes more than -40 dB
// there. The old format's words are compared with the exact section as that format scales and saturates it,
// unrounded: halved, and the feedback left unscaled whatever shift the block has.
// A sample rate with 1 kHz not below half of it leaves the stability test only.
bool RunsAsDesigned(const BiquadCoeffBlock& block, const ExactCoeffs& exact, WordFormat format,
                    double sampleRate);

// Converts the design's coefficients into the block, or, where their words would not run the exact section,
// its stand-in.
void FromDesign(BiquadCoeffBlock& block, const BiquadDesign& design, WordFormat format, double sampleRate);

}  // namespace qxdsp
