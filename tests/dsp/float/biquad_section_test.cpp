/*
 * Checks a second-order filter section by its impulse response and by its handling of denormals.
 */
#include "dsp/float/biquad_section.h"

#include <gmock/gmock.h>
#include <xmmintrin.h>

#include <array>

namespace qxdsp {
namespace {

TEST(BiquadSection, SamplesAndBlocksShareOneRecursion) {
    BiquadSection section;
    EXPECT_EQ(section.ProcessSample(3), 3);
    section.Reset();

    // The feedback terms are subtracted and the last argument scales the output: 2 x 0.5 = 1, 2 x
    // (1 + 0.5 x 0.5) = 2.5, then 4 and 1.375.
    section.SetCoefficients(0.5, 1, 1.5, -0.5, 0.25, 2);
    EXPECT_EQ(section.ProcessSample(1), 1);
    std::array<float, 2> block{};
    section.ProcessBlock(block.data(), block.data(), 2);
    EXPECT_THAT(block, testing::ElementsAre(2.5, 4));
    EXPECT_EQ(section.ProcessSample(0), 1.375);

    section.SetIdentity();
    EXPECT_EQ(section.ProcessSample(7), 7);
}

TEST(BiquadSection, FlushesDenormalsOnlyWithinABlock) {
    BiquadSection section;
    section.SetCoefficients(1e-20, 0, 0, 0, 0, 1);
    float sample = 1e-20f;

    const uint32_t control = _mm_getcsr();
    // 1e-20 squared is 1e-40, a denormal float. The block flushes it and then restores the control
    // register.
    section.ProcessBlock(&sample, &sample, 1);
    EXPECT_EQ(_mm_getcsr(), control);
    EXPECT_EQ(sample, 0);
    EXPECT_GT(section.ProcessSample(1e-20f), 0);
}

}  // namespace
}  // namespace qxdsp
