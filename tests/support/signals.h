// Signals to play, and measurements of what comes back. Levels are relative to full scale.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdint>
#include <numbers>
#include <random>
#include <span>
#include <vector>

namespace qxdsp::test {

using Samples = std::vector<int32_t>;
using Stereo = std::array<Samples, 2>;

inline constexpr double kFullScale = 2147483648.0;
inline constexpr double kRate = 48000;

inline double Db(double linear) { return 20 * std::log10(linear); }
inline int32_t ToSample(double x) { return static_cast<int32_t>(std::lround(x * 0x7FFFFF)) * 256; }
inline Stereo Both(const Samples& samples) { return {samples, samples}; }

inline Samples Sine(double hz, double amplitude, size_t frames) {
    Samples samples(frames);
    for (size_t i = 0; i < frames; ++i) {
        samples[i] =
            ToSample(amplitude * std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / kRate));
    }
    return samples;
}

inline Samples Impulse(double amplitude, size_t frames) {
    Samples samples(frames);
    samples[0] = ToSample(amplitude);
    return samples;
}

inline Samples Noise(double amplitude, size_t frames, uint32_t seed = 1) {
    std::mt19937 random(seed);
    Samples samples(frames);
    for (int32_t& sample : samples)
        sample = ToSample(amplitude * static_cast<int32_t>(random()) / kFullScale);
    return samples;
}

// Unlike on the two channels, with bass in it, and loud and quiet by turns, so that the dynamics have work.
inline Stereo Programme(size_t frames) {
    Stereo signal{Noise(0.3, frames, 1), Noise(0.2, frames, 2)};
    const Stereo tones{Sine(70, 0.45, frames), Sine(110, 0.5, frames)};
    for (size_t c = 0; c < signal.size(); ++c) {
        for (size_t i = 0; i < frames; ++i) {
            const int quieter = i / 1500 % 2 == 0 ? 0 : 4;
            signal[c][i] = (signal[c][i] + tones[c][i]) >> quieter & ~0xFF;
        }
    }
    return signal;
}

// Where filters and dynamics have settled.
inline std::span<const int32_t> SecondHalf(const Samples& samples) {
    return std::span(samples).subspan(samples.size() / 2);
}

inline double Peak(std::span<const int32_t> samples) {
    double peak = 0;
    for (const int32_t sample : samples) peak = std::max(peak, std::abs(sample / kFullScale));
    return peak;
}

// The spectrum at one frequency. Of an impulse response, that is the filter's gain and phase.
inline std::complex<double> Transform(std::span<const int32_t> samples, double hz) {
    const std::complex<double> step = std::polar(1.0, -2 * std::numbers::pi * hz / kRate);
    std::complex<double> sum, phase = 1;
    for (const int32_t sample : samples) {
        sum += sample / kFullScale * phase;
        phase *= step;
    }
    return sum;
}

// Of the sine at `hz`, whose periods the samples should hold whole.
inline double Amplitude(std::span<const int32_t> samples, double hz) {
    return 2 * std::abs(Transform(samples, hz)) / static_cast<double>(samples.size());
}

}  // namespace qxdsp::test
