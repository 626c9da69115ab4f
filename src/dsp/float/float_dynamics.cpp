/*
 * Runs two gain models sample by sample. A detector sample updates the shared envelope, the
 * distance from the target sets a new gain within its limits, and that gain is applied to the
 * signal of the same index. Envelope, gain and delay ring carry over between calls, so the block
 * length does not affect the result, and setting parameters leaves that state alone.
 */
#include "dsp/float/float_dynamics.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "dsp/time_constants.h"
#include "util/portable_math.h"

namespace qxdsp {

void FloatGainControl::SetParams(float target, float maxGain, float minGain, float envDecayMs,
                                 int32_t sampleRate) {
    Target = target;
    MaxGain = maxGain;
    MinGain = minGain;
    EnvDecay = LimiterTimeConstant(envDecayMs, sampleRate);
}

void FloatGainControl::Reset() {
    Env = 0;
    Gain = 1;
}

float FloatGainControl::Excess(float detector) {
    const float level = std::abs(detector);
    // The rise is immediate and the fall gradual: from an envelope of 0.5, a detector of -0.8
    // gives 0.8, and one of 0.3 gives 0.5 x EnvDecay.
    Env = level > Env ? level : Env * EnvDecay;
    return Env * Gain - Target;
}

void FloatGainControl::SetGain(float gain) { Gain = gain > MaxGain ? MaxGain : std::max(gain, MinGain); }

void FloatPeakCompressor::SetParams(float target, float attackMs, float releaseMs, float maxGain,
                                    float minGain, float envDecayMs, int32_t sampleRate) {
    Control.SetParams(target, maxGain, minGain, envDecayMs, sampleRate);
    Attack = LimiterTimeConstant(attackMs, sampleRate);
    Release = LimiterTimeConstant(-releaseMs, sampleRate);  // a negative time makes it grow
}

void FloatPeakCompressor::Process(const float* detector, const float* signal, float* out, int32_t n) {
    for (int32_t i = 0; i < n; ++i) {
        const float excess = Control.Excess(detector[i]);
        // Excess was measured with the previous sample's gain, so each new gain answers to the
        // effect of the last one.
        Control.SetGain(Control.Gain * (excess < 0 ? Release : Attack));
        out[i] = Control.Gain * signal[i];
    }
}

void LookAheadLimiter::SetParams(float delayMs, float target, float attackMs, float releaseMs, float maxGain,
                                 float minGain, float envDecayMs, int32_t sampleRate) {
    Control.SetParams(target, maxGain, minGain, envDecayMs, sampleRate);
    AttackStep = LimiterAttackStep(attackMs, sampleRate);
    ReleaseStep = LimiterReleaseStep(releaseMs, sampleRate);
    SetDelayMs(delayMs, sampleRate);
}

void LookAheadLimiter::SetDelayMs(float delayMs, int32_t sampleRate) {
    // The lower bound of -1 keeps a negative time recognizable for the next line. 20 ms at 44100
    // Hz gives 882.
    const int32_t samples = TruncateWithin(static_cast<float>(sampleRate) * delayMs * 0.001, -1, kMaxDelay);
    Delay = samples < 0 ? kMaxDelay : samples;
}

void LookAheadLimiter::Reset() {
    Control.Reset();
    // Oldest may stay where it is, since every slot now holds the same zero.
    Ring.fill(0);
}

void LookAheadLimiter::Process(const float* detector, const float* signal, float* out, int32_t n) {
    for (int32_t i = 0; i < n; ++i) {
        const float excess = Control.Excess(detector[i]);
        // The distance is subtracted, so with a step of 0.01 an excess of 0.5 takes a gain of 1 to
        // 0.995.
        Control.SetGain(Control.Gain - excess * (excess < 0 ? ReleaseStep : AttackStep));
        out[i] = Control.Gain * Delayed(signal[i]);
    }
}

float LookAheadLimiter::Delayed(float sample) {
    // The ring reads a slot before refilling it, so even a single slot would delay by one sample.
    if (Delay == 0) return sample;
    const float delayed = std::exchange(Ring[Oldest], sample);
    // Delay can shrink below Oldest between blocks. The test is therefore >=, and the index
    // returns to 0 after one more access inside the array.
    if (++Oldest >= Delay) Oldest = 0;
    return delayed;
}

}  // namespace qxdsp
