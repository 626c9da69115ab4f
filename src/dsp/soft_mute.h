// Soft mute: a gain that falls to a floor, and rises again, by a constant factor per frame.
#pragma once

#include <cstddef>
#include <span>

#include "dsp/fixed_point.h"
#include "dsp/stereo_block.h"

namespace qxdsp {

// The factors that take 40 ms at 48000 Hz between unity and -60 dB, in Q2.22.
inline constexpr int32_t kDefaultFallStep = 0x3FC4F2;
inline constexpr int32_t kDefaultRiseStep = 0x403B0D;

// The host's settings, and the steps that it computes from them for the DSP. Control side only.
struct SoftMuteState {
    void Init();

    // Each of these recomputes the steps for the rate given.
    void SetSampleRate(uint32_t rate);
    void SetTimeMs(float ms, uint32_t rate);
    void SetMaxGain(float gain, uint32_t rate);
    void SetType(uint32_t type, uint32_t rate);

    // A floor that is no gain, or not a number, becomes -60 dB.
    void SetMinGain(float gain, uint32_t rate);

    // Switches at once where the steps allow no ramp.
    void StartRamp(bool mute);
    void ResetGain() { Gain = 1.0f; }
    bool IsMuted() const { return Muted; }

    // Ramps `wet` in place. `dry` is read only by the crossfade.
    void ProcessFloat(std::span<float* const> wet, std::span<const float* const> dry, int32_t frames);

    float SoftMuteTimeMs;   // in which the gain rises from the floor to unity
    float SoftMuteMinGain;  // the floor
    float SoftMuteMaxGain;  // the ceiling of the crossfade
    float Gain;
    float SoftMuteRamp;  // the factor in use; 1 when idle
    float MuteStep;
    float UnmuteStep;
    uint32_t SoftMuteType;  // 0 fades toward the floor, anything else toward the dry signal
    uint32_t SampleRate;
    bool Muted;
};

// The ramp as the DSP runs it. All pairs are Q2.22, with kUnityQ22 for 1.
struct SoftMuteFixed {
    void Init();
    void Reset();
    void StartRamp(bool mute);

    // Ramps both planes of `wet` in place. Without `dry` there is no crossfade.
    void Process(const StereoBlock& wet, const PerChannel<const Q23Word*>* dry);

    SharedPair SoftMuteMinGain;
    SharedPair SoftMuteMaxGain;  // stored only
    SharedPair SoftMuteRamp;     // runs while below unity, and wins over the other
    SharedPair SoftUnmuteRamp;   // runs while above unity
    SharedPair MuteStep;
    SharedPair UnmuteStep;
    SharedPair Gain;
    Setting<uint32_t> SoftMuteType;
    Setting<uint32_t> SoftMuteIsMuted;  // set at the floor, cleared at unity
};
static_assert(sizeof(SoftMuteFixed) == 64);
static_assert(offsetof(SoftMuteFixed, SoftMuteRamp) == 16 && offsetof(SoftMuteFixed, Gain) == 48);

}  // namespace qxdsp
