// The entries of kAvx2Kernels. Each leaves to its plain twin the frames that do not fill a vector, and the
// settings for which its own arithmetic would not be exact. Each takes at most kMaxBlockFrames frames a call,
// as kernels.h says, and holds planes of that length on the stack.
#pragma once

#include "dsp/kernels.h"

namespace qxdsp::avx2 {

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

}  // namespace qxdsp::avx2
