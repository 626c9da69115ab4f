/*
 * Checks the biquad designers from three sides: the response of their coefficients against
 * analogue theory, their exact float values, and what they return for settings that have no usable
 * filter. Coefficients are ordered B0, B1, B2, A1, A2 over a denominator that starts with 1.
 * Unusable settings must end in the identity or in all zeros, and the last test pins where
 * IsRealisable draws the line.
 */
#include "dsp/design/biquad_design.h"

#include <gtest/gtest.h>

#include <limits>

#include "dsp/design/frequency_response.h"

namespace qxdsp {
namespace {

constexpr double kRate = 48000;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(BiquadDesign, HasItsGainAtTheEndsAndAtItsFrequency) {
    const double sixDb = std::pow(10.0, 6.0 / 20);
    const struct {
        const char* Name;
        BiquadCoeffs Coeffs;
        // Linear gains, not decibels. With Q = 3 the high-pass and low-pass reach 3 at their
        // corner, while a shelf of 12 dB is half way there, at 6 dB. The low shelf set to 1000 Hz
        // has that half-way point at 2000 Hz.
        double AtZero, At2000, AtNyquist;
    } cases[] = {
        {"high-pass", BiquadSetHighPass(2000, 3, kRate, true), 0, 3, 1},
        {"low-pass", BiquadSetLowPass(2000, 3, kRate, true), 1, 3, 0},
        {"band-pass", BiquadSetBandPass(2000, 3, kRate, true), 0, 1, 0},
        {"boost", BiquadSetPeak(2000, 3, 6, kRate, true), 1, sixDb, 1},
        {"cut", BiquadSetPeak(2000, 3, -6, kRate, true), 1, 1 / sixDb, 1},
        {"high shelf", BiquadSetHighShelf(2000, 1, 12, kRate, true), 1, sixDb, sixDb * sixDb},
        {"low shelf, an octave up", BiquadSetLowShelf(1000, 0.7, 12, kRate, true), sixDb * sixDb, sixDb, 1},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(std::abs(Response(c.Coeffs, 0, kRate)), c.AtZero, 1e-4) << c.Name;
        EXPECT_NEAR(std::abs(Response(c.Coeffs, 2000, kRate)), c.At2000, 1e-4) << c.Name;
        EXPECT_NEAR(std::abs(Response(c.Coeffs, kRate / 2, kRate)), c.AtNyquist, 1e-4) << c.Name;
    }
}

// Dividing the warped frequencies puts s at exactly j for 2000 Hz. There the first-order section
// gives (1 - j) / (1 + j) = -j and the second-order one gives -1. The complex values are compared
// because an all-pass shows itself only in its phase.
TEST(BiquadDesign, AllPassesFollowTheirAnaloguePrototypes) {
    const auto warp = [](double hz) { return std::tan(std::numbers::pi * hz / kRate); };
    const BiquadCoeffs first = BiquadSetAllPass(2000, 3, kRate, true, kFirstOrderAllPass);
    const BiquadCoeffs second = BiquadSetAllPass(2000, 3, kRate, true, kSecondOrderAllPass);
    for (const double hz : {100, 1700, 2000, 15000}) {
        const std::complex<double> s{0, warp(hz) / warp(2000)};
        EXPECT_LT(std::abs(Response(first, hz, kRate) - (1.0 - s) / (1.0 + s)), 1e-4) << hz;
        EXPECT_LT(std::abs(Response(second, hz, kRate) - (s * s - s / 3.0 + 1.0) / (s * s + s / 3.0 + 1.0)),
                  1e-4)
            << hz;
    }
    // A type of 7 must give the same section as the first-order constant.
    EXPECT_EQ(BiquadSetAllPass(2000, 3, kRate, true, 7), first);
}

// The values were worked out separately from the formulas, with the shelves' two roundings.
TEST(BiquadDesign, RoundsAsTheTuningsExpect) {
    constexpr double kF = 1234.5, kQ = 0.9, kDb = 7.5, kFs = 44100;
    // Equality is exact, so even a reordered float operation can fail here. The low shelf shows
    // how to check a row by hand: its B sum to 0.16493 and 1 + A1 + A2 is 0.06955, a gain at zero
    // of 2.371, which is 7.5 dB.
    EXPECT_EQ(BiquadSetPeak(kF, kQ, kDb, kFs, true),
              (BiquadCoeffs{1.08143079f, -1.85221779f, 0.799811125f, -1.85221779f, 0.881241977f}));
    EXPECT_EQ(BiquadSetHighShelf(kF, kQ, kDb, kFs, true),
              (BiquadCoeffs{2.24153447f, -4.01311159f, 1.81230175f, -1.68053949f, 0.721264243f}));
    EXPECT_EQ(BiquadSetLowShelf(kF, kQ, kDb, kFs, true),
              (BiquadCoeffs{1.09667897f, -1.61296713f, 0.681217134f, -1.66065669f, 0.730206668f}));
}

TEST(BiquadDesign, GuardsAgainstDisabledFiltersAndHighFrequencies) {
    const struct {
        double Frequency;
        bool Enable;
        // Only high-pass and band-pass have a column, as the other kinds give the identity in
        // every row. Disabling wins over the frequency, and an enabled NaN counts as too high.
        BiquadCoeffs HighAndBandPass;
    } cases[] = {
        {1000, false, kIdentityCoeffs},   {kRate, false, kIdentityCoeffs}, {kRate / 2, true, kZeroCoeffs},
        {kRate * 1.1, true, kZeroCoeffs}, {kNaN, true, kZeroCoeffs},
    };
    for (const auto& [frequency, enable, highAndBandPass] : cases) {
        SCOPED_TRACE(frequency);
        EXPECT_EQ(BiquadSetHighPass(frequency, 1, kRate, enable), highAndBandPass);
        EXPECT_EQ(BiquadSetBandPass(frequency, 1, kRate, enable), highAndBandPass);
        EXPECT_EQ(BiquadSetLowPass(frequency, 1, kRate, enable), kIdentityCoeffs);
        EXPECT_EQ(BiquadSetAllPass(frequency, 1, kRate, enable, kSecondOrderAllPass), kIdentityCoeffs);
        EXPECT_EQ(BiquadSetPeak(frequency, 1, 6, kRate, enable), kIdentityCoeffs);
        EXPECT_EQ(BiquadSetHighShelf(frequency, 1, 6, kRate, enable), kIdentityCoeffs);
        EXPECT_EQ(BiquadSetLowShelf(frequency, 1, 6, kRate, enable), kIdentityCoeffs);
    }
}

TEST(BiquadDesign, GivesTheIdentityForWhatWouldBlowUp) {
    EXPECT_EQ(BiquadSetLowShelf(15000, 0.7, 6, kRate, true), kIdentityCoeffs);
    // In the usual shelf formula A = 10^(24/40) = 3.98, and (A + 1/A)(1/50 - 1) + 2 is about
    // -2.15, which has no real square root.
    EXPECT_EQ(BiquadSetHighShelf(1000, 50, 24, kRate, true), kIdentityCoeffs);
    EXPECT_EQ(BiquadSetHighPass(1000, 0, kRate, true), kIdentityCoeffs);
    EXPECT_EQ(BiquadSetLowPass(1000, -1, kRate, true), kIdentityCoeffs);
    EXPECT_EQ(BiquadSetBandPass(-1000, 1, kRate, true), kIdentityCoeffs);
    EXPECT_EQ(BiquadSetAllPass(-1000, 1, kRate, true, kFirstOrderAllPass), kIdentityCoeffs);
    // The numerator grows with 10^(2000/40) = 1e50, far beyond the largest float.
    EXPECT_EQ(BiquadSetPeak(1000, 1, 2000, kRate, true), kIdentityCoeffs);
}

TEST(BiquadDesign, KeepsPolesOnTheUnitCircle) {
    EXPECT_EQ(BiquadSetHighPass(0, 1, kRate, true), (BiquadCoeffs{1, -2, 1, -2, 1}));
    // The denominator factors into (z + 1)(z + 0.5), so one pole lies exactly on the circle. One
    // float step less in A2 moves it outside.
    EXPECT_TRUE(IsRealisable({1, 0, 0, 1.5f, 0.5f}));
    EXPECT_FALSE(IsRealisable({1, 0, 0, 1.5f, std::nextafter(0.5f, 0.0f)}));
    EXPECT_FALSE(IsRealisable({1, 0, 0, 0, std::nextafter(1.0f, 2.0f)}));
    // Poles at about 1 + a1 / 2 and -1 + a1 / 2: one outside, however small a1 is.
    EXPECT_TRUE(IsRealisable({1, 0, 0, 0, -1}));
    // 1e-28 vanishes when added to 1, even in double. It counts only if 1 + A2, exactly 0 here, is
    // formed first.
    EXPECT_FALSE(IsRealisable({1, 0, 0, 1e-28f, -1}));
    EXPECT_FALSE(IsRealisable({1, 0, 0, -1e-28f, -1}));
    // The low-pass of Q = 1e-30 rounds to such a pair.
    EXPECT_EQ(BiquadSetLowPass(100, 1e-30, kRate, true), kIdentityCoeffs);
}

}  // namespace
}  // namespace qxdsp
