// The signals that SCal can play in place of its input. Audio side.
#pragma once

#include "effects/scal/scal.h"

namespace qxdsp {

// True when a channel asks for a test signal, of whatever kind: the input then gives way to silence.
bool SCal_WantsTestSignal(const SCalState& state, const StereoBlock& block);

// True when it has played a test signal into the silenced block. The signal's fade-out also ends it.
bool SCal_PlayTestSignals(SCalState& state, const StereoBlock& block);

// True when the block now holds the analysis signal, and is to be left at that.
bool SCal_PlayAnalysisSignal(SCalState& state, const StereoBlock& block);

}  // namespace qxdsp
