// Turns times in milliseconds into the per-sample factors and steps of the dynamics.
// With t = sampleRate x ms / 1000, the time in samples:
#pragma once

#include <cstdint>

namespace qxdsp {

float CompressorTimeConstant(float ms, int32_t sampleRate);     // exp(-1 / t)
float CompressorReleaseConstant(float ms, int32_t sampleRate);  // exp(+1 / t)
float LimiterTimeConstant(float ms, int32_t sampleRate);        // exp(-1 / t), dividing in double precision
float LimiterAttackStep(float ms, int32_t sampleRate);          // 2 (1 - exp(-1 / t))
float LimiterReleaseStep(float ms, int32_t sampleRate);         // 2 (exp(+1 / t) - 1)

// t, truncated and kept within 0 to `longest`.
int32_t DelaySamples(float ms, float sampleRate, int32_t longest);

}  // namespace qxdsp
