// What the compressor and the limiter share. Only their gains are recursive: the lanes write each job's
// gains to a plane, and the signal is then multiplied by it eight samples at a time.
#pragma once

#include "dsp/avx2/lanes.h"
#include "dsp/compressor.h"

namespace qxdsp::avx2 {

struct GainJob {
    const Q23Word* In;  // the detector's plane
    Q23Word* Out;       // a gain word for each frame
    DynamicsSettings Settings;
    PackedPair* Env;
    SharedPair* Gain;
};

// The two limits must act as one clamp, and the states must lie where the kernels themselves leave them.
// An envelope of at most 1 cannot saturate as it decays.
inline bool FitsLanes(const GainJob& job) {
    const int32_t gain = job.Gain->Low;
    return job.Settings.MinGain <= job.Settings.MaxGain && job.Env->Low <= kOneQ23 && gain >= kMin24 &&
           gain <= kMax24;
}

// The peak detector, and the gain with its limits.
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
    void Follow(Quad x) {
        const Quad decayed = (Product(Env, EnvDecay) + Quad::Of(kHalfQ23)) >> 23;
        Env = Select(IsBelow(Env, Abs(x)), Abs(x), decayed);
    }

    // The limits lie within 24 bits, so they also do the work of saturating.
    Quad SetGain(Quad gain) { return Gain = Clamp(gain, MinGain, MaxGain); }

    Quad EnvDecay, MinGain, MaxGain;
    Quad Env, Gain;
};

// n is a whole number of vectors.
inline void ApplyGains(const Q23Word* in, const Q23Word* gains, Q23Word* out, int32_t n) {
    for (int32_t i = 0; i < n; i += kVectorWords)
        Store(out + i, WordOf(Round(Product(ValueOf(Load(in + i)), ValueOf(Load(gains + i))), 21)));
}

// A job's Finish() applies its gains to the first `whole` frames and runs the plain kernel on the rest.
template <class Recursion, size_t Quads, class Job>
void RunGainPass(std::span<Job> jobs, int32_t frames) {
    const int32_t whole = WholeVectors(frames);
    alignas(Words) std::array<Plane, Quads * kQuadLanes> gains;
    for (size_t j = 0; j < jobs.size(); ++j) jobs[j].Out = gains[j].data();
    RunSideBySide<Recursion, Quads>(jobs, whole);
    for (const Job& job : jobs) job.Finish(whole, frames);
}

}  // namespace qxdsp::avx2
