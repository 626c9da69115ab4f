#include "dsp/design/angle.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qxdsp {
namespace {

// The angle of a filter's negative frequency can be huge; its cosine and sine must still be those of the
// angle itself, on every target. The values here were worked out with a 2400-bit pi.
TEST(Angle, ReducesHugeAnglesExactly) {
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
        EXPECT_NEAR(AngleCos(c.Radians), c.Cos, kUlps * std::fabs(c.Cos)) << c.Radians;
        EXPECT_NEAR(AngleSin(c.Radians), c.Sin, kUlps * std::fabs(c.Sin)) << c.Radians;
    }
    EXPECT_NEAR(AngleTan(1e22), -1.6287782256068988, 4 * 0x1p-52 * 1.63);
    EXPECT_NEAR(AngleTan(-2.670353755551324e+35), 1.2472980600326493, 4 * 0x1p-52 * 1.25);
    EXPECT_TRUE(std::isnan(AngleCos(INFINITY)) && std::isnan(AngleSin(NAN)));
}

}  // namespace
}  // namespace qxdsp
