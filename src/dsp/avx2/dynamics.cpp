// The compressor and the limiter. Only their gains are recursive: the lanes write each job's gains to a
// plane, and the signal is then multiplied by it eight samples at a time.
#include "dsp/avx2/kernels.h"
#include "dsp/avx2/lanes.h"
#include "dsp/compressor.h"
#include "dsp/limiter.h"
#include "dsp/plain_kernels.h"

namespace qxdsp::avx2 {
namespace {

constexpr size_t kCompressorQuads = 4;
constexpr int32_t kOne = 1 << 23;

struct GainJob {
    const Q23Word* In;  // the detector's plane
    Q23Word* Out;       // a gain word for each frame
    DynamicsSettings Settings;
    PackedPair* Env;
    SharedPair* Gain;
};

struct CompressorJob : GainJob {
    CompressorStep Step;
};

struct LimiterJob : GainJob {
    LimiterStep Step;
};

// x / 2^23, rounded half up. It does not saturate.
Quad RoundQ46(Quad x) { return (x + Quad::Of(kOne / 2)) >> 23; }

// What both kinds share: the peak detector, and the gain with its limits. The limits lie within 24 bits, so
// they also do the work of saturating a new gain.
class Dynamics {
public:
    void Begin(size_t lane, const GainJob& job) {
        EnvDecay.Set(lane, job.Settings.EnvDecay);
        MinGain.Set(lane, job.Settings.MinGain);
        MaxGain.Set(lane, job.Settings.MaxGain);
        Env.Set(lane, job.Env->Low);
        Gain.Set(lane, job.Gain->Low);
    }

    void End(size_t lane, const GainJob& job) const {
        *job.Env = PackedPair::Of(Env.Operand(lane));
        job.Gain->Store(Gain.Operand(lane));
    }

protected:
    void Follow(Quad x) { Env = Select(IsBelow(Env, Abs(x)), Abs(x), RoundQ46(Product(Env, EnvDecay))); }

    Quad EnvDecay, MinGain, MaxGain;
    Quad Env, Gain;
};

class CompressorGains : public Dynamics {
public:
    void Begin(size_t lane, const GainJob& job) {
        const DynamicsSettings& k = job.Settings;
        Dynamics::Begin(lane, job);
        // The least product that rounds to the target. Every level reaches the lowest target by saturating.
        Threshold.Set(lane, k.Target == kMin24 ? INT64_MIN : Product(k.Target, kUnityQ21) - kUnityQ21 / 2);
        Attack.Set(lane, k.Attack);
        Release.Set(lane, 4 * k.Release);
    }

    // Both new gains are computed while the level is compared.
    Quad Step(Quad x) {
        Follow(x);
        const Quad half = Quad::Of(kOne / 2);
        const Quad rising = Product(Gain, Release) + half;
        const Quad falling = Product(Gain, Attack) + half;
        Gain = Min(Max(Select(Product(Gain, Env) < Threshold, rising, falling) >> 23, MinGain), MaxGain);
        return Gain;
    }

private:
    Quad Threshold, Attack, Release;  // both factors with 23 fraction bits
};

class LimiterGains : public Dynamics {
public:
    void Begin(size_t lane, const GainJob& job) {
        const DynamicsSettings& k = job.Settings;
        Dynamics::Begin(lane, job);
        Offset.Set(lane, ToQ48(k.Target) + (1 << 21));
        Target.Set(lane, k.Target);
        Attack.Set(lane, k.Attack);
        Release.Set(lane, k.Release);
    }

