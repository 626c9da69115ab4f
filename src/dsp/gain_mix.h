// Stateless block kernels: gains and mixes of n samples. An output may be the same buffer as an input.
// Gains are gain words. Results are rounded half up and saturated unless a kernel says otherwise.
#pragma once

#include "dsp/fixed_point.h"
#include "dsp/stereo_block.h"

namespace qxdsp {

// out = in x gain
void GainBlock(const Q23Word* in, Q23Word* out, int32_t n, Q23Word gain);

// out = in x gain x 2^shift, for shifts up to 5
void GainShift(const Q23Word* in, Q23Word* out, int32_t n, Q23Word gain, int32_t shift);

// sum += in x gain; the low 8 bits of the sum take part in the rounding
void MixAddGain(const Q23Word* in, Q23Word* sum, int32_t n, Q23Word gain);

// out = a x gainA + b x gainB, rounded once
void MixWeighted(const Q23Word* a, const Q23Word* b, Q23Word* out, int32_t n, Q23Word gainA, Q23Word gainB);

// out = a + b and out = a - b. They wrap instead of saturating, as the DSP's adder does; the chain's three
// bits of headroom keep them in range.
void MixAdd(const Q23Word* a, const Q23Word* b, Q23Word* out, int32_t n);
void MixDiff(const Q23Word* a, const Q23Word* b, Q23Word* out, int32_t n);

// out = (a + b) / 2, rounded down
void MixMid(const Q23Word* a, const Q23Word* b, Q23Word* out, int32_t n);

// left -= 2 x gain x right, and right -= 2 x gain x left, both from the samples as they were
void CrossFeed(Q23Word* left, Q23Word* right, int32_t n, Q23Word gain);

// These work on whole words, the low 8 bits included.
void SubtractWords(const Q23Word* in, Q23Word* difference, int32_t n);  // wraps
void HardClip(Q23Word* samples, int32_t n, Q23Word lowest,
              Q23Word highest);                    // the upper limit is tested first
void AddHeadroom(Q23Word* samples, int32_t n);     // divides by 8
void RemoveHeadroom(Q23Word* samples, int32_t n);  // multiplies by 8, saturating

inline void GainBlock(const StereoBlock& block, Q23Word gain) {
    for (Q23Word* plane : block.Active()) GainBlock(plane, plane, block.Frames, gain);
}

inline void MixAddGain(const StereoBlock& in, const StereoBlock& sum, Q23Word gain) {
    for (int32_t c = 0; c < sum.Channels; ++c) MixAddGain(in.Planes[c], sum.Planes[c], sum.Frames, gain);
}

inline void AddHeadroom(const StereoBlock& block) {
    for (Q23Word* plane : block.Active()) AddHeadroom(plane, block.Frames);
}

}  // namespace qxdsp
