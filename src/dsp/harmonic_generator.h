#pragma once

#include "dsp/fixed_point.h"

namespace qxdsp {

// A soft-saturating waveshaper that gives a bass band its harmonics, in place:
//   a = clip(0.7 x 2^shift x sample),  sample = a / (0.2 + 0.7143 |a|) / 2^shift
// `shift` is the headroom of the signal, 0 to 7 bits.
void HarmonicGenerator(Q23Word* samples, int32_t n, int32_t shift);

}  // namespace qxdsp
