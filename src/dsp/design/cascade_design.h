// Higher-order filters as cascades of second-order sections. Frequencies and sample rates are in Hz.
//
// Each design writes half its order, rounded up, of `sections` and returns that count. The pass band peaks at
// 0 dB. For the fixed-point biquad's sake the gain is spread so that every section's output peaks within a
// few dB of that and the feed-forward coefficients stay within 2. A cutoff too low for 24-bit coefficients is
// raised until the lowest pole lies at about 1/10000 of the sample rate.
//
// Every section is the identity set when there is no such filter (an edge that is not between 0 Hz and half
// the sample rate, a width or ripple that is not positive), when it is not realisable, and when `sections`
// is too short for it.
#pragma once

#include <cstdint>
#include <span>

#include "dsp/biquad_coeffs.h"

namespace qxdsp {

// 3 dB down at the cutoff.
int32_t DesignButterworthHighPass(std::span<BiquadCoeffs> sections, int32_t order, double cutoff,
                                  double sampleRate);

// The pass band ends at the cutoff, `rippleDb` down. The stop band begins at about 2.84 times the cutoff.
int32_t DesignEllipticLowPass(std::span<BiquadCoeffs> sections, int32_t order, double cutoff, double rippleDb,
                              double sampleRate);

// Two sections that pass centre - width / 2 to centre + width / 2. A band that reaches down to 0 Hz, or too
// near it, has no lower slope: it becomes the low-pass that the design tends to.
int32_t DesignEllipticBandPass(std::span<BiquadCoeffs> sections, double centre, double width, double rippleDb,
                               double sampleRate);

}  // namespace qxdsp
