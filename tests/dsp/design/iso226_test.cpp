/*
 * Holds the equal-loudness functions against a table of contours at 29 frequencies.
 * Iso226PhonToSpl has to give the table's levels at 20, 40 and 80 phon, and Iso226SplToPhon has to
 * lead from the 40 phon level back to 40. The last test covers the choice of the nearest table
 * frequency, including inputs outside the table.
 */
#include "dsp/design/iso226.h"

#include <gtest/gtest.h>

#include <limits>
#include <utility>

namespace qxdsp {
namespace {

// The published contours, in dB SPL. Three levels pin down the three parameters of each frequency.
constexpr struct {
    double Hz, At20Phon, At40Phon, At80Phon;
} kContours[] = {
    {20, 89.6, 99.85, 119.0},   {25, 82.7, 93.94, 114.2},   {31.5, 76.0, 88.17, 109.6},
    {40, 69.6, 82.63, 105.3},   {50, 64.0, 77.78, 101.7},   {63, 58.6, 73.08, 98.4},
    {80, 53.2, 68.48, 95.2},    {100, 48.4, 64.37, 92.5},   {125, 43.9, 60.59, 90.1},
    {160, 39.4, 56.70, 87.8},   {200, 35.5, 53.41, 85.9},   {250, 32.0, 50.40, 84.3},
    {315, 28.7, 47.58, 82.9},   {400, 25.7, 44.98, 81.7},   {500, 23.4, 43.05, 80.9},
    {630, 21.5, 41.34, 80.2},   {800, 20.1, 40.06, 79.7},   {1000, 20.0, 40.01, 80.0},
    {1250, 21.5, 41.82, 82.5},  {1600, 21.4, 42.51, 83.7},  {2000, 18.2, 39.23, 80.6},
    {2500, 15.4, 36.51, 77.9},  {3150, 14.3, 35.61, 77.1},  {4000, 15.1, 36.65, 78.3},
    {5000, 18.6, 40.01, 81.6},  {6300, 25.0, 45.83, 86.8},  {8000, 31.5, 51.80, 91.4},
    {10000, 34.4, 54.28, 91.7}, {12500, 33.0, 51.49, 85.4},
};

TEST(Iso226, GivesThePublishedContours) {
    for (const auto& row : kContours) {
        EXPECT_NEAR(Iso226PhonToSpl(20, row.Hz), row.At20Phon, 0.05) << row.Hz;
        // Each tolerance is half a unit in the last printed digit: the 40 phon column has two
        // decimals, the other two have one.
        EXPECT_NEAR(Iso226PhonToSpl(40, row.Hz), row.At40Phon, 0.005) << row.Hz;
        EXPECT_NEAR(Iso226PhonToSpl(80, row.Hz), row.At80Phon, 0.05) << row.Hz;
    }
}

// The standard's two equations have rounded constants and are not exact inverses.
TEST(Iso226, FindsTheLoudnessOfAContour) {
    for (const auto& row : kContours) EXPECT_NEAR(Iso226SplToPhon(row.At40Phon, row.Hz), 40, 0.06) << row.Hz;
}

TEST(Iso226, UsesTheNearestFrequency) {
    using Limits = std::numeric_limits<double>;
    // The second number is an index into the 29 frequencies. A tie goes to the lower one: 22.5
    // lies midway between 20 and 25 and picks 0, and 11250 lies midway between 10000 and 12500 and
    // picks 27. Values beyond either end take the end entry, and NaN takes index 0.
    const std::pair<double, size_t> cases[] = {
        {-5, 0},
        {22.5, 0},
        {22.51, 1},
        {1000, 17},
        {11250, 27},
        {20000, 28},
        {Limits::infinity(), 28},
        {Limits::quiet_NaN(), 0},
    };
    for (const auto& [hz, index] : cases) EXPECT_EQ(Iso226NearestBand(hz), index) << hz;
}

}  // namespace
}  // namespace qxdsp
