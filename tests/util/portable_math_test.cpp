#include "util/portable_math.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace qxdsp {
namespace {

// Each expected value is the exact result rounded to nearest. The arguments are ones where a C runtime
// misses it by a unit in the last place: one of the two targets' runtimes, or both.
TEST(PortableMath, RoundsElementaryFunctionsCorrectly) {
    const struct {
        const char* Name;
        double (*Function)(double);
        double X, Expected;
    } cases[] = {
        {"sin", SinF64, -0x1.19ead0c3d2525p+2, 0x1.e7fe890aea1c9p-1},
        {"sin", SinF64, -0x1.6fb5c918e26f5p+2, 0x1.063bc603f9dbep-1},
        {"cos", CosF64, -0x1.2a1148fd9fd37p+2, -0x1.c30511c614e4fp-5},
        {"tan", TanF64, 0x1.921b6b334f0fap+0, 0x1.dd76ff01bace5p+13},  // pi 23999 / 48000
        {"tan", TanF64, 0x1.91ec3c78d5baap+0, 0x1.3e4f50695fe0cp+10},
        {"atan", AtanF64, -0x1.1ade050374ff9p+2, -0x1.5929691cf6badp+0},
        {"atan", AtanF64, 0x1.dd78p+13, 0x1.921b6b359e15dp+0},
        {"exp", ExpF64, -0x1.2af038e29f9cfp-4, 0x1.dbf6b61c51e46p-1},
        {"expm1", Expm1F64, -0x1.3447baa9b499dp+2, -0x1.fbdb5d2ac54bdp-1},
        {"expm1", Expm1F64, 0x1.0624dd2f1a9fcp-10, 0x1.06466dfb8cf3ap-10},
        {"asinh", AsinhF64, -0x1.3c837f7be121fp+2, -0x1.269e10b1d81abp+1},
        {"asinh", AsinhF64, 0x1p-2, 0x1.facfb2399e637p-3},
        {"log10", Log10F64, 0x1.3875ff609dcf9p+2, 0x1.60923e2a75c99p-1},
    };
    for (const auto& c : cases) EXPECT_EQ(c.Function(c.X), c.Expected) << c.Name << " " << c.X;

    EXPECT_EQ(HypotF64(-0x1.20402d16b97ffp+2, 0x1.54907589b4adap+4), 0x1.5c1adefd57b0ap+4);
    EXPECT_EQ(Log10F32(0x1.3940aap+2f), 0x1.61224ap-1f);
    EXPECT_EQ(PowF32(10, -0x1.9e8f5cp+2f), 0x1.659a1ap-22f);  // DbToLinear(-129.55)
}

TEST(PortableMath, KeepsExactResultsExact) {
    EXPECT_EQ(PowF64(10, 3), 1000);
    EXPECT_EQ(PowF64(2, -1074), std::numeric_limits<double>::denorm_min());
    EXPECT_EQ(PowF64(-2, 3), -8);
    EXPECT_EQ(PowF32(4, 0.5f), 2);
    EXPECT_EQ(Log10F64(1e22), 22);
    EXPECT_EQ(Log10F32(0.001f), -3);  // 0.001f is not 1e-3, but the difference is below half a unit
    EXPECT_EQ(ExpF64(0), 1);
    EXPECT_EQ(HypotF64(3, 4), 5);
    EXPECT_EQ(HypotF64(0x1p1000, 0x1p1000), 0x1.6a09e667f3bcdp+1000);
    EXPECT_EQ(SqrtOf({-4, 0}), std::complex<double>(0, 2));
    EXPECT_EQ(SqrtOf({3, 4}), std::complex<double>(2, 1));
    EXPECT_EQ(CosOf({0, 0}), std::complex<double>(1, 0));
}

TEST(PortableMath, FollowsTheCLibraryAtTheEdges) {
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    EXPECT_TRUE(std::isnan(PowF64(-8, 1.0 / 3)));
    EXPECT_TRUE(std::signbit(PowF64(-0.0, 3)));
    EXPECT_EQ(PowF64(0, -1), kInfinity);
    EXPECT_EQ(PowF64(0.5, kInfinity), 0);
    EXPECT_EQ(PowF64(kInfinity, -2), 0);
    EXPECT_EQ(PowF64(std::nan(""), 0), 1);
    EXPECT_EQ(PowF64(10, 400), kInfinity);
    EXPECT_EQ(ExpF64(-800), 0);
    EXPECT_EQ(ExpF64(-kInfinity), 0);
    EXPECT_TRUE(std::signbit(Expm1F64(-0.0)));
    EXPECT_EQ(Expm1F64(-50), -1);
    EXPECT_EQ(Log10F64(0), -kInfinity);
    EXPECT_TRUE(std::isnan(Log10F32(-1)));
    EXPECT_EQ(AtanF64(kInfinity), 0x1.921fb54442d18p+0);
    EXPECT_EQ(AtanF64(-1e300), -0x1.921fb54442d18p+0);
    EXPECT_TRUE(std::isnan(SinF64(kInfinity)));
    EXPECT_EQ(HypotF64(std::nan(""), kInfinity), kInfinity);
}

// The angle of a filter's negative frequency can be huge; its cosine and sine must still be those of the
// angle itself, on every target. The values here were worked out with a 2400-bit pi.
TEST(PortableMath, ReducesHugeAnglesExactly) {
    const struct {
        double Radians, Cos, Sin;
    } cases[] = {
        {12.5, 0.9977982791785807, -0.06632189735120068},
        {1e9, 0.8378871813639024, 0.5458434494486996},
        {1e15, -0.5131937377869703, 0.8582727931702359},
        {1e22, 0.523214785395139, -0.8522008497671888},
        {-2.670353755551324e+35, -0.6255191458013958, -0.7802088170713608},
        {1e300, -0.5753861119575491, -0.8178819121159085},
        {0x1p1023, -0.826369834614148, 0.563127779850884},
    };
    constexpr double kUlps = 2 * 0x1p-52;
    for (const auto& c : cases) {
        EXPECT_NEAR(CosF64(c.Radians), c.Cos, kUlps * std::fabs(c.Cos)) << c.Radians;
        EXPECT_NEAR(SinF64(c.Radians), c.Sin, kUlps * std::fabs(c.Sin)) << c.Radians;
    }
    EXPECT_NEAR(TanF64(1e22), -1.6287782256068988, 4 * 0x1p-52 * 1.63);
    EXPECT_NEAR(TanF64(-2.670353755551324e+35), 1.2472980600326493, 4 * 0x1p-52 * 1.25);
    EXPECT_TRUE(std::isnan(CosF64(INFINITY)) && std::isnan(SinF64(NAN)));
}

}  // namespace
}  // namespace qxdsp
