/*
 * Runs limiters up to four side by side. ToJob turns a step into a job, LimiterGains writes its
 * gains to a plane, and Finish then delays the signal and multiplies it by them. Envelope, gain
 * and ring position live in the limiter between calls. Steps whose settings do not fit the lanes
 * run in the plain kernel.
 */
#include "dsp/limiter.h"

#include "dsp/avx2/dynamics.h"
#include "dsp/avx2/kernels.h"
#include "dsp/plain_kernels.h"

namespace qxdsp::avx2 {
namespace {

// The plain rule, with each rounding's half added to the term that is known first:
//   excess = (gain x env + Target x 2^24) / 2^22,  gain = (gain x 2^24 + step x excess) / 2^24
class LimiterGains : public Dynamics {
public:
    void Begin(size_t lane, const GainJob& job) {
        const DynamicsSettings& k = job.Settings;
        Dynamics::Begin(lane, job);
        TargetTerm.Set(lane, ToQ48(k.Target) + (1 << 21));
        Target.Set(lane, k.Target);
        Attack.Set(lane, k.Attack);
        Release.Set(lane, k.Release);
    }

    Quad Step(Quad x) {
        Follow(x);
        // Uses this frame's envelope but the last frame's gain. With Gain 2^21, Env 2^22 and
        // Target -2^20, the excess is (2^43 - 2^44) / 2^22 = -2^21, which is below Target and
        // selects Release.
        const Quad excess =
            Clamp((Product(Gain, Env) + TargetTerm) >> 22, Quad::Of(kMin24), Quad::Of(kMax24));
        const Quad gainTerm = Early(Product(Gain, Quad::Of(1 << 24)) + Quad::Of(1 << 23));
        const Quad step = Select(IsBelow(excess, Target), Release, Attack);
        return SetGain((gainTerm + Product(step, excess)) >> 24);
    }

private:
    Quad TargetTerm, Target, Attack, Release;
};

// Passes n samples through the limiter's ring, which is longer than a block. `in` loses its low 8 bits.
void Delay(FixedLookAheadLimiter& limiter, Q23Word* in, Q23Word* out, int32_t n) {
    static_assert(kLimiterMaxDelay >= kMaxBlockFrames);
    Q23Word* const ring = limiter.Ring.data();
    const int32_t delay = limiter.Params->Delay();
    const int32_t write = limiter.WriteIndex;
    // In a ring of 10 places, write 4 and delay 6 give read 8. A block of 8 then takes places 8, 9
    // and 0 to 3, and its last two frames from `in`.
    const int32_t read = (write + kLimiterMaxDelay - delay) % kLimiterMaxDelay;

    const int32_t stored = std::min(n, delay);
    const int32_t readBeforeWrap = std::min(stored, kLimiterMaxDelay - read);
    // The ring must be read before the block is written, which may overwrite the delayed frames.
    std::copy_n(ring + read, readBeforeWrap, out);
    std::copy_n(ring, stored - readBeforeWrap, out + readBeforeWrap);
    std::copy_n(in, n - stored, out + stored);

    // Stores whole vectors, so n must be a multiple of eight.
    for (int32_t i = 0; i < n; i += kVectorWords) Store(in + i, WordOf(ValueOf(Load(in + i))));
    const int32_t writtenBeforeWrap = std::min(n, kLimiterMaxDelay - write);
    std::copy_n(in, writtenBeforeWrap, ring + write);
    std::copy_n(in + writtenBeforeWrap, n - writtenBeforeWrap, ring);
    limiter.WriteIndex = (write + n) % kLimiterMaxDelay;
}

struct LimiterJob : GainJob {
    void Finish(int32_t whole, int32_t frames) const {
        Plane delayed;
        // In and Signal are the same plane, so this may run only once the gains are complete.
        // Process then continues from the state that End and Delay have left.
        Delay(*Limiter, Signal, delayed.data(), whole);
        ApplyGains(delayed.data(), Out, Signal, whole);
        Limiter->Process(In + whole, Signal + whole, Signal + whole, frames - whole);
    }

    FixedLookAheadLimiter* Limiter;
    Q23Word* Signal;
};

std::optional<LimiterJob> ToJob(const LimiterStep& step) {
    FixedLookAheadLimiter& limiter = *step.Limiter;
    // RunGainPass fills in the null Out.
    const GainJob gains{step.Signal, nullptr, limiter.Params->Dynamics.Load(), &limiter.Env, &limiter.Gain};
    if (!FitsLanes(gains)) return std::nullopt;
    return LimiterJob{gains, &limiter, step.Signal};
}

}  // namespace

// Steps of one pass must not share a signal, as all their gains are computed before any signal is
// rewritten.
void RunLimiters(std::span<const LimiterStep> steps, int32_t frames) {
    RunInPasses<kQuadLanes>(steps, frames, ToJob, RunGainPass<LimiterGains, 1, LimiterJob>,
                            plain::RunLimiters);
}

}  // namespace qxdsp::avx2
