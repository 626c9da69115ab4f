// The entries of kPlainKernels. Each is defined in the file of its subject, and takes at most
// kMaxBlockFrames frames a call, as kernels.h says.
#pragma once

#include "dsp/kernels.h"

namespace qxdsp::plain {

kernel::GainBlock GainBlock;
kernel::MixAddGain MixAddGain;
kernel::MixWeighted MixWeighted;
kernel::MixAdd MixAdd;
kernel::CrossFeed CrossFeed;
kernel::HardClip HardClip;
kernel::RemoveHeadroom RemoveHeadroom;
kernel::HarmonicGenerator HarmonicGenerator;
kernel::RunBiquads RunBiquads;
kernel::RunCompressors RunCompressors;
kernel::RunLimiters RunLimiters;
kernel::RunRmsDetectors RunRmsDetectors;
kernel::Convolve Convolve;

}  // namespace qxdsp::plain
