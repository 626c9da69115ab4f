/*
 * Checks FftInPlace and InverseFftInPlace against a direct evaluation of the Fourier sum. Seeded
 * noise is transformed and compared bin by bin: the forward direction has exponent sign -1 and a
 * factor of 1 / length, the inverse has sign +1 and no factor. The double-precision test covers
 * both directions, the single-precision ones the inverse alone. The last test repeats the twiddle
 * recurrence in float and demands equality to the bit.
 */
#include "dsp/design/fft.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace qxdsp {
namespace {

using Signal = std::vector<std::complex<double>>;

Signal Noise(size_t length) {
    std::mt19937 random(1);
    std::uniform_real_distribution<float> uniform(-1, 1);
    Signal signal(length);
    // The fixed seed and the left-to-right order inside the braces make each call draw the same
    // samples, so a failure can be repeated.
    for (auto& x : signal) x = {uniform(random), uniform(random)};
    return signal;
}

std::complex<double> Dft(const Signal& signal, size_t bin, double sign) {
    // An empty signal makes this step infinite, but the loop then never uses it and the sum stays
    // 0.
    const double step = sign * 2 * std::numbers::pi / static_cast<double>(signal.size());
    std::complex<double> sum;
    for (size_t n = 0; n < signal.size(); ++n)
        sum += signal[n] * std::polar(1.0, step * static_cast<double>(n * bin));
    return sum;
}

TEST(Fft, EqualsTheDefinitionInBothDirections) {
    // Length 0 only has to return, since the comparison loop is then empty.
    for (const size_t length : {0, 1, 2, 8, 256}) {
        const Signal signal = Noise(length);
        for (const FftDirection direction : {FftDirection::Forward, FftDirection::Inverse}) {
            std::vector<double> re, im;
            for (const auto& x : signal) {
                re.push_back(x.real());
                im.push_back(x.imag());
            }
            FftInPlace(direction, re, im);
            for (size_t k = 0; k < length; ++k) {
                const auto expected = direction == FftDirection::Forward
                                          ? Dft(signal, k, -1) / static_cast<double>(length)
                                          : Dft(signal, k, +1);
                ASSERT_LT(std::abs(std::complex(re[k], im[k]) - expected), 1e-9) << length << ", " << k;
            }
        }
    }
}

TEST(Fft, EqualsTheDefinitionInSinglePrecision) {
    for (const size_t length : {1, 4, 512}) {
        const Signal signal = Noise(length);
        std::vector<std::complex<float>> data(signal.begin(), signal.end());
        InverseFftInPlace(data);
        for (size_t k = 0; k < length; ++k) {
            ASSERT_LT(std::abs(std::complex<double>(data[k]) - Dft(signal, k, +1)), 1e-4)
                << length << ", " << k;
        }
    }
}

// A unit impulse at index 1 reaches the last stage untouched, so the outputs are that stage's twiddle factors
// as the recurrence advances them: u += u x (-2 sin^2(theta / 2), sin(theta)), theta = 2 pi / length, every
// step in single precision.
TEST(Fft, AdvancesItsTwiddleFactorsInSinglePrecision) {
    constexpr size_t kLength = 4096;
    std::vector<std::complex<float>> data(kLength);
    data[1] = 1;
    InverseFftInPlace(data);

    const float theta = 2 * std::numbers::pi_v<float> / kLength;
    const float halfSine = std::sin(theta / 2);
    const float wpr = -2 * halfSine * halfSine;
    const float wpi = std::sin(theta);
    float wr = 1, wi = 0;
    for (size_t k = 0; k < kLength / 2; ++k) {
        ASSERT_EQ(data[k], std::complex(wr, wi)) << k;
        // Half a turn further on, a factor is the same with both signs changed, so k and k + 2048
        // share one step of the recurrence.
        ASSERT_EQ(data[k + kLength / 2], std::complex(-wr, -wi)) << k;
        // The update of wi needs wr from before this step.
        const float previous = wr;
        wr = wr * wpr - wi * wpi + wr;
        wi = wi * wpr + previous * wpi + wi;
    }
}

}  // namespace
}  // namespace qxdsp
