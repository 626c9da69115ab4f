// Nothing else may be defined here, or a program that replaces Kernels() would link this file too.
#include "dsp/kernels.h"

namespace qxdsp {
namespace {

// Set while the library loads, so the audio thread meets no guard of a local static.
const bool kUseAvx2 = ProcessorHasAvx2();

}  // namespace

const KernelTable& Kernels() { return kUseAvx2 ? kAvx2Kernels : kPlainKernels; }

}  // namespace qxdsp
