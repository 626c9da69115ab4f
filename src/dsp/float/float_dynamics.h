// Floating-point models of the dynamics. The effects run the fixed-point ones instead.
// Levels and gains are linear. In Process, any of the three planes may be the same.
#pragma once

#include <array>
#include <cstdint>

namespace qxdsp {

// What the two models share: a peak detector with exponential decay, and a gain held within limits.
struct FloatGainControl {
    void SetParams(float target, float maxGain, float minGain, float envDecayMs, int32_t sampleRate);
    void Reset();

    // Takes the next detector sample and returns how far the envelope, after the gain, is above the target.
    float Excess(float detector);

    // A gain above MaxGain is not tested against MinGain.
    void SetGain(float gain);

    float Target = 1;
    float EnvDecay = 0.999892026f;  // 210 ms at 44100 Hz
    float MinGain = 0.1f;
    float MaxGain = 1;
    float Env = 0;
    float Gain = 1;
};

// The gain moves by a constant factor per sample: down at or above the target, up below it.
class FloatPeakCompressor {
public:
    void Init() { *this = {}; }
    void SetParams(float target, float attackMs, float releaseMs, float maxGain, float minGain,
                   float envDecayMs, int32_t sampleRate);
    void Reset() { Control.Reset(); }
    void Process(const float* detector, const float* signal, float* out, int32_t n);

private:
    FloatGainControl Control;
    float Attack = 0.999f;
    float Release = 1.111f;
};

// The gain moves in proportion to the distance from the target, and is applied to the delayed signal.
class LookAheadLimiter {
public:
    static constexpr int32_t kMaxDelay = 3841;

    void Init() { *this = {}; }
    void SetParams(float delayMs, float target, float attackMs, float releaseMs, float maxGain, float minGain,
                   float envDecayMs, int32_t sampleRate);

    // A delay of more than kMaxDelay samples, or of a negative number of them, gives kMaxDelay.
    void SetDelayMs(float delayMs, int32_t sampleRate);

    void Reset();
    void Process(const float* detector, const float* signal, float* out, int32_t n);

private:
    float Delayed(float sample);

    FloatGainControl Control;
    float AttackStep = 0;
    float ReleaseStep = 0;
    int32_t Delay = 882;  // 20 ms at 44100 Hz
    int32_t Oldest = 0;
    std::array<float, kMaxDelay> Ring{};
};

}  // namespace qxdsp
