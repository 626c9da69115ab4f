/*
 * Follows the peak level of a detector plane and steers a gain that moves by one factor per
 * sample, then applies it to the signal in fixed-point arithmetic.
 */
#include "dsp/compressor.h"

#include "dsp/plain_kernels.h"

namespace qxdsp {

void PeakCompressor::Init(PeakCompressorParams& params) {
    Params = &params;
    Env = PackedPair::Of(kInitialEnv);
    params.Target.Store(kInitialEnv);
    params.EnvDecay.Store(kMax24);
    params.Attack.Store(kMax24);
    // With MinGain equal to MaxGain, Limit holds the gain there whatever the attack and release
    // factors do.
    for (SharedPair* pair : {&params.Release, &params.MinGain, &params.MaxGain, &Gain})
        pair->Store(kUnityQ21 - 1);
}

void PeakCompressor::Process(const Q23Word* detector, const Q23Word* in, Q23Word* out, int32_t n) {
    if (n <= 0) return;
    const DynamicsSettings settings = Params->Load();
    int32_t env = Env.Low;
    int32_t gain = Gain.Low;
    for (int32_t i = 0; i < n; ++i) {
        // Detector and input are both read before out[i] is written, which lets the planes
        // coincide.
        env = settings.Follow(env, detector[i]);
        gain = settings.StepByFactor(gain, env);
        out[i] = WordOf(MulQ21(ValueOf(in[i]), gain));
    }
    Env = PackedPair::Of(env);
    Gain.Store(gain);
}

void RunSteps(std::span<const CompressorStep> steps, int32_t frames) {
    AssertKernelFrames(frames);
    Kernels().RunCompressors(steps, frames);
}

void plain::RunCompressors(std::span<const CompressorStep> steps, int32_t frames) {
    for (const CompressorStep& step : steps)
        step.Compressor->Process(step.Detector, step.Signal, step.Signal, frames);
}

}  // namespace qxdsp
