/*
 * Runs compressors, limiters and RMS detectors through the AVX2 and the plain kernels and demands
 * equal words. Compress, Limit and Detect each build units from a description, run one kernel
 * table and return the output together with the state that is left. Compressors and limiters share
 * the Channel description and the Prepare step. Most inputs are random, and a fixed test adds
 * comparisons that hang on rounding.
 */
#include <cfenv>

#include "dsp/avx2/twin_test.h"
#include "dsp/limiter.h"
#include "dsp/rms_detector.h"

namespace qxdsp::test {
namespace {

// Start state and input of one compressor or limiter. It is passed by value, since the kernels
// write the output over Signal and the second run needs the original.
struct Channel {
    DynamicsSettings Settings;
    int32_t Env, Gain;
    Samples Signal;
    Samples Detector;           // compressors only; empty where the signal is its own detector
    int32_t Delay, WriteIndex;  // limiters only
    Samples Ring;
};

// Has to follow Init, so that the envelope and gain under test are the ones that remain.
template <class Unit>
void Prepare(Unit& unit, PeakCompressorParams& params, const Channel& channel) {
    const DynamicsSettings& k = channel.Settings;
    params.Target.Store(k.Target), params.EnvDecay.Store(k.EnvDecay);
    params.Attack.Store(k.Attack), params.Release.Store(k.Release);
    params.MinGain.Store(k.MinGain), params.MaxGain.Store(k.MaxGain);
    unit.Env = PackedPair::Of(channel.Env);
    unit.Gain.Store(channel.Gain);
}

// Returns both halves of each pair, so a kernel that updates only one of them is noticed.
template <class Unit>
Samples StateOf(const Unit& unit) {
    return {unit.Env.Low, unit.Env.High, unit.Gain.Low, unit.Gain.High};
}

// These give each channel's output and state.
std::vector<Samples> Compress(const KernelTable& kernels, std::vector<Channel> channels, int32_t n) {
    // Both vectors get their full size at once because the steps keep pointers to their elements.
    std::vector<PeakCompressorParams> params(channels.size());
    std::vector<PeakCompressor> compressors(channels.size());
    std::vector<CompressorStep> steps;
    for (size_t c = 0; c < channels.size(); ++c) {
        Channel& channel = channels[c];
        compressors[c].Init(params[c]);
        Prepare(compressors[c], params[c], channel);
        // Without a detector of its own, the signal is both measured and overwritten, so a kernel
        // must read each level before it stores the output there.
        const Samples& detector = channel.Detector.empty() ? channel.Signal : channel.Detector;
        steps.push_back({&compressors[c], detector.data(), channel.Signal.data()});
    }

    kernels.RunCompressors(steps, n);

    std::vector<Samples> results;
    for (size_t c = 0; c < channels.size(); ++c)
        results.insert(results.end(), {channels[c].Signal, StateOf(compressors[c])});
    return results;
}

std::vector<Samples> Limit(const KernelTable& kernels, std::vector<Channel> channels, int32_t n) {
    std::vector<LimiterParams> params(channels.size());
    std::vector<FixedLookAheadLimiter> limiters(channels.size());
    std::vector<LimiterStep> steps;
    for (size_t c = 0; c < channels.size(); ++c) {
        Channel& channel = channels[c];
        limiters[c].Init(params[c]);
        Prepare(limiters[c], params[c].Dynamics, channel);
        // Stored directly, so delays outside the ring reach the kernels as they are.
        params[c].DelaySize = channel.Delay;
        limiters[c].WriteIndex = channel.WriteIndex;
        std::copy(channel.Ring.begin(), channel.Ring.end(), limiters[c].Ring.begin());
        steps.push_back({&limiters[c], channel.Signal.data()});
    }

    kernels.RunLimiters(steps, n);

    std::vector<Samples> results;
    for (size_t c = 0; c < channels.size(); ++c) {
        const FixedLookAheadLimiter& limiter = limiters[c];
        // The write index and the whole ring are compared too. A sample stored in the wrong slot
        // might otherwise come out only after the block has ended.
        results.insert(results.end(), {channels[c].Signal,
                                       StateOf(limiter),
                                       {limiter.WriteIndex},
                                       Samples(limiter.Ring.begin(), limiter.Ring.end())});
    }
    return results;
}

struct Detector {
    int32_t MeanSquare, Smoothing;
    Samples In;
};

std::vector<Samples> Detect(const KernelTable& kernels, const std::vector<Detector>& detectors) {
    // The first detector sets the length for the whole run, so there must be at least one and
    // their inputs must be equally long.
    const size_t n = detectors[0].In.size();
    std::vector<PackedPair> states(detectors.size());
    std::vector<Samples> results(detectors.size(), Samples(n));
    std::vector<RmsStep> steps;
    for (size_t c = 0; c < detectors.size(); ++c) {
        states[c] = PackedPair::Of(detectors[c].MeanSquare);
        steps.push_back({&states[c], detectors[c].Smoothing, detectors[c].In.data(), results[c].data()});
    }

    kernels.RunRmsDetectors(steps, static_cast<int32_t>(n));

    for (const PackedPair& state : states) results.push_back({state.Low, state.High});
    return results;
}

class Avx2Dynamics : public TwinTest {
protected:
    // Starts from a usable tuning, and now and then replaces a word with anything.
    Channel AnyChannel(DynamicsSettings k, int32_t n) {
        Channel channel{
            k, OneOf({0, Between(0, kMax24), -kMin24}), Between(k.MinGain, k.MaxGain), AnySignal(n), {}, 0, 0,
            {}};
        DynamicsSettings& s = channel.Settings;
        for (int32_t* word :
             {&s.Target, &s.EnvDecay, &s.Attack, &s.Release, &s.MinGain, &s.MaxGain, &channel.Gain}) {
            // Each word is replaced on its own, so the smallest gain may end up above the largest.
            // The kernels must agree on that as well.
            if (OneIn(12)) *word = AnyValue();
        }
        // Shifting by 4 leaves up to 28 bits, so now and then the envelope or the gain starts
        // outside the 24-bit range.
        if (OneIn(30)) (OneIn(2) ? channel.Env : channel.Gain) = AnyWord() >> 4;
        return channel;
    }

