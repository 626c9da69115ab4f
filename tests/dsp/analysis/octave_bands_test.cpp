/*
 * Checks the band tables against a formula and the band integration against sums worked out by
 * hand. A table holds one more limit than centres, so each band lies between two neighbouring
 * limits.
 */
#include "dsp/analysis/octave_bands.h"

#include <gmock/gmock.h>

#include <cmath>

namespace qxdsp {
namespace {

TEST(OctaveBandTables, LieOnTheirGrids) {
    // The resolutions 0 and 100 fall back to one band per octave. -24 uses the grid of 24 but
    // begins at step 7, which leaves out six of the 277 bands.
    const struct {
        int32_t Resolution;
        double PerOctave;
        size_t Bands;
        double FirstStep;  // above 1000/128 Hz
    } cases[] = {
        {1, 1, 11, 1},    {3, 3, 34, 1},     {6, 6, 69, 1}, {12, 12, 138, 1}, {24, 24, 277, 1},
        {48, 48, 555, 1}, {-24, 24, 271, 7}, {0, 1, 11, 1}, {100, 1, 11, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Resolution);
        const OctaveBandTable& table = OctaveBandTables::ForResolution(c.Resolution);
        ASSERT_EQ(table.Centres.size(), c.Bands);
        ASSERT_EQ(table.Limits.size(), c.Bands + 1);
        EXPECT_LE(table.Limits.size(), OctaveBandTables::kMaxLimitCount);

        // Limits lie half a step below their centres. With one band per octave, band 6 is at step
        // 7, and 1000/128 x 2^7 gives 1000 Hz.
        const auto grid = [&](size_t band, double offset) {
            const double steps = c.FirstStep + static_cast<double>(band) + offset;
            return static_cast<float>(1000.0 / 128 * std::exp2(steps / c.PerOctave));
        };
        for (size_t band = 0; band < c.Bands; ++band) ASSERT_FLOAT_EQ(table.Centres[band], grid(band, 0));
        for (size_t band = 0; band <= c.Bands; ++band) ASSERT_FLOAT_EQ(table.Limits[band], grid(band, -0.5));
    }
}

// At 8 Hz these bins are 1 Hz apart. The bands lie within two neighbours, end on a bin, begin on one, span
// several, straddle the last and lie beyond it.
TEST(IntegrateBands, InterpolatesBetweenBinsAndStopsAtTheLast) {
    const std::vector<float> power{0, 8, 4, 12, 20};
    const OctaveBandTable table{{0.25f, 0.75f, 1, 1.5f, 3.5f, 6, 9}, {0.5f, 0.875f, 1, 2.25f, 4, 7}};
    std::vector<float> out(6);

    // Each result is the area under straight lines between bins. From 0.25 to 0.75 Hz the power
    // rises from 2 to 6, a mean of 4 over 0.5 Hz, which gives 2.
    IntegrateBands(power, table, out, 8, true);
    EXPECT_THAT(out, testing::ElementsAre(2, 1.75, 3.5, 2.5 + 8 + 7, 9, 0));
    // Now the power at each centre counts: 2.25 Hz lies a quarter of the way from 4 to 12 and
    // gives 6. A centre beyond the last bin takes that bin's 20.
    IntegrateBands(power, table, out, 8, false);
    EXPECT_THAT(out, testing::ElementsAre(4, 7, 8, 6, 20, 20));
}

}  // namespace
}  // namespace qxdsp
