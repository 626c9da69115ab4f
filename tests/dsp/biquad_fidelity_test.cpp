// Filters whose corner lies so low that their 24-bit words could not make them.
#include <gmock/gmock.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <string>

#include "dsp/biquad_fidelity.h"
#include "dsp/design/biquad_design.h"

namespace qxdsp {
namespace {

using Samples = std::vector<Q23Word>;

// A block that holds a design, or a set as it stands.
struct Block {
    Block(const BiquadDesign& design, WordFormat format, double rate) {
        FromDesign(Words, design, format, rate);
    }
    explicit Block(const BiquadCoeffs& coeffs, WordFormat format = WordFormat::New) {
        Words.FromFloat(coeffs, format);
    }

    std::vector<uint32_t> Parameter() const { return {WordsAt(&Words), WordsAt(&Words) + 8}; }

    // Runs the kernel over the samples, in calls of the most it takes.
    Samples Filtered(Samples samples) {
        FixedBiquad filter{};
        filter.Block = &Words;
        for (size_t done = 0; done < samples.size(); done += 512) {
            const auto n = static_cast<int32_t>(std::min<size_t>(512, samples.size() - done));
            filter.Process(samples.data() + done, samples.data() + done, n);
        }
        return samples;
    }

    BiquadCoeffBlock Words{};
};

double Peak(const Samples& samples, size_t from) {
    double peak = 0;
    for (size_t i = from; i < samples.size(); ++i) peak = std::max(peak, std::abs(samples[i] / 2147483648.0));
    return peak;
}

// The gain of the filter for a tone, once it has settled.
double ToneGainDb(Block& block, double hz, double rate) {
    constexpr double kAmplitude = 0.1;
    Samples tone(static_cast<size_t>(rate / 2));
    for (size_t i = 0; i < tone.size(); ++i) {
        const double x = kAmplitude * std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / rate);
        tone[i] = static_cast<int32_t>(std::lround(x * 0x7FFFFF)) * 256;
    }
    return 20 * std::log10(Peak(block.Filtered(tone), tone.size() / 2) / kAmplitude);
}

double ExactGainDb(const ExactCoeffs& c, double hz, double rate) {
    const std::complex<double> z = std::polar(1.0, -2 * std::numbers::pi * hz / rate);
    return 20 * std::log10(std::abs((c.B0 + z * (c.B1 + z * c.B2)) / (1.0 + z * (c.A1 + z * c.A2))));
}

struct SubAudio {
    std::string Name;
    BiquadDesign Design;
    double Rate;
};

std::vector<SubAudio> SubAudioDesigns() {
    constexpr double kButterworthQ = 0.7071;
    return {
        {"high-pass 1.5 Hz", Designed(BiquadSetHighPass, 1.5, kButterworthQ, 48000, true), 48000},
        {"low-pass 1 Hz", Designed(BiquadSetLowPass, 1, kButterworthQ, 48000, true), 48000},
        {"peak 2 Hz +12 dB", Designed(BiquadSetPeak, 2, 1, 12, 48000, true), 48000},
        {"low shelf 1 Hz +12 dB", Designed(BiquadSetLowShelf, 1, kButterworthQ, 12, 48000, true), 48000},
        {"high shelf 1 Hz +12 dB, slope 1", Designed(BiquadSetHighShelf, 1, 1, 12, 48000, true), 48000},
        {"high shelf 1 Hz +12 dB, slope 0.7", Designed(BiquadSetHighShelf, 1, kButterworthQ, 12, 48000, true),
         48000},
        {"all-pass 1.5 Hz", DesignedAllPass(1.5, kButterworthQ, 48000, true, kSecondOrderAllPass), 48000},
        {"high-pass 4 Hz", Designed(BiquadSetHighPass, 4, kButterworthQ, 192000, true), 192000},
        {"low-pass 6 Hz", Designed(BiquadSetLowPass, 6, kButterworthQ, 192000, true), 192000},
        {"peak 3 Hz -12 dB", Designed(BiquadSetPeak, 3, 2, -12, 192000, true), 192000},
        {"low shelf 1.5 Hz -6 dB", Designed(BiquadSetLowShelf, 1.5, kButterworthQ, -6, 192000, true), 192000},
        {"high shelf 2 Hz -9 dB", Designed(BiquadSetHighShelf, 2, 1, -9, 192000, true), 192000},
    };
}

TEST(BiquadFidelity, SubAudioDesignsNeitherRunAwayNorMissTheAudioBand) {
    for (const auto& [name, design, rate] : SubAudioDesigns()) {
        for (const WordFormat format : {WordFormat::New, WordFormat::Old}) {
            Block block(design, format, rate);

            Samples impulse(static_cast<size_t>(rate));
            impulse[0] = 0x01000000;
            // The kernel truncates, so a decay may end one unit below 0.
            EXPECT_LE(Peak(block.Filtered(impulse), impulse.size() / 2), 0x1p-23) << name << ": it rings on";
            if (format == WordFormat::Old) continue;  // which halves everything and saturates above 2

            EXPECT_TRUE(RunsAsDesigned(block.Words, design.Exact, format, rate)) << name;
            const double wanted = ExactGainDb(design.Exact, 1000, rate);
            if (wanted > -40) {
                EXPECT_NEAR(ToneGainDb(block, 1000, rate), wanted, 1) << name;
            } else {
                EXPECT_LT(ToneGainDb(block, 1000, rate), -40) << name;
            }
        }
    }
}

// Below audio, a high-pass, peak, low shelf or all-pass passes the band unchanged, a high shelf is its gain,
// and a low-pass passes nothing. The block's design copy is what stands in, which is what reads back.
TEST(BiquadFidelity, StandsInWithTheFlatSectionOfEachKind) {
    const struct {
        const char* Name;
        BiquadDesign Design;
        BiquadCoeffs StandIn;
    } cases[] = {
        {"high-pass", Designed(BiquadSetHighPass, 1.5, 0.7071, 48000, true), kIdentityCoeffs},
        {"low-pass", Designed(BiquadSetLowPass, 1, 0.7071, 48000, true), kZeroCoeffs},
        {"peak", Designed(BiquadSetPeak, 2, 1, 12, 48000, true), kIdentityCoeffs},
        {"low shelf", Designed(BiquadSetLowShelf, 1, 0.7071, 12, 48000, true), kIdentityCoeffs},
        {"high shelf", Designed(BiquadSetHighShelf, 1, 1, 12, 48000, true), {3.9810717f, 0, 0, 0, 0}},
        {"all-pass", DesignedAllPass(1.5, 0.7071, 48000, true, kSecondOrderAllPass), kIdentityCoeffs},
    };
    for (const auto& c : cases) {
        const Block block(c.Design, WordFormat::New, 48000);
        EXPECT_THAT(block.Words.Design.B0, testing::FloatEq(c.StandIn.B0)) << c.Name;
        EXPECT_EQ(block.Parameter(), Block(block.Words.Design).Parameter()) << c.Name;
        EXPECT_EQ(block.Parameter(), Block(c.StandIn).Parameter()) << c.Name;
        EXPECT_FALSE(RunsAsDesigned(Block(c.Design.Coeffs).Words, c.Design.Exact, WordFormat::New, 48000))
            << c.Name;
    }
}

// Every design that its words can run keeps them, whatever its kind, format and rate.
TEST(BiquadFidelity, KeepsTheWordsOfEveryAudibleDesign) {
    int designs = 0;
    for (const double rate : {44100.0, 48000.0, 96000.0, 192000.0}) {
        for (double hz = 20 * rate / 48000; hz < 20000; hz *= 1.3) {
            for (const double q : {0.3, 0.7071, 2.0, 10.0}) {
                std::vector<BiquadDesign> all{Designed(BiquadSetHighPass, hz, q, rate, true),
                                              Designed(BiquadSetLowPass, hz, q, rate, true),
                                              Designed(BiquadSetBandPass, hz, q, rate, true),
                                              DesignedAllPass(hz, q, rate, true, kSecondOrderAllPass)};
                for (const double db : {-12.0, 6.0, 12.0}) {
                    all.push_back(Designed(BiquadSetPeak, hz, q, db, rate, true));
                    all.push_back(Designed(BiquadSetLowShelf, hz, q, db, rate, true));
                    if (q <= 2) all.push_back(Designed(BiquadSetHighShelf, hz, q, db, rate, true));
                }
                for (const BiquadDesign& design : all) {
                    for (const WordFormat format : {WordFormat::New, WordFormat::Old}) {
                        ASSERT_EQ(Block(design, format, rate).Parameter(),
                                  Block(design.Coeffs, format).Parameter())
                            << hz << " Hz, Q " << q << ", " << rate << " Hz";
                        ++designs;
                    }
                }
            }
        }
    }
    EXPECT_GT(designs, 9000);
}

// A sample rate that has no 1 kHz leaves only the stability test, and poles on the circle fail it.
TEST(BiquadFidelity, JudgesStabilityOnTheWordsAlone) {
    const ExactCoeffs unknown{NAN, NAN, NAN, NAN, NAN};
    EXPECT_TRUE(RunsAsDesigned(Block({1, 0, 0, -1.5f, 0.75f}).Words, unknown, WordFormat::New, 1000));
    Block integrator(kIdentityCoeffs);
    const auto runs = [&] { return RunsAsDesigned(integrator.Words, unknown, WordFormat::New, 1000); };
    integrator.Words.MinusA1 = kFullScaleWord;  // y[n] = x[n] + (1 - 2^-23) y[n-1]
    EXPECT_TRUE(runs());
    integrator.Words.SetFeedbackShift(-1);  // twice that
    EXPECT_FALSE(runs());
    integrator.Words.SetFeedbackShift(0);
    integrator.Words.MinusA1 =
        static_cast<Q23Word>(0x80000000);  // -1 exactly: a pole on the circle at z = -1
    EXPECT_FALSE(runs());
}

}  // namespace
}  // namespace qxdsp
