// The signals that SCal can play in place of its input. Audio side.
#pragma once

#include "effects/scal/scal.h"

namespace qxdsp {

// True when it has silenced the input for a test signal, whose fade-out also ends it.
bool SCal_PlayTestSignals(SCalState& state, const StereoBlock& block);

// True when the block now holds the analysis signal, and is to be left at that.
bool SCal_PlayAnalysisSignal(SCalState& state, const StereoBlock& block);

}  // namespace qxdsp
