/*
 * Computes the smoothing factors and steps of compressors and limiters from a time and a sample
 * rate; the limiter steps build on the compressor constants.
 */
#include "dsp/time_constants.h"

#include <cmath>

#include "util/portable_math.h"

namespace qxdsp {
namespace {

// Still holds the factor of 1000 that the callers cancel: 10 ms at 48000 Hz gives 480000, and
// -1000 / 480000 is -1 / 480.
float Millisamples(float ms, int32_t sampleRate) { return static_cast<float>(sampleRate) * ms; }
float Exp(double x) { return static_cast<float>(ExpF64(x)); }

}  // namespace

float CompressorTimeConstant(float ms, int32_t sampleRate) {
    return Exp(-1000.0f / Millisamples(ms, sampleRate));
}
float CompressorReleaseConstant(float ms, int32_t sampleRate) {
    return Exp(1000.0f / Millisamples(ms, sampleRate));
}
float LimiterTimeConstant(float ms, int32_t sampleRate) {
    return Exp(-1000.0 / Millisamples(ms, sampleRate));
}
float LimiterAttackStep(float ms, int32_t sampleRate) {
    return 2.0f * (1.0f - CompressorTimeConstant(ms, sampleRate));
}
float LimiterReleaseStep(float ms, int32_t sampleRate) {
    return 2.0f * (CompressorReleaseConstant(ms, sampleRate) - 1.0f);
}

int32_t DelaySamples(float ms, float sampleRate, int32_t longest) {
    // 1 ms at 44100 Hz is 44.1 samples and gives 44.
    return TruncateWithin(ms * 0.001f * sampleRate, 0, longest);
}

}  // namespace qxdsp
