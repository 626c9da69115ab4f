/*
 * Checks the test-signal generators: the random sequence, the sine oscillator and the slope of the
 * pink noise.
 */
#include "dsp/test_signals.h"

#include <gtest/gtest.h>

#include "support/signals.h"

namespace qxdsp {
namespace {

using namespace test;

TEST(TestSignals, TheGeneratorIsTheMinimalStandard) {
    RestartParkMillerRandom();
    EXPECT_EQ(ParkMillerRandom(), 16807u);
    // Discards draws 2 to 9999, so that the next one is the ten-thousandth.
    for (int i = 2; i < 10000; ++i) ParkMillerRandom();
    EXPECT_EQ(ParkMillerRandom(), 1043618065u);  // Park and Miller's own check value
}

TEST(TestSignals, TheOscillatorIsASine) {
    SineOscillator sine{};
    sine.Init();
    sine.SetFrequency(440, 48000);
    Samples out(4800);
    sine.Process(out.data(), 4800, 1);
    const Samples ideal = Sine(440, 0.25, out.size());
    EXPECT_EQ(out[0], 0);
    for (size_t i = 0; i < out.size(); ++i)
        ASSERT_NEAR(out[i] / kFullScale, ideal[i] / kFullScale, 0.001) << i;
}

TEST(TestSignals, PinkNoiseFallsThreeDecibelsPerOctave) {
    Samples white(16384), pink(white.size());
    RestartParkMillerRandom();
    WhiteNoise(white.data(), static_cast<int32_t>(white.size()), 3);
    // Restarting gives the pink noise the same random sequence as the white, so the ratio of the
    // two spectra is the filter's own gain instead of a comparison of two random signals.
    RestartParkMillerRandom();
    PinkNoise filter{};
    filter.Process(pink.data(), static_cast<int32_t>(pink.size()), 3);

    const auto gainDb = [&](double hz) {
        double out = 0, in = 0;
        // Sums the power at eleven points 3 Hz apart, which steadies the ratio where a single
        // point of the noise happens to be weak.
        for (int bin = -5; bin <= 5; ++bin) {
            out += std::norm(Transform(pink, hz + 3 * bin));
            in += std::norm(Transform(white, hz + 3 * bin));
        }
        return Db(std::sqrt(out / in));
    };
    for (const double hz : {250, 500, 1000, 2000, 4000, 8000})
        EXPECT_NEAR(gainDb(hz) - gainDb(2 * hz), 3, 0.3) << hz;
}

}  // namespace
}  // namespace qxdsp
