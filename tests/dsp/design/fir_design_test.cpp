/*
 * Tests the path from a curve in dB per frequency band to FIR taps and back. One pair of functions
 * maps bands to equally wide bins, the larger band or the first one winning where several share a
 * bin. The designs turn such bins into taps, the Hamming one from the first-band mapping and the
 * plain one from the maximum. The results are held against exact constants, a cosine series in
 * double precision and the response computed from the taps.
 */
#include "dsp/design/fir_design.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <limits>
#include <numeric>
#include <vector>

#include "dsp/design/frequency_response.h"

namespace qxdsp {
namespace {

using Curve = std::array<float, kFreqBandCount>;
using testing::Each;
using testing::FloatNear;

constexpr int32_t kRate = 48000;

Curve BandNumbers() {
    Curve curve;
    // Each band holds its own index, so the value found in a bin tells which band filled it.
    std::iota(curve.begin(), curve.end(), 0.0f);
    return curve;
}

// A smooth rise of 12 dB around 3000 Hz.
Curve Shelf() {
    Curve curve;
    for (size_t i = 0; i < kFreqBandCount; ++i) {
        // tanh(ln r) is (r^2 - 1) / (r^2 + 1): 9000 Hz has r = 3 and gets 6 x 0.8 = 4.8 dB, 1000
        // Hz gets -4.8 dB.
        curve[i] = static_cast<float>(6 * std::tanh(std::log(kFreqBandTable[i].Centre / 3000)));
    }
    return curve;
}

TEST(FreqBandTable, HasEightyBandsToTheDecade) {
    // Doubles near 10 are about 1.8e-15 apart, so this tolerance admits just one value for the
    // centre.
    EXPECT_NEAR(kFreqBandTable[0].Centre - 10, 4.6e-14, 1e-15);
    EXPECT_NEAR(kFreqBandTable[0].Lower, 9.8566, 1e-4);
    EXPECT_NEAR(kFreqBandTable[160].Centre, 1000, 1e-9);
    EXPECT_NEAR(kFreqBandTable[264].Upper, 20242.84, 1e-2);
}

TEST(FirDesign, SharedBinsTakeTheLargestOrTheFirstBand) {
    // Bins are 46.875 Hz wide: bands 0 to 53 fall into bin 0, 54 to 77 into bin 1, and the last ends in bin
    // 431.
    std::vector<double> bins(512);
    // Band 54 spans about 46.6 Hz to 48.0 Hz, across the edge at 46.875 Hz. The maximum counts it
    // in bin 0 as well, while the first-band mapping gives it to bin 1 only.
    MapBandsToBinsMax(BandNumbers(), bins, kRate);
    EXPECT_THAT((std::array{bins[0], bins[1], bins[430], bins[431]}),
                testing::ElementsAre(54, 78, 264, -120));
    MapBandsToBinsFirst(BandNumbers(), bins, kRate);
    EXPECT_THAT((std::array{bins[0], bins[1], bins[430], bins[431]}), testing::ElementsAre(0, 54, 264, -120));

    // The maximum starts from the floor of -120, so a deeper curve cannot pull a bin below it. The
    // first-band mapping passes -200 through.
    Curve deep;
    deep.fill(-200);
    MapBandsToBinsMax(deep, bins, kRate);
    EXPECT_THAT(bins, Each(-120));
    MapBandsToBinsFirst(deep, bins, kRate);
    EXPECT_EQ(bins[100], -200);
}

// Bins 3000 Hz wide, which the two mappings fill differently from a curve that repeats every seven bands.
TEST(FirDesign, GivesTheseTapsToTheBit) {
    Curve curve;
    for (size_t i = 0; i < kFreqBandCount; ++i) curve[i] = static_cast<float>(static_cast<int>(i % 7) - 3);
    const struct {
        size_t TapCount;
        bool Hamming;
        std::vector<float> Taps;
    } cases[] = {
        {8,
         false,
         {0x1.e73bcp-4f, -0x1.428e68p-3f, 0x1.7bea5ap-3f, 0x1.377e2cp+0f, 0x1.7bea5ap-3f, -0x1.428e68p-3f,
          0x1.e73bcp-4f, 0}},
        {8,
         true,
         {-0x1.72ee04p-9f, -0x1.ab8f34p-4f, 0x1.e4c20cp-4f, 0x1.d4318ap-1f, 0x1.e4c20cp-4f, -0x1.ab8f34p-4f,
          -0x1.72ee04p-9f, 0}},
        {5, false, {0x1.7bea5ap-3f, 0x1.377e2cp+0f, 0x1.7bea5ap-3f, -0x1.428e68p-3f, 0}},
        {5, true, {0x1.bdc8fap-5f, 0x1.ab0fccp-1f, 0x1.ff0574p-4f, -0x1.3b0294p-4f, 0}},
    };
    for (const auto& c : cases) {
        // Five taps use the same eight bins as eight taps do, so the unwindowed values agree once
        // the peak moves from index 3 to index 1.
        std::vector<float> taps(c.TapCount);
        (c.Hamming ? DesignFirFromBandsHamming : DesignFirFromBands)(curve, taps, kRate);
        EXPECT_EQ(taps, c.Taps) << c.TapCount << (c.Hamming ? " with" : " without") << " a window";
    }
}

TEST(FirDesign, LeavesOutWhatLiesAboveHalfTheSampleRate) {
    for (const auto map : {MapBandsToBinsMax, MapBandsToBinsFirst}) {
        // Band 240 spans 9857 Hz to 10145 Hz, so its centre is already beyond the last bin.
        std::vector<double> memory(2048, 1234);
        const auto bins = std::span(memory).first(512);
        map(BandNumbers(), bins, 19900);
        EXPECT_EQ(bins.back(), 240);
        // No band number equals 1234, so this count shows both that each of the 512 bins was
        // written and that nothing after them was.
        EXPECT_EQ(std::count(memory.begin(), memory.end(), 1234), 2048 - 512);

        // At a rate of 1 the bins end at 0.5 Hz, below the lowest band. That rate, zero and a
        // negative one all leave the bins at the floor.
        for (const double rate : {1, 0, -48000}) {
            map(BandNumbers(), bins, rate);
            EXPECT_EQ(std::count(bins.begin(), bins.end(), -120), 512) << rate;
        }
    }
}

// For bins b[k], the response at distance n from the peak is
//   2/N cos(pi n / N) sum of b[k] cos(2 pi (k + 1/2) n / N).
TEST(FirDesign, TapsAreTheCosineSeriesOfTheBins) {
    using std::numbers::pi;
    // The second number is the transform length, twice the tap count rounded up to a power of two:
    // 33 becomes 64, then 128.
    for (const auto& [tapCount, length] : {std::pair{1, 2}, {2, 4}, {33, 128}, {100, 256}, {512, 1024}}) {
        for (const bool hamming : {false, true}) {
            std::vector<double> bins(length / 2);
            // The taps start at 1 so that the closing 0 has to be written by the design.
            std::vector<float> taps(tapCount, 1);
            (hamming ? MapBandsToBinsFirst : MapBandsToBinsMax)(Shelf(), bins, kRate);
            (hamming ? DesignFirFromBandsHamming : DesignFirFromBands)(Shelf(), taps, kRate);

            for (int tap = 0; tap < tapCount - 1; ++tap) {
                // The peak lies at index tapCount / 2 - 1 in integer division, which is 15 for 33
                // taps.
                const double angle = pi * (tap + 1 - tapCount / 2) / length;
                double sum = 0;
                for (int k = 0; k < length / 2; ++k)
                    sum += std::pow(10, bins[k] / 20) * std::cos((2 * k + 1) * angle);
                // For an even count the window reaches 0.54 + 0.46 = 1 exactly at the peak.
                const double window = hamming ? 0.54 - 0.46 * std::cos(2 * pi * (tap + 1) / tapCount) : 1;
                ASSERT_NEAR(taps[tap], 2 * sum / length * std::cos(angle) * window, 1e-7)
                    << tapCount << ", " << tap;
            }
            EXPECT_EQ(taps.back(), 0);
        }
    }
    // An empty span of taps only has to be accepted.
    DesignFirFromBands(Shelf(), {}, kRate);
}

TEST(FirDesign, ResponseFollowsTheCurve) {
    const Curve curve = Shelf();
    for (const auto design : {DesignFirFromBands, DesignFirFromBandsHamming}) {
        for (const int32_t rate : {16000, 44100, 48000}) {
            std::vector<float> taps(512);
            design(curve, taps, rate);
            // The loop needs no bound on i, because even 48000 / 3 = 16000 Hz lies below the last
            // centre in the table.
            for (size_t i = 0; kFreqBandTable[i].Centre < rate / 3; ++i) {
                const double db = ToDb(std::abs(FirResponse(taps, kFreqBandTable[i].Centre, rate)));
                ASSERT_NEAR(db, curve[i], 0.25) << rate << ", band " << i;
            }
        }
    }
}

TEST(FirDesign, MeasuresTheResponseThatWasAchieved) {
    Curve curve = Shelf();
    std::vector<float> taps(256), expectedTaps(256);
    DesignFirFromBandsHamming(curve, expectedTaps, 96000);
    // The curve goes in as the wish and comes back as the response of the designed taps, so it is
    // compared after the call.
    DesignAndMeasureFir(curve, taps, 96000);
    EXPECT_EQ(taps, expectedTaps);
    for (size_t i = 0; i < 260; ++i) {
        ASSERT_NEAR(curve[i], ToDb(std::abs(FirResponse(taps, kFreqBandTable[i].Centre, 96000))), 0.02) << i;
    }
}

TEST(FirDesign, MeasuresTrivialFiltersAtAnyRate) {
    const struct {
        std::vector<float> Taps;
        float Db;
    } cases[] = {{{}, 0}, {{1}, 0}, {{0, 0, 10}, 20}, {{0, 0}, -130}};
    // No taps at all count as a unit filter, a delayed tap of 10 gives 20 dB whatever its delay,
    // and silence reads as -130 dB instead of minus infinity.
    for (const auto& c : cases) {
        for (const uint32_t rate : {0u, 8000u, 48000u, std::numeric_limits<uint32_t>::max()}) {
            Curve curve = BandNumbers();
            MeasureFirBandResponse(c.Taps, curve, rate);
            EXPECT_THAT(curve, Each(FloatNear(c.Db, 1e-4f))) << c.Taps.size() << " taps at " << rate;
        }
    }
}

}  // namespace
}  // namespace qxdsp
