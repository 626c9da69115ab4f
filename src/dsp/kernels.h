// The kernels that take the time, as a table. The plain ones define the results; a table for a processor
// extension gives the same bits and leaves the same states.
#pragma once

#include <span>

#include "dsp/fixed_point.h"

namespace qxdsp {

struct BiquadStep;
struct CompressorStep;
struct LimiterStep;
struct RmsStep;

// Each entry has the contract of the function that forwards to it.
struct KernelTable {
    void (*GainBlock)(const Q23Word* in, Q23Word* out, int32_t n, Q23Word gain);
    void (*MixAddGain)(const Q23Word* in, Q23Word* sum, int32_t n, Q23Word gain);
    void (*MixWeighted)(const Q23Word* a, const Q23Word* b, Q23Word* out, int32_t n, Q23Word gainA,
                        Q23Word gainB);
    void (*MixAdd)(const Q23Word* a, const Q23Word* b, Q23Word* out, int32_t n);
    void (*CrossFeed)(Q23Word* left, Q23Word* right, int32_t n, Q23Word gain);
    void (*HardClip)(Q23Word* samples, int32_t n, Q23Word lowest, Q23Word highest);
    void (*RemoveHeadroom)(Q23Word* samples, int32_t n);
    void (*HarmonicGenerator)(Q23Word* samples, int32_t n, int32_t shift);

    void (*RunBiquads)(std::span<const BiquadStep> steps, int32_t frames);
    void (*RunCompressors)(std::span<const CompressorStep> steps, int32_t frames);
    void (*RunLimiters)(std::span<const LimiterStep> steps, int32_t frames);
    void (*RunRmsDetectors)(std::span<const RmsStep> steps, int32_t frames);

    // The sum of FirFilter. `taps` are 24-bit values in the order of their delays, and `in` points at the
    // first new sample, behind the history. `out` overlaps neither.
    void (*Convolve)(std::span<const int32_t> taps, int32_t shift, const Q23Word* in, Q23Word* out,
                     int32_t frames);
};

extern const KernelTable kPlainKernels;
extern const KernelTable kAvx2Kernels;  // only where ProcessorHasAvx2()

bool ProcessorHasAvx2();

// The table chosen when the library was loaded. This is a seam: a program that links the library's archive
// may define it itself.
const KernelTable& Kernels();

}  // namespace qxdsp