    // Stays close to kMax24, at most 100 or 100000 below it, so the envelope falls slowly.
    int32_t AnyDecay() { return kMax24 - Between(0, OneOf({100, 100000})); }
};

TEST_F(Avx2Dynamics, CompressorsEqualTheirTwins) {
    for (int trial = 0; trial < 1500; ++trial) {
        const int32_t n = AnyLength();
        // Up to 20 channels, so that both full and partly filled groups of lanes occur.
        std::vector<Channel> channels(OneOf({1, 2, Between(1, 20)}));
        for (Channel& channel : channels) {
            // The shifts make small targets common: by 20, the largest possible target is 7.
            const int32_t target = Between(0, kMax24) >> OneOf({0, 3, 8, 20});
            // The -1 allows a release just below unity, which lowers the gain where a release
            // normally raises it.
            const int32_t release = kUnityQ21 + Between(-1, OneOf({100, 100000}));
            channel = AnyChannel(
                {target, AnyDecay(), AnyDecay(), release, Between(0, kUnityQ21), Between(kUnityQ21, kMax24)},
                n);
            if (OneIn(3)) channel.Detector = AnySignal(n);
        }
        ASSERT_EQ(Compress(kAvx2Kernels, channels, n), Compress(kPlainKernels, channels, n))
            << "trial " << trial;
    }
}

// Random input all but never meets these: a level that just rounds to the target, and one that saturates to
// it.
TEST_F(Avx2Dynamics, CompressorsCompareTheRoundedLevel) {
    constexpr int32_t kFrames = 8;
    // An envelope of 1 at half of unity gain is 0.5 and rounds up to the target 1, but with a gain
    // one smaller it rounds to 0. In the last two cases the product is about four times full scale
    // and saturates to the target.
    const struct {
        int32_t Env, Gain, Target;
    } cases[] = {
        {1, kUnityQ21 / 2, 1}, {1, kUnityQ21 / 2 - 1, 1}, {kMax24, kMax24, kMax24}, {kMax24, kMin24, kMin24}};
    for (const auto& [env, gain, target] : cases) {
        // Attack and release change the gain by different factors, so a comparison that goes the
        // other way shows in the output.
        const DynamicsSettings k{target, kMax24, kMax24 - 5000, kUnityQ21 + 5000, kMin24, kMax24};
        const std::vector<Channel> channels{{k, 0, gain, Samples(kFrames, WordOf(env)), {}, 0, 0, {}}};
        EXPECT_EQ(Compress(kAvx2Kernels, channels, kFrames), Compress(kPlainKernels, channels, kFrames))
            << "gain " << gain;
    }
}

TEST_F(Avx2Dynamics, LimitersEqualTheirTwins) {
    for (int trial = 0; trial < 2000; ++trial) {
        const int32_t n = AnyLength();
        std::vector<Channel> channels(OneOf({1, 2, 2, 5}));
        for (Channel& channel : channels) {
            // Limiters get steps of zero or less for attack and release, and a target of zero or
            // less, unlike the positive factors of the compressors.
            const auto step = [&] { return -Between(0, OneOf({1000, kMax24})); };
            channel = AnyChannel({-Between(0, kInitialEnv), AnyDecay(), step(), step(), Between(0, kUnityQ21),
                                  Between(kUnityQ21, kMax24)},
                                 n);
            // Covers no delay, one as long as the block, the longest one, and a value just outside
            // the range at either end.
            channel.Delay =
                OneOf({-1, 0, 1, n, Between(0, kLimiterMaxDelay), kLimiterMaxDelay, kLimiterMaxDelay + 1});
            // The write index always starts inside the ring, whatever the delay is.
            channel.WriteIndex = Between(0, kLimiterMaxDelay - 1);
            channel.Ring = AnySignal(kLimiterMaxDelay);
        }
        ASSERT_EQ(Limit(kAvx2Kernels, channels, n), Limit(kPlainKernels, channels, n)) << "trial " << trial;
    }
}

// The root passes through a float, so the host's rounding mode must not show.
TEST_F(Avx2Dynamics, RmsDetectorsEqualTheirTwinsInEveryRoundingMode) {
    for (int trial = 0; trial < 2000; ++trial) {
        const int32_t n = AnyLength();
        std::vector<Detector> detectors(OneOf({1, 2, 2, 5}));
        // The mask keeps the mean square from being negative, as a mean of squares must be. The
        // smoothing may be zero, a usual decay or any value.
        for (Detector& detector : detectors)
            detector = {AnyValue() & kMax24, OneOf({0, AnyDecay(), AnyValue()}), AnySignal(n)};

        // Only the AVX2 run gets the random mode, and the plain run in the nearest mode is the
        // reference. The mode is set back before the assertion, so a failure cannot carry it into
        // later tests.
        std::fesetround(OneOf({FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}));
        const std::vector<Samples> vector = Detect(kAvx2Kernels, detectors);
        std::fesetround(FE_TONEAREST);
        ASSERT_EQ(vector, Detect(kPlainKernels, detectors)) << "trial " << trial;
    }
}

}  // namespace
}  // namespace qxdsp::test
