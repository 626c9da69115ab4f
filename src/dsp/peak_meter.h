#pragma once

#include "dsp/fixed_point.h"

namespace qxdsp {

// A level meter that jumps to each new peak and falls slowly from it.
// `step` is its present fall per sample.
void PeakMeter(const Q23Word* in, Setting<Q23Word>& level, Q23Word& step, int32_t frames);

}  // namespace qxdsp
