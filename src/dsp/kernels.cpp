/*
 * Fills two tables of function pointers with the same layout, so that a forwarding function can
 * call either set without knowing which. Both are initialized at compile time, and are therefore
 * ready before any start-up code that chooses between them.
 */
#include "dsp/kernels.h"

#include "dsp/avx2/kernels.h"
#include "dsp/plain_kernels.h"

namespace qxdsp {

constinit const KernelTable kPlainKernels{
    .GainBlock = plain::GainBlock,
    .MixAddGain = plain::MixAddGain,
    .MixWeighted = plain::MixWeighted,
    .MixAdd = plain::MixAdd,
    .CrossFeed = plain::CrossFeed,
    .HardClip = plain::HardClip,
    .RemoveHeadroom = plain::RemoveHeadroom,
    .HarmonicGenerator = plain::HarmonicGenerator,
    .RunBiquads = plain::RunBiquads,
    .RunCompressors = plain::RunCompressors,
    .RunLimiters = plain::RunLimiters,
    .RunRmsDetectors = plain::RunRmsDetectors,
    .Convolve = plain::Convolve,
};

// Taking these addresses runs no AVX2 instruction. A new kernel needs an entry in both tables, in
// the order of KernelTable's members, as an omitted one would be null.
constinit const KernelTable kAvx2Kernels{
    .GainBlock = avx2::GainBlock,
    .MixAddGain = avx2::MixAddGain,
    .MixWeighted = avx2::MixWeighted,
    .MixAdd = avx2::MixAdd,
    .CrossFeed = avx2::CrossFeed,
    .HardClip = avx2::HardClip,
    .RemoveHeadroom = avx2::RemoveHeadroom,
    .HarmonicGenerator = avx2::HarmonicGenerator,
    .RunBiquads = avx2::RunBiquads,
    .RunCompressors = avx2::RunCompressors,
    .RunLimiters = avx2::RunLimiters,
    .RunRmsDetectors = avx2::RunRmsDetectors,
    .Convolve = avx2::Convolve,
};

// The test includes that the operating system saves the wide registers.
bool ProcessorHasAvx2() {
    // This must come first, because the test can run during static initialization, before the
    // compiler's runtime has gathered the processor's features.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

}  // namespace qxdsp
