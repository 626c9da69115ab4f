#include "dsp/design/fft.h"

#include <gtest/gtest.h>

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
    for (auto& x : signal) x = {uniform(random), uniform(random)};
    return signal;
}

std::complex<double> Dft(const Signal& signal, size_t bin, double sign) {
    const double step = sign * 2 * std::numbers::pi / static_cast<double>(signal.size());
    std::complex<double> sum;
    for (size_t n = 0; n < signal.size(); ++n)
        sum += signal[n] * std::polar(1.0, step * static_cast<double>(n * bin));
    return sum;
}

TEST(Fft, EqualsTheDefinitionInBothDirections) {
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

}  // namespace
}  // namespace qxdsp
