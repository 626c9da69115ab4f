#include "dsp/soft_mute.h"

#include "util/portable_math.h"

namespace qxdsp {
namespace {

constexpr float kMinus60Db = 0.001f;
constexpr int32_t kMinus60DbQ22 = 4194;

}  // namespace

void SoftMuteState::Init() {
    *this = {};
    SoftMuteTimeMs = 50.0f;
    SoftMuteMinGain = 0.707f;
    SoftMuteMaxGain = Gain = SoftMuteRamp = 1.0f;
    SetSampleRate(44100);
}

void SoftMuteState::SetSampleRate(uint32_t rate) {
    SampleRate = rate;
    const bool ramps = rate != 0 && SoftMuteTimeMs > 0.0f;
    UnmuteStep =
        ramps ? PowF32(1.0f / SoftMuteMinGain, 1000.0f / (static_cast<float>(rate) * SoftMuteTimeMs)) : 1.0f;
    // The mirror of the unmute step is a little below its reciprocal, so a mute ends a little early.
    MuteStep = 2.0f - UnmuteStep;
}

void SoftMuteState::SetTimeMs(float ms, uint32_t rate) {
    SoftMuteTimeMs = ms;
    SetSampleRate(rate);
}

void SoftMuteState::SetMaxGain(float gain, uint32_t rate) {
    SoftMuteMaxGain = gain;
    SetSampleRate(rate);
}

void SoftMuteState::SetType(uint32_t type, uint32_t rate) {
    SoftMuteType = type;
    SetSampleRate(rate);
}

void SoftMuteState::SetMinGain(float gain, uint32_t rate) {
    // No gain at all, or no number, would make both steps infinite or not a number.
    SoftMuteMinGain = gain > 0.0f ? gain : kMinus60Db;
    SetSampleRate(rate);
}

void SoftMuteState::StartRamp(bool mute) {
    if (mute) {
        const bool ramps = MuteStep < 1.0f;
        SoftMuteRamp = ramps ? MuteStep : 1.0f;
        Muted = !ramps;
    } else if (UnmuteStep > 1.0f) {
        SoftMuteRamp = UnmuteStep;
    } else {
        Gain = SoftMuteRamp = 1.0f;
        Muted = false;
    }
}

void SoftMuteState::ProcessFloat(std::span<float* const> wet, std::span<const float* const> dry,
                                 int32_t frames) {
    if (SoftMuteRamp == 1.0f || (SoftMuteRamp > 1.0f && Gain >= 1.0f)) return;

    const bool crossfade = SoftMuteType != 0;
    for (int32_t i = 0; i < frames; ++i) {
        for (size_t c = 0; c < wet.size(); ++c) {
            wet[c][i] = crossfade ? (1.0f - Gain) * dry[c][i] + Gain * wet[c][i] : Gain * wet[c][i];
        }
        Gain = std::min(std::max(Gain * SoftMuteRamp, SoftMuteMinGain), crossfade ? SoftMuteMaxGain : 1.0f);
    }
    if (SoftMuteMinGain >= Gain) Muted = true;
}

void SoftMuteFixed::Init() {
    SoftMuteMinGain.Store(kMinus60DbQ22);
    SoftMuteMaxGain.Store(kUnityQ22);
    MuteStep.Store(kDefaultFallStep);
    UnmuteStep.Store(kDefaultRiseStep);
    SoftMuteType = 0;
    SoftMuteIsMuted = 0;
    Reset();
}

void SoftMuteFixed::Reset() {
    for (SharedPair* pair : {&Gain, &SoftMuteRamp, &SoftUnmuteRamp}) pair->Store(kUnityQ22);
}

void SoftMuteFixed::StartRamp(bool mute) {
    SoftMuteRamp.Store(mute ? MuteStep.Value() : kUnityQ22);
    SoftUnmuteRamp.Store(mute ? kUnityQ22 : UnmuteStep.Value());
}

void SoftMuteFixed::Process(const StereoBlock& wet, const PerChannel<const Q23Word*>* dry) {
    int32_t gain = Gain.Value();
    if (gain >= kUnityQ22) {
        SoftMuteIsMuted = 0;
        if (SoftMuteRamp.Value() >= kUnityQ22) return;
    }

    // The type holds for the block; the ramp words and the floor may be rewritten between any two frames.
    const bool crossfade = dry && SoftMuteType != 0;
    for (int32_t i = 0; i < wet.Frames; ++i) {
        for (int32_t c = 0; c < kChannels; ++c) {
            int64_t mix = Product(ValueOf(wet.Planes[c][i]), gain);
            if (crossfade) mix += Product(ValueOf((*dry)[c][i]), kUnityQ22 - gain);
            wet.Planes[c][i] = WordOf(RoundQ48(4 * mix));
        }

        const int32_t fall = SoftMuteRamp.Value(), rise = SoftUnmuteRamp.Value();
        if (fall < kUnityQ22) {
            gain = MulQ22(gain, fall);
        } else if (rise > kUnityQ22) {
            // At least one unit, or a slow ramp from a low floor would be rounded away for ever.
            gain = std::max(MulQ22(gain, rise), gain + 1);
        }

        if (gain > kUnityQ22) {
            gain = kUnityQ22;
            SoftMuteIsMuted = 0;
        } else if (const int32_t floor = SoftMuteMinGain.Value(); gain < floor) {
            gain = floor;
            SoftMuteIsMuted = 1;
        }
    }
    Gain.Store(gain);
}

}  // namespace qxdsp
