// The kernels that take the time, as a table. The plain ones define the results; a table for a processor
// extension gives the same bits and leaves the same states.
#pragma once

#include <cassert>
#include <span>

#include "dsp/fixed_point.h"
#include "dsp/stereo_block.h"

namespace qxdsp {

struct BiquadStep;
struct CompressorStep;
struct LimiterStep;
struct RmsStep;

// The kernels' signatures, which each table and each set of twins declares by name. Each has the contract
// of the function that forwards to it, and takes at most kMaxBlockFrames frames a call (its n or frames):
// vector twins keep their work in planes of that length.
namespace kernel {

using GainBlock = void(const Q23Word* in, Q23Word* out, int32_t n, Q23Word gain);
using MixAddGain = void(const Q23Word* in, Q23Word* sum, int32_t n, Q23Word gain);
using MixWeighted = void(const Q23Word* a, const Q23Word* b, Q23Word* out, int32_t n, Q23Word gainA,
                         Q23Word gainB);
using MixAdd = void(const Q23Word* a, const Q23Word* b, Q23Word* out, int32_t n);
using CrossFeed = void(Q23Word* left, Q23Word* right, int32_t n, Q23Word gain);
using HardClip = void(Q23Word* samples, int32_t n, Q23Word lowest, Q23Word highest);
using RemoveHeadroom = void(Q23Word* samples, int32_t n);
using HarmonicGenerator = void(Q23Word* samples, int32_t n, int32_t shift);

using RunBiquads = void(std::span<const BiquadStep> steps, int32_t frames);
using RunCompressors = void(std::span<const CompressorStep> steps, int32_t frames);
using RunLimiters = void(std::span<const LimiterStep> steps, int32_t frames);
using RunRmsDetectors = void(std::span<const RmsStep> steps, int32_t frames);

// The sum of FirFilter. `taps` are 24-bit values in the order of their delays, and `in` points at the first
// new sample, behind the history. `out` overlaps neither.
using Convolve = void(std::span<const int32_t> taps, int32_t shift, const Q23Word* in, Q23Word* out,
                      int32_t frames);

}  // namespace kernel

// Each forwarding function checks its frames, in debug builds only, so that a caller that passes too many
// stops there instead of overrunning a kernel's planes. A release build checks nothing.
inline void AssertKernelFrames([[maybe_unused]] int32_t frames) { assert(frames <= kMaxBlockFrames); }

struct KernelTable {
    kernel::GainBlock* GainBlock;
    kernel::MixAddGain* MixAddGain;
    kernel::MixWeighted* MixWeighted;
    kernel::MixAdd* MixAdd;
    kernel::CrossFeed* CrossFeed;
    kernel::HardClip* HardClip;
    kernel::RemoveHeadroom* RemoveHeadroom;
    kernel::HarmonicGenerator* HarmonicGenerator;
    kernel::RunBiquads* RunBiquads;
    kernel::RunCompressors* RunCompressors;
    kernel::RunLimiters* RunLimiters;
    kernel::RunRmsDetectors* RunRmsDetectors;
    kernel::Convolve* Convolve;
};

extern const KernelTable kPlainKernels;
extern const KernelTable kAvx2Kernels;  // only where ProcessorHasAvx2()

bool ProcessorHasAvx2();

// The table chosen when the library was loaded. This is a seam: a program that links the library's archive
// may define it itself.
const KernelTable& Kernels();

}  // namespace qxdsp
