// The compressor, the limiter, the detectors and the waveshaper.
#include <gtest/gtest.h>

#include <memory>

#include "dsp/compressor.h"
#include "dsp/harmonic_generator.h"
#include "dsp/limiter.h"
#include "dsp/peak_meter.h"
#include "dsp/rms_detector.h"
#include "dsp/time_constants.h"
#include "support/signals.h"

namespace qxdsp {
namespace {

using namespace test;

// Passes one buffer for all three pointers, so every test that uses this also checks processing in
// place. An empty vector makes a call with no frames.
template <class Dynamics>
Samples Through(Dynamics& dynamics, Samples samples) {
    dynamics.Process(samples.data(), samples.data(), samples.data(), static_cast<int32_t>(samples.size()));
    return samples;
}

void SetFactors(PeakCompressorParams& params, float target) {
    params.Target.Store(ToPackedPair(target));
    params.EnvDecay.Store(ToPackedPair(CompressorTimeConstant(1, 48000)));
    params.Attack.Store(ToPackedPair(CompressorTimeConstant(10, 48000)));
    params.Release.Store(ToPackedPairQuarter(CompressorReleaseConstant(20, 48000)));
    params.MinGain.Store(ToPackedPairQuarter(0.1f));
    params.MaxGain.Store(ToPackedPairQuarter(2.0f));
}

// The input is a negative constant, so the detector must work on the magnitude while the output
// keeps its sign. After 480 frames, one attack time of 10 ms, the gain is down to 1/e. After 9600
// it has settled: 0.05 / 0.4 = 0.125, whereas 0.05 / 0.9 falls under the minimum of 0.1 and 0.05 /
// 0.001 exceeds the maximum of 2.
TEST(PeakCompressor, MovesWithItsTimesAndSettlesOnTheTargetOrALimit) {
    const struct {
        double Level;
        size_t Frames;
        double Gain;
    } cases[] = {
        {0.8, 480, std::exp(-1)},
        {0.4, 9600, 0.125},
        {0.9, 9600, 0.1},
        {0.001, 9600, 2},
    };
    for (const auto& c : cases) {
        PeakCompressorParams params{};
        PeakCompressor compressor{};
        compressor.Init(params);
        // Values stored after Init still take effect, so the compressor reads params while it runs
        // and params must outlive it.
        SetFactors(params, 0.05f);
        const Samples out = Through(compressor, Samples(c.Frames, ToSample(-c.Level)));
        EXPECT_NEAR(compressor.CurrentGain() / c.Gain, 1, 0.02) << c.Level;
        EXPECT_NEAR(out.back() / kFullScale / (-c.Level * c.Gain), 1, 0.02) << c.Level;
    }
}

TEST(PeakCompressor, HoldsItsGainJustBelowUnityUntilItIsTuned) {
    PeakCompressorParams params{};
    PeakCompressor compressor{};
    compressor.Init(params);
    EXPECT_EQ(compressor.Env, PackedPair::Of(0xFFFFF));
    Through(compressor, Noise(1, 100));
    EXPECT_EQ(compressor.Gain.Load(), PackedPair::Of(0x1FFFFF));

    // The magnitude of the lowest sample is 2^31, which is 0x800000 without its low byte, one more
    // than the largest positive 24-bit value.
    Through(compressor, {INT32_MIN});
    EXPECT_EQ(compressor.Env.Low, 0x800000);

    // The reset puts the low half of the gain at exact unity and keeps the 5 in the high half. The
    // envelope keeps its 0x800000 too.
    compressor.Gain.High = 5;
    compressor.ResetGain();
    Through(compressor, {});
    EXPECT_EQ(compressor.Gain.Load(), (PackedPair{kUnityQ21, 5}));
    EXPECT_EQ(compressor.Env.Low, 0x800000);
}

TEST(PeakCompressor, TestsTheHighestGainFirst) {
    // The minimum of 300 lies above the maximum of 100, which makes the order of the tests
    // visible: 101 exceeds the maximum and becomes 100, while 100 passes that test and is then
    // raised to 300.
    const DynamicsSettings crossed{0, 0, 0, 0, 300, 100};
    EXPECT_EQ(crossed.Limit(101), 100);
    EXPECT_EQ(crossed.Limit(100), 300);
}

TEST(Limiter, DelaysByItsDelaySize) {
    for (const int32_t delay : {0, 1, 192, 959, 960}) {
        LimiterParams params{};
        const auto limiter = std::make_unique<FixedLookAheadLimiter>();
        limiter->Init(params);
        params.DelaySize = delay;
        Samples expected(2000);
        // The impulse must come out unchanged in size, so a limiter that has just been initialised
        // has a gain of exactly one.
        expected[delay] = 0x100000;
        Samples in(2000);
        in[0] = 0x100000;
        EXPECT_EQ(Through(*limiter, in), expected) << delay;
    }
    EXPECT_EQ(LimiterDelaySamples(-1, 48000), 0);
    // 25 ms would be 1200 samples; the result stops at 960, which is 20 ms.
    EXPECT_EQ(LimiterDelaySamples(25, 48000), 960);
}

TEST(Limiter, ByFactorsAndWithoutDelayItIsACompressor) {
    LimiterParams params{};
    PeakCompressor compressor{};
    const auto limiter = std::make_unique<FixedLookAheadLimiter>();
    limiter->Init(params);
    compressor.Init(params.Dynamics);
    // Init alone leaves the compressor's gain one unit below unity, which would spoil the exact
    // comparison with the limiter.
    compressor.ResetGain();
    SetFactors(params.Dynamics, 0.05f);
    params.DelaySize = 0;

    Samples limited = Noise(0.5, 2000);
    limiter->ProcessByFactors(limited.data(), limited.data(), limited.data(), 2000);
    EXPECT_EQ(limited, Through(compressor, Noise(0.5, 2000)));
}

TEST(RmsDetector, GivesTheRootOfTheSmoothedSquare) {
    const auto settle = [](const Samples& in, int32_t smoothing) {
        PackedPair meanSquare{};
        Plane level{};
        const RmsStep step{&meanSquare, smoothing, in.data(), level.data()};
        // The step points to meanSquare, so the smoothing carries on from block to block for 48000
        // samples in all, and only the last level is returned.
        for (int block = 0; block < 100; ++block) RunSteps(std::span(&step, 1), 480);
        return level[479];
    };
    EXPECT_EQ(settle(Samples(480, 0x40000000), 0), 0x40000000);
    // A level of 1.0 does not fit a signed word, so it appears as the bit pattern of INT32_MIN.
    EXPECT_EQ(settle(Samples(480, INT32_MIN), 0), INT32_MIN);
    EXPECT_NEAR(settle(Sine(1000, 0.5, 480), 0x7FF585) / kFullScale, 0.5 / std::sqrt(2), 0.002);
}

TEST(HarmonicGenerator, FollowsItsCurveAsFarAsItsReciprocalConverges) {
    // A step of 1/256 is exact in binary, so the loop ends on 1 itself.
    for (double x = -1; x <= 1; x += 1.0 / 256) {
        Q23Word sample = ToSample(x);
        HarmonicGenerator(&sample, 1, 3);

        const double a = std::clamp(5.5996 * x, -1.0, 1.0), knee = 0.2 + 0.71434 * std::abs(a);
        // Newton's iteration for 1 / (8 knee), from a linear first guess. Each step squares the
        // relative error as long as the factor is not capped: at a = 0 the guess is 0.259 for a
        // true 0.625, and the error goes from 0.586 through 0.343 and 0.118 to 0.014.
        double reciprocal = (6 - 8 * knee) / 17;
        for (int step = 0; step < 3; ++step) reciprocal *= 1 + std::min(1.0, 1 - 8 * reciprocal * knee);
        ASSERT_NEAR(sample / kFullScale, a * reciprocal, 1e-4) << x;
        // Here |a| stays below 0.35, where three steps come close enough to compare with the true
        // quotient.
        if (std::abs(x) < 1.0 / 16) {
            ASSERT_NEAR(sample / kFullScale, a / (8 * knee), 1e-3) << x;
        }
    }
}

// Worked through the DSP's steps by hand: the low byte is ignored, rounding goes up at one half, and past
// |a| = 0.77 the reciprocal diverges and saturates, so full scale comes out inverted.
TEST(HarmonicGenerator, RoundsAsTheDspDoes) {
    const struct {
        Q23Word In;
        int32_t Shift;
        Q23Word Out;
    } cases[] = {
        {0, 3, 0},
        {0x000001FF, 3, 0x400},
        {-0x100, 3, -0x400},
        {0x00123400, 3, 0x003E2A00},
        {0x0089ABFF, 3, 0x01B7DB00},
        {-0x0089AB00, 3, -0x01B7DB00},
        {0x02000000, 3, 0x054E2200},
        {0x7FFFFF00, 3, -1328602624},
        {INT32_MIN, 3, 1328602880},
        {0x0089ABFF, 0, 30829056},
        {0x05000000, 0, 264815616},
        {0x0089ABFF, 5, 23516928},
        {0x05000000, 5, -132628992},
    };
    for (const int32_t shift : {0, 3, 5}) {
        // Enough copies for the vector kernel to take most of them.
        Samples block;
        for (int copy = 0; copy < 8; ++copy) {
            // Cases for another shift become zeros, which keeps each case at its own index modulo
            // the 13 entries.
            for (const auto& c : cases) block.push_back(c.Shift == shift ? c.In : 0);
        }
        HarmonicGenerator(block.data(), static_cast<int32_t>(block.size()), shift);
        for (size_t i = 0; i < block.size(); ++i) {
            const auto& c = cases[i % std::size(cases)];
            ASSERT_EQ(block[i], c.Shift == shift ? c.Out : 0) << std::hex << c.In << " shift " << shift;
        }
    }
}

TEST(PeakMeter, HoldsAPeakAndFallsFromIt) {
    Setting<Q23Word> level = 0;
    Q23Word step = 0;
    Samples in(11);
    in[0] = -0x40000000;
    PeakMeter(in.data(), level, step, 11);
    // The first sample sets the peak at 0x400000, and each of the ten zeros after it takes off 83.
    EXPECT_EQ(level, WordOf(0x400000 - 10 * 83));

    // The lowest sample is a peak of 1.0 itself, and the meter falls from there in its next block.
    in[0] = INT32_MIN;
    PeakMeter(in.data(), level, step, 1);
    EXPECT_EQ(level, INT32_MIN);
    // level and step are the meter's whole state here, so passing them again continues the fall
    // across calls.
    PeakMeter(&in[1], level, step, 1);
    EXPECT_EQ(level, WordOf(0x800000 - 83));
}

}  // namespace
}  // namespace qxdsp
