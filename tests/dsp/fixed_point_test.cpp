/*
 * Checks the 24-bit arithmetic to the last bit: first the conversions between floats, decibels,
 * 32-bit words and packed pairs, then the block kernels that scale and mix words. A word carries
 * its 24 bits above a spare low byte, so one unit is 0x100 and full scale is 0x7FFFFF00. The
 * tables concentrate on halves, overflow and NaN, where the functions differ from one another. The
 * kernel tests fill a whole run with one value, so a vector path that rounds unlike the tail
 * leaves unequal elements.
 */
#include "dsp/fixed_point.h"

#include <gtest/gtest.h>

#include <cmath>

#include "dsp/gain_mix.h"
#include "dsp/time_constants.h"

namespace qxdsp {
namespace {

constexpr Q23Word Word(uint32_t bits) { return static_cast<Q23Word>(bits); }
// As a gain, 0x20000000 stands for 1, so a gain word reaches just under 4 at full scale.
constexpr Q23Word kLowest = Word(0x80000000), kUnity = 0x20000000;

TEST(FixedPoint, FloatsBecomeWordsRoundedOrTruncated) {
    // The scale is 8388607, and the rounded form adds a half before dropping the fraction towards
    // zero: -1.3 units becomes -0.8 and then 0, where truncation gives -1. For the same reason
    // -1.0 rounds to one unit above its truncated word.
    const struct {
        float X;
        uint32_t Rounded, Truncated;
    } cases[] = {
        {1.0f, 0x7FFFFF00, 0x7FFFFF00},   {-1.0f, 0x80000200, 0x80000100},
        {0.25f, 0x20000000, 0x1FFFFF00},  {1e-7f, 0x100, 0},
        {-1.3f / 8388607, 0, 0xFFFFFF00}, {2000.0f, 0x7FFFFF00, 0x7FFFFF00},
        {-2.0f, 0x80000000, 0x80000000},  {INFINITY, 0x7FFFFF00, 0x7FFFFF00},
        {NAN, 0x80000000, 0x80000000},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToQ23Rounded(c.X), Word(c.Rounded)) << c.X;
        EXPECT_EQ(ToQ23Truncated(c.X), Word(c.Truncated)) << c.X;
    }
    EXPECT_EQ(FromQ23(kFullScaleWord), 1.0f);
    EXPECT_EQ(FromQ23(kLowest), -1.0000001f);
}

// The power is rounded once to single precision: at -81.4 dB, glibc's powf is one unit higher.
TEST(FixedPoint, DecibelsGiveTheNearestFloat) {
    const std::pair<float, float> cases[] = {
        {0, 1}, {20, 10}, {-6, 0x1.009b9cp-1f}, {6, 0x1.fec984p+0f}, {-81.4f, 0x1.64fe36p-14f}};
    for (const auto& [db, linear] : cases) EXPECT_EQ(DbToLinear(db), linear) << db;
}

TEST(FixedPoint, PairsKeepThePrecisionOfTheirConverter) {
    // The converters differ in scale and in what they do with the fraction. GainToPackedQ22 works
    // out as a multiplication by 4194303 plus a half, so 0.5 gives 2097152 but -0.5 gives
    // -2097151.
    const std::pair<PackedPair, int32_t> cases[] = {
        {ToPackedPair(0.5f), 0x400000},
        {ToPackedPairQuarter(2.0f), 0x3FFFFF},
        {ToPackedPairQuarterSingle(2.0f), 0x400000},
        {ToPackedPair(-1e-9f), -1},
        {ToPackedPair(1.0f), kMax24},
        {ToPackedPair(NAN), kMin24},
        {ToPackedPairShifted(1.0f, 3), 0x0FFFFF},
        {ToPackedPairNegEighth(1.0f, 3), -0x20000},
        {ToPackedPair(CompressorTimeConstant(0, 48000)), 0},
        {ToPackedPairQuarter(CompressorReleaseConstant(0, 48000)), kMax24},
        {GainToPackedQ22(1.0f), 0x3FFFFF},
        {GainToPackedQ22(0.5f), 0x200000},
        {GainToPackedQ22(-0.5f), -0x1FFFFF},
        {RoundQ48ToPackedPair(0x800000), 1},
        {RoundQ48ToPackedPair(-0x800000), 0},
        {RoundQ48ToPackedPair(int64_t{1} << 54), kMax24},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].first, PackedPair::Of(cases[i].second)) << "case " << i;
}

