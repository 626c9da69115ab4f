/*
 * Runs several compressors side by side in AVX2 lanes. ToJob gathers each step's settings and
 * state, CompressorGains computes a gain for every frame in the lanes, and Finish multiplies the
 * signal by those gains. Steps that do not fit the lanes are left to the plain kernel.
 */
#include "dsp/compressor.h"

#include "dsp/avx2/dynamics.h"
#include "dsp/avx2/kernels.h"
#include "dsp/plain_kernels.h"

namespace qxdsp::avx2 {
namespace {

constexpr size_t kQuadsPerPass = 4;

class CompressorGains : public Dynamics {
public:
    void Begin(size_t lane, const GainJob& job) {
        const DynamicsSettings& k = job.Settings;
        Dynamics::Begin(lane, job);
        // The least product that rounds to the target. Every level reaches the lowest target by saturating.
        Threshold.Set(lane, k.Target == kMin24 ? INT64_MIN : Product(k.Target, kUnityQ21) - kUnityQ21 / 2);
        Attack.Set(lane, k.Attack);
        // The stored release has 21 fraction bits, so 1.0 goes from 2^21 to 2^23, the attack's
        // scale.
        Release.Set(lane, 4 * k.Release);
    }

    // Both new gains are computed while the level is compared.
    Quad Step(Quad x) {
        // Must come first, so that the level compared below already includes x.
        Follow(x);
        const Quad half = Quad::Of(kHalfQ23);
        const Quad rising = Product(Gain, Release) + half;
        const Quad falling = Product(Gain, Attack) + half;
        return SetGain(Select(Product(Gain, Env) < Threshold, rising, falling) >> 23);
    }

private:
    Quad Threshold, Attack, Release;  // both factors with 23 fraction bits
};

struct CompressorJob : GainJob {
    void Finish(int32_t whole, int32_t frames) const {
        ApplyGains(Signal, Out, Signal, whole);
        // With 20 frames of which 16 are whole, the last 4 go through the compressor's own filter
        // loop.
        Compressor->Process(In + whole, Signal + whole, Signal + whole, frames - whole);
    }

    PeakCompressor* Compressor;
    Q23Word* Signal;
};

std::optional<CompressorJob> ToJob(const CompressorStep& step) {
    PeakCompressor& compressor = *step.Compressor;
    // The gain plane is still null here and must be set before Finish reads it.
    const GainJob gains{step.Detector, nullptr, compressor.Params->Load(), &compressor.Env, &compressor.Gain};
    if (!FitsLanes(gains)) return std::nullopt;
    return CompressorJob{gains, &compressor, step.Signal};
}

}  // namespace

void RunCompressors(std::span<const CompressorStep> steps, int32_t frames) {
    constexpr auto kRunPass = RunGainPass<CompressorGains, kQuadsPerPass, CompressorJob>;
    RunInPasses<kQuadsPerPass * kQuadLanes>(steps, frames, ToJob, kRunPass, plain::RunCompressors);
}

}  // namespace qxdsp::avx2
