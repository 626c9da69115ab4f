#pragma once

#include "dsp/fixed_point.h"

namespace qxdsp {

// A soft-saturating waveshaper that gives a bass band its harmonics, in place:
//   a = clip(0.7 x 2^shift x sample),  sample = a / (0.2 + 0.7143 |a|) / 2^shift
// `shift` is the headroom of the signal, 0 to 7 bits.
//
// The division is the DSP's three Newton steps, which fall behind as |a| grows and diverge beyond 0.77. A
// signal that has used up more than 0.8 dB of its headroom therefore comes out inverted, and much louder.
void HarmonicGenerator(Q23Word* samples, int32_t n, int32_t shift);

}  // namespace qxdsp
