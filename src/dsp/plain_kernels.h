// The entries of kPlainKernels. Each is defined in the file of its subject.
#pragma once

#include "dsp/kernels.h"

namespace qxdsp::plain {

void GainBlock(const Q23Word* in, Q23Word* out, int32_t n, Q23Word gain);
void MixAddGain(const Q23Word* in, Q23Word* sum, int32_t n, Q23Word gain);
void MixWeighted(const Q23Word* a, const Q23Word* b, Q23Word* out, int32_t n, Q23Word gainA, Q23Word gainB);
void MixAdd(const Q23Word* a, const Q23Word* b, Q23Word* out, int32_t n);
void CrossFeed(Q23Word* left, Q23Word* right, int32_t n, Q23Word gain);
void HardClip(Q23Word* samples, int32_t n, Q23Word lowest, Q23Word highest);
void RemoveHeadroom(Q23Word* samples, int32_t n);
void HarmonicGenerator(Q23Word* samples, int32_t n, int32_t shift);
void RunBiquads(std::span<const BiquadStep> steps, int32_t frames);
void RunCompressors(std::span<const CompressorStep> steps, int32_t frames);
void RunLimiters(std::span<const LimiterStep> steps, int32_t frames);
void RunRmsDetectors(std::span<const RmsStep> steps, int32_t frames);
void Convolve(std::span<const int32_t> taps, int32_t shift, const Q23Word* in, Q23Word* out, int32_t frames);

}  // namespace qxdsp::plain
