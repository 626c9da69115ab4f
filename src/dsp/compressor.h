// The peak compressor that all effects share.
#pragma once

#include <cstdlib>
#include <span>

#include "dsp/bank.h"
#include "dsp/fixed_point.h"
#include "dsp/stereo_block.h"

namespace qxdsp {

// The parameters as one call works with them.
struct DynamicsSettings {
    // A peak detector: follows a rising magnitude at once, and decays otherwise.
    int32_t Follow(int32_t env, Q23Word sample) const {
        const int32_t magnitude = std::abs(ValueOf(sample));
        return env < magnitude ? magnitude : MulQ23(env, EnvDecay);
    }

    // The compressor's rule: the gain falls while the compressed level is at or above the target.
    int32_t StepByFactor(int32_t gain, int32_t env) const {
        return Limit(MulQ21(env, gain) >= Target ? MulQ23(gain, Attack) : MulQ21(gain, Release));
    }

    // Not std::clamp: nothing keeps MinGain below MaxGain.
    int32_t Limit(int32_t gain) const { return gain > MaxGain ? MaxGain : std::max(gain, MinGain); }

    int32_t Target, EnvDecay, Attack, Release, MinGain, MaxGain;
};

struct PeakCompressorParams {
    DynamicsSettings Load() const {
        return {Target.Value(),  EnvDecay.Value(), Attack.Value(),
                Release.Value(), MinGain.Value(),  MaxGain.Value()};
    }

    SharedPair Target;    // Q1.23, in the chain's headroom scale
    SharedPair EnvDecay;  // Q1.23, factor per sample
    SharedPair Attack;    // Q1.23, factor per sample
    SharedPair Release;   // Q3.21, factor per sample
    SharedPair MinGain;   // Q3.21
    SharedPair MaxGain;   // Q3.21
};
static_assert(sizeof(PeakCompressorParams) == 48 && alignof(PeakCompressorParams) == 4);

// Where the detectors start: full scale, less the headroom.
inline constexpr int32_t kInitialEnv = kMax24 >> kHeadroomBits;

// One channel. The gain applied to a sample is the one computed from that same sample.
struct PeakCompressor {
    // Attaches the parameters and sets them to hold the gain at unity.
    void Init(PeakCompressorParams& params);
    void ResetGain() { Gain.Low = kUnityQ21; }
    float CurrentGain() const { return GainFromQ21(Gain.Low); }

    // Any of the three planes may be the same.
    void Process(const Q23Word* detector, const Q23Word* in, Q23Word* out, int32_t n);

    const PeakCompressorParams* Params;
    PackedPair Env;   // Q1.23, up to 1.0 itself
    SharedPair Gain;  // Q3.21; the control side reads it back
};
static_assert(sizeof(PeakCompressor) == 24);

inline void InitCompressors(std::span<PeakCompressor> compressors, PeakCompressorParams& params) {
    for (PeakCompressor& compressor : compressors) compressor.Init(params);
}

inline void ResetGains(std::span<PeakCompressor> compressors) {
    for (PeakCompressor& compressor : compressors) compressor.ResetGain();
}

struct CompressorStep {
    PeakCompressor* Compressor;
    const Q23Word* Detector;
    Q23Word* Signal;  // compressed in place; may be the detector's plane
};

// No step may use the signal of another.
void RunSteps(std::span<const CompressorStep> steps, int32_t frames);

class CompressorBank : public Bank<CompressorStep, 16> {
public:
    using Bank::Add;
    using Bank::Bank;

    void Add(PeakCompressor& compressor, Q23Word* plane) { Add({&compressor, plane, plane}); }

    void Add(PerChannel<PeakCompressor>& compressors, const StereoBlock& block) {
        for (int32_t c = 0; c < block.Channels; ++c) Add(compressors[c], block.Planes[c]);
    }
};

// Compresses each channel of a block by its own level.
inline void Compress(PerChannel<PeakCompressor>& compressors, const StereoBlock& block) {
    CompressorBank bank(block.Frames);
    bank.Add(compressors, block);
    bank.Run();
}

}  // namespace qxdsp
