/*
 * Designs Butterworth and elliptic cascades and measures them against theory, against reference
 * figures and in the fixed-point filter. The helpers turn a designer's output into a vector of
 * sections, and GainsDb sweeps the response of such a vector for its extremes. Warp and Unwarp
 * move between digital and analogue frequency, where the textbook formulas hold. The last tests
 * cover settings that are degenerate or extreme, for which the number of sections must still be
 * right or the poles still acceptable.
 */
#include "dsp/design/cascade_design.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

#include "dsp/biquad.h"
#include "dsp/design/biquad_design.h"
#include "dsp/design/frequency_response.h"

namespace qxdsp {
namespace {

using Cascade = std::vector<BiquadCoeffs>;
using std::numbers::pi;

constexpr double kRate = 48000;
// The stop band edge over the pass band edge, about 2.839, measured on the warped scale. A cutoff
// of 100 Hz puts it near 283.9 Hz.
constexpr double kStopBandRatio = 1 + 5 / std::numbers::e;

Cascade HighPass(int32_t order, double cutoff, double rate = kRate) {
    Cascade sections(3);
    // The designer returns how many of the three sections it used, and resize drops the rest.
    sections.resize(DesignButterworthHighPass(sections, order, cutoff, rate));
    return sections;
}

Cascade LowPass(int32_t order, double cutoff, double rippleDb, double rate = kRate) {
    Cascade sections(3);
    sections.resize(DesignEllipticLowPass(sections, order, cutoff, rippleDb, rate));
    return sections;
}

Cascade BandPass(double lower, double upper, double rippleDb, double rate = kRate) {
    Cascade sections(3);
    // The designer wants centre and width, so edges of 100 and 300 Hz go in as 200 and 200.
    sections.resize(DesignEllipticBandPass(sections, (lower + upper) / 2, upper - lower, rippleDb, rate));
    return sections;
}

// The bilinear transform's frequency axis: kRate / 4 maps to 1, and kRate / 2 towards infinity.
double Warp(double hz) { return std::tan(pi * hz / kRate); }
double Unwarp(double analog) { return std::atan(analog) * kRate / pi; }

struct GainRange {
    double Lowest = std::numeric_limits<double>::max();
    // lowest() is needed, as min() is the smallest positive double and would hide gains below 0
    // dB.
    double Highest = std::numeric_limits<double>::lowest();
};

GainRange GainsDb(std::span<const BiquadCoeffs> cascade, double from, double to) {
    constexpr int kSteps = 2000;
    GainRange range;
    for (int i = 0; i <= kSteps; ++i) {
        // Steps by equal ratios, both ends included, so from must be above 0.
        const double db = GainDb(cascade, from * std::pow(to / from, static_cast<double>(i) / kSteps), kRate);
        range = {std::min(range.Lowest, db), std::max(range.Highest, db)};
    }
    return range;
}

// The ripple hangs below 0 dB: peaks touch 0, troughs touch -rippleDb, and the upper edge is where
// the gain last equals -rippleDb.
void ExpectPassBand(const Cascade& cascade, double from, double to, double rippleDb) {
    const GainRange range = GainsDb(cascade, from, to);
    EXPECT_NEAR(range.Highest, 0, 0.02);
    EXPECT_NEAR(range.Lowest, -rippleDb, 0.02);
    EXPECT_NEAR(GainDb(cascade, to, kRate), -rippleDb, 0.02);
}

TEST(CascadeDesign, ButterworthIsMaximallyFlat) {
    for (const int32_t order : {1, 2, 3, 4}) {
        for (const double cutoff : {40, 1000, 20000}) {
            const Cascade cascade = HighPass(order, cutoff);
            EXPECT_EQ(std::ssize(cascade), (order + 1) / 2);
            for (const double hz : {cutoff / 4, cutoff, cutoff * 1.1, 23000.0}) {
                // At the cutoff the ratio is 1, so every order gives -10 log10(2) = -3.01 dB.
                const double expected = -10 * std::log10(1 + std::pow(Warp(cutoff) / Warp(hz), 2 * order));
                EXPECT_NEAR(GainDb(cascade, hz, kRate), expected, 0.03)
                    << order << ", " << cutoff << ", " << hz;
            }
        }
    }
}

TEST(CascadeDesign, EllipticLowPassMeetsItsReferenceFigures) {
    const struct {
        int32_t Order;
        double Hz, Db;
    } cases[] = {{6, 0, -1},       {6, 100, -1},    {6, 200, -64.2},
                 {6, 283.9, -107}, {4, 200, -38.8}, {4, 283.9, -65.4}};
    // An even order starts at the bottom of its ripple, hence -1 dB at 0 Hz.
    for (const auto& c : cases) {
        EXPECT_NEAR(GainDb(LowPass(c.Order, 100, 1), c.Hz, kRate), c.Db, 0.06) << c.Order << ", " << c.Hz;
    }
}

TEST(CascadeDesign, EllipticLowPassRipplesEquallyInBothBands) {
    for (const int32_t order : {2, 3, 4, 5, 6}) {
        for (const auto& [cutoff, rippleDb] : {std::pair{200.0, 0.1}, {2000, 1}, {15000, 3}}) {
            SCOPED_TRACE(testing::Message() << order << ", " << cutoff);
            const Cascade cascade = LowPass(order, cutoff, rippleDb);
            ExpectPassBand(cascade, cutoff / 100, cutoff, rippleDb);

            // Scaling must happen on the warped axis. A cutoff of 15000 Hz gives an edge near 20.5
            // kHz, whereas scaling in hertz would land beyond half the rate.
            const double stop = Unwarp(Warp(cutoff) * kStopBandRatio);
            // The sweep starts past the edge so that it finds the later ripple peaks, which must
            // be as high as the edge itself.
            EXPECT_NEAR(GainsDb(cascade, stop * 1.05, kRate / 2).Highest, GainDb(cascade, stop, kRate), 0.05);
        }
    }
}

TEST(CascadeDesign, EllipticBandPassIsTheTransformedLowPass) {
    const struct {
        double Lower, Upper, RippleDb;
    } cases[] = {{100, 300, 1}, {990, 1010, 0.5}, {60, 22000, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Lower);
        const Cascade cascade = BandPass(c.Lower, c.Upper, c.RippleDb);
        EXPECT_EQ(cascade.size(), 2u);
        ExpectPassBand(cascade, c.Lower, c.Upper, c.RippleDb);

        // A cutoff of kRate / 4 warps to 1, which makes this the normalised prototype.
        const Cascade prototype = LowPass(2, kRate / 4, c.RippleDb);
        for (const double hz : {c.Lower / 2, c.Lower, c.Upper * 1.05}) {
            // The low-pass to band-pass mapping sends the upper edge to 1 and the lower to -1.
            // Unwarp then yields a negative frequency, at which a filter with real coefficients
            // has the same gain.
            const double w =
                (Warp(hz) - Warp(c.Lower) * Warp(c.Upper) / Warp(hz)) / (Warp(c.Upper) - Warp(c.Lower));
            EXPECT_NEAR(GainDb(cascade, hz, kRate), GainDb(prototype, Unwarp(w), kRate), 0.1) << hz;
        }
    }
}

TEST(CascadeDesign, BandPassThatReachesZeroIsALowPass) {
    for (const double lower : {1, 0, -100}) {
        // A lower edge of 1 Hz already counts as zero. The identity keeps the count at two
        // sections.
        EXPECT_EQ(BandPass(lower, 400, 1), (Cascade{LowPass(2, 400, 1).front(), kIdentityCoeffs}));
    }
}

TEST(CascadeDesign, NoSectionNeedsHeadroomOrALargeCoefficient) {
    for (const double hz : {40, 300, 5000, 23000}) {
        for (const double rippleDb : {0.01, 1.0, 12.0}) {
            for (const Cascade& cascade :
                 {HighPass(4, hz), LowPass(4, hz, rippleDb), LowPass(6, hz, rippleDb),
                  BandPass(20, hz, rippleDb), BandPass(hz * 0.9, hz, rippleDb)}) {
                for (size_t i = 0; i < cascade.size(); ++i) {
                    SCOPED_TRACE(testing::Message() << hz << " Hz, " << rippleDb << " dB, section " << i);
                    const BiquadCoeffs& c = cascade[i];
                    EXPECT_LE(std::max({std::abs(c.B0), std::abs(c.B1), std::abs(c.B2)}), 2);
                    // Measures the chain up to and including this section, so the order of
                    // sections and the split of gain between them matter, not just the total
                    // response.
                    const double peakDb = GainsDb(std::span(cascade).first(i + 1), 1, kRate / 2).Highest;
                    EXPECT_LT(peakDb, 3);
                    // A stage that sank too low would lose the signal's low bits for the sections
                    // after it.
                    EXPECT_GT(peakDb, -rippleDb - 0.5);
                }
            }
        }
    }
}

// A sine at the chain's full level, fitted over the last of three seconds.
TEST(CascadeDesign, RunsCleanlyInFixedPoint) {
    constexpr int32_t kSecond = 48000;
    constexpr double kAmplitude = kMax24 >> kHeadroomBits;
    const struct {
        Cascade Sections;
        double Hz;
    } cases[] = {
        {HighPass(4, 60), 80}, {LowPass(6, 100, 1), 95}, {LowPass(4, 80, 1), 50}, {BandPass(80, 240, 1), 90}};

    for (const auto& c : cases) {
        SCOPED_TRACE(c.Hz);
        const auto phasor = [&](int32_t n) { return std::polar(1.0, 2 * pi * c.Hz * n / kRate); };
        std::vector<Q23Word> signal(3 * kSecond);
        for (int32_t n = 0; n < 3 * kSecond; ++n)
            signal[n] = WordOf(static_cast<int32_t>(kAmplitude * phasor(n).imag()));
        for (const BiquadCoeffs& section : c.Sections) {
            BiquadCoeffBlock block{};
            FixedBiquad filter{};
            filter.Init(block);
            block.FromFloat(section, WordFormat::New);
            filter.Process(signal.data(), signal.data(), 3 * kSecond);
        }

        // Two seconds are left for the transients to die away. Each test frequency is a whole
        // number of hertz, so the tail holds whole cycles and starts at the phase of sample 0.
        const auto tail = std::span(signal).last(kSecond);
        std::complex<double> fit;
        // Correlates the tail with the tone. Over whole cycles an offset and the mirror frequency
        // sum to zero, so the size of fit is the amplitude of the sine.
        for (int32_t n = 0; n < kSecond; ++n) fit += 2.0 * ValueOf(tail[n]) / kSecond * std::conj(phasor(n));
        double worstError = 0;
        for (int32_t n = 0; n < kSecond; ++n) {
            // What remains after taking away the fitted sine is rounding noise, distortion and
            // offset. Its worst sample must stay below a hundred-thousandth of the amplitude.
            worstError = std::max(worstError, std::abs(ValueOf(tail[n]) - (fit * phasor(n)).real()));
        }
        EXPECT_NEAR(ToDb(std::abs(fit) / kAmplitude), GainDb(c.Sections, c.Hz, kRate), 0.1);
        EXPECT_LT(ToDb(worstError / kAmplitude), -100);
    }
}

TEST(CascadeDesign, LowCutoffsKeepTheirPolesInsideTheCircleInFixedPoint) {
    for (double hz = 0.01; hz < 30; hz *= 1.01) {
        for (const Cascade& cascade : {HighPass(4, hz), LowPass(6, hz, 1), BandPass(hz, 200, 1)}) {
            for (const BiquadCoeffs& section : cascade) {
                BiquadCoeffBlock block{};
                block.FromFloat(section, WordFormat::New);
                // A pole reaches z = 1 when -A1 - A2 reaches 1. For an ideal second-order section
                // at 0.01 Hz the distance is only about 1.7e-12, far less than one 24-bit step of
                // 1.2e-7, so plain rounding could close it.
                const double feedback = ValueOf(block.MinusA1) + ValueOf(block.MinusA2);
                // kMax24 + 1 stands for 1.0, and FeedbackScale restores the size of the stored
                // words.
                ASSERT_LT(feedback * block.FeedbackScale, kMax24 + 1) << hz;
            }
        }
    }
}

TEST(CascadeDesign, DegenerateSettingsGiveIdentitySections) {
    using Limits = std::numeric_limits<double>;
    const Cascade two(2, kIdentityCoeffs), three(3, kIdentityCoeffs);
    for (const double bad : {0.0, -100.0, Limits::quiet_NaN(), Limits::infinity(), -Limits::infinity()}) {
        SCOPED_TRACE(bad);
        EXPECT_THAT((std::array{LowPass(6, bad, 1), LowPass(6, 100, bad), LowPass(6, 100, 1, bad)}),
                    testing::Each(three));
        // Going through the edges, an infinite bad also turns the width of the centre case into
        // NaN, and a zero bad gives edges of -50 and 50 Hz, which is no low-pass because the
        // centre is 0.
        EXPECT_THAT((std::array{HighPass(4, bad), HighPass(4, 100, bad), BandPass(100, 100 + bad, 1),
                                BandPass(bad - 50, bad + 50, 1), BandPass(100, 200, bad),
                                BandPass(100, 200, 1, bad)}),
                    testing::Each(two));
    }
    for (const double hz : {kRate / 2, kRate * 1.1}) {
        EXPECT_THAT((std::array{HighPass(4, hz), LowPass(4, hz, 1), BandPass(100, hz, 1)}),
                    testing::Each(two));
    }
    EXPECT_EQ(LowPass(8, 100, 1), three) << "no room for a fourth section";
    // A negative order yields no sections at all, not identities.
    EXPECT_EQ(LowPass(-2, 100, 1), Cascade{});
}

TEST(CascadeDesign, ExtremeSettingsStayRealisable) {
    for (const double hz : {1e-300, 1e-3, 1.0, 23999.999}) {
        for (const double rippleDb : {1e-300, 1e-9, 1.0, 200.0, 1e30}) {
            for (const Cascade& cascade :
                 {HighPass(4, hz), LowPass(6, hz, rippleDb), BandPass(hz / 2, hz, rippleDb)}) {
                // Asks only for acceptable poles and coefficients, not for a response. In the
                // usual ripple factor, 10^(dB / 10) - 1, a ripple of 1e30 overflows and one of
                // 1e-300 rounds to 0.
                EXPECT_THAT(cascade, testing::Each(testing::Truly(IsRealisable))) << hz << ", " << rippleDb;
            }
        }
    }
}

}  // namespace
}  // namespace qxdsp
