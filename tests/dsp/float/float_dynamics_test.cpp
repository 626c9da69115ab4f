/*
 * Feeds steady detector levels to a compressor and a look-ahead limiter and compares the resulting
 * gain with the exponential curve their time constants predict. The signal is all ones, so the
 * last output sample is the gain itself. The models keep their state between calls, so successive
 * checks in a test continue one gain curve and their order matters.
 */
#include "dsp/float/float_dynamics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace qxdsp {
namespace {

constexpr int32_t kRate = 48000;
constexpr int32_t kMillisecond = 48;

// The gain after some milliseconds of a steady detector level.
template <class Model>
float GainAfter(Model& model, float level, int32_t ms) {
    const std::vector<float> detector(ms * kMillisecond, level);
    std::vector<float> signal(detector.size(), 1);
    model.Process(detector.data(), signal.data(), signal.data(), ms * kMillisecond);
    return signal.back();
}

TEST(FloatPeakCompressor, MovesAtItsTimeConstantsWithinItsLimits) {
    FloatPeakCompressor compressor;
    // A level of -1 shrinks the gain by exp(-t / 10 ms) until it hovers at 0.25. Silence lets it
    // grow by exp(t / 100 ms), so 50 ms gives exp(0.5), and 100 ms would give 2.718 but is held at
    // 2.
    compressor.SetParams(0.25f, 10, 100, 2, 0.05f, 1, kRate);
    EXPECT_NEAR(GainAfter(compressor, -1, 10), std::exp(-1), 1e-3);
    EXPECT_NEAR(GainAfter(compressor, -1, 100), 0.25, 0.01);
    EXPECT_EQ(GainAfter(compressor, 100, 100), 0.05f);

    compressor.Reset();
    EXPECT_NEAR(GainAfter(compressor, 0, 50), std::exp(0.5), 1e-3);
    EXPECT_EQ(GainAfter(compressor, 0, 50), 2);

    compressor.Init();
    EXPECT_EQ(GainAfter(compressor, 0, 1), 1);
    EXPECT_EQ(GainAfter(compressor, 100, 100), 0.1f);
}

TEST(LookAheadLimiter, SettlesOnItsTargetAndRecovers) {
    LookAheadLimiter limiter;
    limiter.SetParams(0, 0.5f, 1, 100, 1, 0.1f, 20, kRate);
    EXPECT_NEAR(GainAfter(limiter, 1, 1), 0.5 + 0.5 * std::exp(-2), 5e-3);
    // The target is 0.5 / 2 = 0.25. Twenty milliseconds of silence must then leave the gain below
    // 0.4.
    EXPECT_NEAR(GainAfter(limiter, 2, 50), 0.25, 1e-3);
    EXPECT_LT(GainAfter(limiter, 0, 20), 0.4);
    EXPECT_EQ(GainAfter(limiter, 0, 200), 1);
}

TEST(LookAheadLimiter, DelaysTheSignal) {
    constexpr int32_t kLongest = LookAheadLimiter::kMaxDelay;
    const std::pair<float, int32_t> cases[] = {
        {0, 0}, {1.01f, 48}, {80, 3840}, {1e30f, kLongest}, {-1, kLongest}};
    for (const auto& [ms, delay] : cases) {
        LookAheadLimiter limiter;
        // Moves the ring's index away from its start, so that the delay is set on a ring already
        // in use.
        GainAfter(limiter, 0, 10);
        limiter.Reset();
        limiter.SetDelayMs(ms, kRate);

        // The ring's index may start beyond a shortened delay; one sample brings it back.
        std::vector<float> signal(2 * kLongest), expected(signal.size());
        signal[1] = expected[1 + delay] = 0.5f;
        limiter.Process(signal.data(), signal.data(), signal.data(), 2 * kLongest);
        EXPECT_TRUE(signal == expected) << ms;
    }
}

}  // namespace
}  // namespace qxdsp