    Quad Step(Quad x) {
        Follow(x);
        const Quad excess = Min(Max((Product(Gain, Env) + Offset) >> 22, Quad::Of(kMin24)), Quad::Of(kMax24));
        const Quad held = Early(Product(Gain, Quad::Of(1 << 24)) + Quad::Of(1 << 23));
        const Quad step = Select(IsBelow(excess, Target), Release, Attack);
        Gain = Min(Max((held + Product(step, excess)) >> 24, MinGain), MaxGain);
        return Gain;
    }

private:
    Quad Offset, Target, Attack, Release;
};

// With these the envelope stays from 0 to 1, and the two limits act as one clamp.
bool FitsLanes(const GainJob& job) {
    const DynamicsSettings& k = job.Settings;
    const int32_t env = job.Env->Low, gain = job.Gain->Low;
    return k.EnvDecay >= 0 && k.MinGain <= k.MaxGain && env >= 0 && env <= kOne && gain >= kMin24 &&
           gain <= kMax24;
}

template <class Job, class Unit, class Step>
std::optional<Job> ToGainJob(const Step& step, const Q23Word* detector, Unit& unit,
                             const PeakCompressorParams& params) {
    const Job job{{detector, nullptr, params.Load(), &unit.Env, &unit.Gain}, step};
    return FitsLanes(job) ? std::optional(job) : std::nullopt;
}

std::optional<CompressorJob> ToCompressorJob(const CompressorStep& step) {
    return ToGainJob<CompressorJob>(step, step.Detector, *step.Compressor, *step.Compressor->Params);
}

std::optional<LimiterJob> ToLimiterJob(const LimiterStep& step) {
    return ToGainJob<LimiterJob>(step, step.Signal, *step.Limiter, step.Limiter->Params->Dynamics);
}

void ApplyGains(const Q23Word* in, const Q23Word* gains, Q23Word* out, int32_t n) {
    for (int32_t i = 0; i < n; i += kVectorWords)
        Store(out + i, WordOf(Round(Product(ValueOf(Load(in + i)), ValueOf(Load(gains + i))), 21)));
}

void Finish(const CompressorStep& step, const Q23Word* gains, int32_t whole, int32_t frames) {
    ApplyGains(step.Signal, gains, step.Signal, whole);
    Q23Word* const rest = step.Signal + whole;
    step.Compressor->Process(step.Detector + whole, rest, rest, frames - whole);
}

// Passes n samples through the limiter's ring, which is longer than a block.
void Delay(FixedLookAheadLimiter& limiter, Q23Word* in, Q23Word* out, int32_t n) {
    static_assert(kLimiterMaxDelay >= kMaxBlockFrames);
    Q23Word* const ring = limiter.Ring.data();
    const int32_t delay = limiter.Params->Delay();
    const int32_t write = limiter.WriteIndex;
    const int32_t read = (write + kLimiterMaxDelay - delay) % kLimiterMaxDelay;

    const int32_t stored = std::min(n, delay);
    const int32_t readBeforeWrap = std::min(stored, kLimiterMaxDelay - read);
    std::copy_n(ring + read, readBeforeWrap, out);
    std::copy_n(ring, stored - readBeforeWrap, out + readBeforeWrap);
    std::copy_n(in, n - stored, out + stored);

    for (int32_t i = 0; i < n; i += kVectorWords) Store(in + i, WordOf(ValueOf(Load(in + i))));
    const int32_t writtenBeforeWrap = std::min(n, kLimiterMaxDelay - write);
    std::copy_n(in, writtenBeforeWrap, ring + write);
    std::copy_n(in + writtenBeforeWrap, n - writtenBeforeWrap, ring);
    limiter.WriteIndex = (write + n) % kLimiterMaxDelay;
}

void Finish(const LimiterStep& step, const Q23Word* gains, int32_t whole, int32_t frames) {
    Plane delayed;
    Delay(*step.Limiter, step.Signal, delayed.data(), whole);
    ApplyGains(delayed.data(), gains, step.Signal, whole);
    Q23Word* const rest = step.Signal + whole;
    step.Limiter->Process(rest, rest, rest, frames - whole);
}

template <class Recursion, size_t Quads, class Job>
void RunPass(std::span<Job> jobs, int32_t frames) {
    const int32_t whole = WholeVectors(frames);
    alignas(Words) std::array<Plane, Quads * kQuadLanes> gains;
    for (size_t j = 0; j < jobs.size(); ++j) jobs[j].Out = gains[j].data();
    RunSideBySide<Recursion, Quads>(jobs, whole);
    for (const Job& job : jobs) Finish(job.Step, job.Out, whole, frames);
}

}  // namespace

void RunCompressors(std::span<const CompressorStep> steps, int32_t frames) {
    RunInPasses<kCompressorQuads * kQuadLanes>(steps, frames, ToCompressorJob,
                                               RunPass<CompressorGains, kCompressorQuads, CompressorJob>,
                                               plain::RunCompressors);
}

void RunLimiters(std::span<const LimiterStep> steps, int32_t frames) {
    RunInPasses<kQuadLanes>(steps, frames, ToLimiterJob, RunPass<LimiterGains, 1, LimiterJob>,
                            plain::RunLimiters);
}

}  // namespace qxdsp::avx2