TEST(FixedPoint, RemainingArithmetic) {
    EXPECT_EQ(LinearToDb(0), -130);
    EXPECT_EQ(LinearToDb(-1), -130);
    EXPECT_EQ(LinearToDb(NAN), -130);
    EXPECT_FLOAT_EQ(LinearToDb(0.1f), -20);
    EXPECT_EQ(RoundToQ32High(0x18000), 0x20000);
    EXPECT_EQ(RoundToQ32High(INT64_MAX), int64_t{INT32_MAX} << 16);
    // The result counts the spare sign bits and stops at 31: -1 has 63 of them, 2^32 has 30.
    EXPECT_EQ(NormShift64(-1), 31u);
    EXPECT_EQ(NormShift64(int64_t{1} << 32), 30u);
    EXPECT_EQ(NormShift64(INT64_MIN), 0u);
}

// Long enough for the vector kernels, with a tail.
using Words = std::array<Q23Word, 19>;

Words Filled(Q23Word word) {
    Words run;
    run.fill(word);
    return run;
}

TEST(GainMix, GainsRoundHalfUpAndSaturate) {
    // Half a unit rounds upwards, so 0x100 halved stays 0x100 but -0x100 halved becomes 0. The
    // input's low byte does not count: 0x123456FF gives 0x12345600, not the next unit.
    const struct {
        Q23Word In, Gain, Out;
    } cases[] = {
        {0x123456FF, kUnity, 0x12345600},
        {0x100, kUnity / 2, 0x100},
        {-0x100, kUnity / 2, 0},
        {kLowest, -kUnity, 0x7FFFFF00},
        {kLowest, kFullScaleWord, kLowest},
        {0x7FFFFF00, kFullScaleWord, 0x7FFFFF00},
    };
    for (const auto& c : cases) {
        auto run = Filled(c.In);
        GainBlock(run.data(), run.data(), run.size(), c.Gain);
        EXPECT_EQ(run, Filled(c.Out)) << std::hex << c.In << " x " << c.Gain;
    }
}

TEST(GainMix, ShiftedGainsScaleByAPowerOfTwoBeforeRounding) {
    // Nothing is rounded before the shift: 0x300 by 2^-3 is 3/8 of a unit and vanishes, while
    // 0x500 is 5/8 and becomes a whole unit.
    const struct {
        Q23Word In;
        int32_t Shift;
        Q23Word Out;
    } cases[] = {
        {0x01000000, 3, 0x08000000},
        {0x10000000, 3, 0x7FFFFF00},
        {Word(0xE0000000), 3, kLowest},
        {0x123456FF, 0, 0x12345600},
        {0x200, -2, 0x100},
        {-0x200, -2, 0},
        {0x300, -3, 0},
        {0x500, -3, 0x100},
    };
    for (const auto& c : cases) {
        auto run = Filled(c.In);
        GainShift(run.data(), run.data(), run.size(), kUnity, c.Shift);
        EXPECT_EQ(run, Filled(c.Out)) << std::hex << c.In << " << " << std::dec << c.Shift;
    }
}

TEST(GainMix, PlainSumsWrapAndWeightedSumsRoundOnce) {
    const auto mix = [](auto kernel, Q23Word a, Q23Word b, auto... gains) {
        auto out = Filled(0);
        kernel(Filled(a).data(), Filled(b).data(), out.data(), static_cast<int32_t>(out.size()), gains...);
        EXPECT_EQ(out.front(), out.back());
        return out.front();
    };
    EXPECT_EQ(mix(MixAdd, kFullScaleWord, 0x100), kLowest);
    EXPECT_EQ(mix(MixDiff, kLowest, 0x100), kFullScaleWord);
    EXPECT_EQ(mix(MixMid, -0x100, 0), -0x100);
    EXPECT_EQ(mix(MixMid, 0x100, 0), 0);
    // Each product is a quarter of a unit. Rounded separately they would add up to 0; rounded
    // once, their half becomes 0x100.
    EXPECT_EQ(mix(MixWeighted, 0x100, 0x100, kUnity / 4, kUnity / 4), 0x100);

    // A quarter of a unit from the sum's low bits and a quarter from the product make a half.
    auto sum = Filled(0x40);
    MixAddGain(Filled(0x100).data(), sum.data(), sum.size(), kUnity / 4);
    EXPECT_EQ(sum, Filled(0x100));
}

}  // namespace
}  // namespace qxdsp
