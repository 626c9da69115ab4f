// Folds the channels that a speaker layout lacks into those that it has.
#pragma once

#include <qxdsp/qxdsp.h>

namespace qxdsp {

// `block` has eight planes of f32 samples, one for each SpeakerSlot; those that the input lacks should be
// silent. Every plane that the output lacks is added to its nearest neighbours in the output, for the
// output's frame count. It is attenuated where the input has that neighbour too. Nothing is cleared.
//
// An output without a mask is mono: the front right plane is added to the front left.
void RemixByChannelMask(ChannelBuffers& block, const IoFormat& input, const IoFormat& output);

}  // namespace qxdsp
