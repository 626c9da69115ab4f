/*
 * Follows the peaks of a detector signal, steps a gain from them, and applies it to the input from
 * some samples earlier, so the gain can start falling before a peak comes out. Both processing
 * methods share one loop, which takes the gain rule as a template argument. The loop loads its
 * settings once per block, works on local copies of the state, and stores them at the end for the
 * next block. Init has to come first, since it attaches the parameters.
 */
#include "dsp/limiter.h"

#include "dsp/plain_kernels.h"
#include "dsp/time_constants.h"

namespace qxdsp {
namespace {

// Minus an eighth in Q1.23, which means a threshold of 1.0.
constexpr int32_t kDefaultTarget = -0x100000;
constexpr int32_t kDefaultDelay = 192;

int32_t StepByExcess(const DynamicsSettings& settings, int32_t gain, int32_t env) {
    // A Q3.21 gain times a Q1.23 envelope counts as an eighth here, matching Target's scale. The
    // factor 4 then leaves half the distance: gain 1.0, envelope 0.8 and threshold 1.0 give -0.1.
    const int32_t excess = RoundQ48(4 * (Product(gain, env) + ToQ48(settings.Target)));
    // In these units the Attack step applies from three quarters of the threshold upwards, so the
    // -0.1 above, against a Target of -0.125, selects it.
    const int32_t step = excess >= settings.Target ? settings.Attack : settings.Release;
    // The product has one fraction bit more than the widened gain and so counts double, which
    // makes up for the halved excess.
    return settings.Limit(RoundQ48(Product(step, excess) + ToQ48(gain)));
}

int32_t StepByFactor(const DynamicsSettings& settings, int32_t gain, int32_t env) {
    return settings.StepByFactor(gain, env);
}

int32_t NextSlot(int32_t slot) { return slot + 1 == kLimiterMaxDelay ? 0 : slot + 1; }

template <auto StepGain>
void Limit(FixedLookAheadLimiter& limiter, const Q23Word* detector, const Q23Word* in, Q23Word* out,
           int32_t n) {
    const DynamicsSettings settings = limiter.Params->Dynamics.Load();
    const int32_t delay = limiter.Params->Delay();
    int32_t env = limiter.Env.Low;
    int32_t gain = limiter.Gain.Low;
    int32_t write = limiter.WriteIndex;
    // Adding the ring's length keeps the index from going negative: write 10 and delay 192 give
    // 778.
    int32_t read = (write + kLimiterMaxDelay - delay) % kLimiterMaxDelay;

    for (int32_t i = 0; i < n; ++i) {
        env = settings.Follow(env, detector[i]);
        gain = StepGain(settings, gain, env);

        // Delays of 0 and of the full ring both make read equal to write, so 0 needs its own case.
        // For the full ring, the old sample must be read before the next line overwrites it.
        const Q23Word delayed = delay == 0 ? in[i] : limiter.Ring[read];
        limiter.Ring[write] = WordOf(ValueOf(in[i]));
        out[i] = WordOf(MulQ21(ValueOf(delayed), gain));
        read = NextSlot(read);
        write = NextSlot(write);
    }

    limiter.Env = PackedPair::Of(env);
    limiter.Gain.Store(gain);
    limiter.WriteIndex = write;
}

}  // namespace

int32_t LimiterDelaySamples(float ms, uint32_t sampleRate) {
    return DelaySamples(ms, static_cast<float>(sampleRate), kLimiterMaxDelay);
}

void FixedLookAheadLimiter::Init(LimiterParams& params) {
    Params = &params;
    Env = PackedPair::Of(kInitialEnv);
    Gain.Store(kUnityQ21);
    WriteIndex = 0;
    params.Dynamics.Target.Store(kDefaultTarget);
    params.Dynamics.EnvDecay.Store(kMax24);
    params.Dynamics.Attack.Store(0);
    params.Dynamics.Release.Store(0);
    // With equal limits, each step ends at this same gain whatever the envelope does.
    params.Dynamics.MinGain.Store(kUnityQ21 - 1);
    params.Dynamics.MaxGain.Store(kUnityQ21 - 1);
    params.DelaySize = kDefaultDelay;
}

void FixedLookAheadLimiter::Reset() {
    Gain.Store(kUnityQ21);
    // WriteIndex needs no reset, as all slots are now alike.
    Ring.fill(0);
}

void FixedLookAheadLimiter::Process(const Q23Word* detector, const Q23Word* in, Q23Word* out, int32_t n) {
    Limit<StepByExcess>(*this, detector, in, out, n);
}

void FixedLookAheadLimiter::ProcessByFactors(const Q23Word* detector, const Q23Word* in, Q23Word* out,
                                             int32_t n) {
    Limit<StepByFactor>(*this, detector, in, out, n);
}

void RunSteps(std::span<const LimiterStep> steps, int32_t frames) {
    AssertKernelFrames(frames);
    Kernels().RunLimiters(steps, frames);
}

void plain::RunLimiters(std::span<const LimiterStep> steps, int32_t frames) {
    for (const LimiterStep& step : steps)
        step.Limiter->Process(step.Signal, step.Signal, step.Signal, frames);
}

}  // namespace qxdsp
