#include <gtest/gtest.h>

#include "dsp/kernels.h"

namespace qxdsp {
namespace {

// Both tables give the same samples, so no other test would notice a wrong choice.
TEST(KernelChoice, FollowsTheProcessor) {
    EXPECT_EQ(&Kernels(), __builtin_cpu_supports("avx2") ? &kAvx2Kernels : &kPlainKernels);
}

}  // namespace
}  // namespace qxdsp
