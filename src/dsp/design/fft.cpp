#include "dsp/design/fft.h"

#include <bit>
#include <cmath>
#include <numbers>
#include <utility>

#include "util/portable_math.h"

namespace qxdsp {
namespace {

template <class T>
void ReverseIndexBits(std::span<T> data) {
    size_t reversed = 0;
    for (size_t i = 0; i + 1 < data.size(); ++i) {
        if (i < reversed) std::swap(data[i], data[reversed]);
        size_t bit = data.size() / 2;
        for (; bit <= reversed; bit /= 2) reversed -= bit;
        reversed += bit;
    }
}

// The four products and two sums alone, without the run-time library's treatment of infinities.
template <class T>
std::complex<T> Multiply(std::complex<T> a, std::complex<T> b) {
    return {a.real() * b.real() - a.imag() * b.imag(), a.real() * b.imag() + a.imag() * b.real()};
}

// The rotation by half the angle, turning the way that `direction` asks.
std::complex<double> HalfRotation(std::complex<double> rotation, FftDirection direction) {
    const double sine = std::sqrt((1 - rotation.real()) / 2);
    return {std::sqrt((1 + rotation.real()) / 2), direction == FftDirection::Forward ? -sine : sine};
}

}  // namespace

void FftInPlace(FftDirection direction, std::span<double> re, std::span<double> im) {
    const size_t length = std::bit_floor(re.size());
    ReverseIndexBits(re.first(length));
    ReverseIndexBits(im.first(length));

    std::complex<double> rotation = -1;
    for (size_t half = 1; half < length; half *= 2) {
        std::complex<double> twiddle = 1;
        for (size_t first = 0; first < half; ++first) {
            for (size_t i = first; i < length; i += 2 * half) {
                const auto product = Multiply(twiddle, {re[i + half], im[i + half]});
                re[i + half] = re[i] - product.real();
                im[i + half] = im[i] - product.imag();
                re[i] += product.real();
                im[i] += product.imag();
            }
            twiddle = Multiply(twiddle, rotation);
        }
        rotation = HalfRotation(rotation, direction);
    }

    if (direction == FftDirection::Inverse) return;
    for (size_t i = 0; i < length; ++i) {
        re[i] /= static_cast<double>(length);
        im[i] /= static_cast<double>(length);
    }
}

void InverseFftInPlace(std::span<std::complex<float>> data) {
    const size_t length = std::bit_floor(data.size());
    ReverseIndexBits(data.first(length));

    for (size_t half = 1; half < length; half *= 2) {
        // e^(i angle) - 1, which keeps its precision at small angles where the cosine would round to 1.
        const double angle = std::numbers::pi / static_cast<double>(half);
        const double halfSine = SinF64(angle / 2);
        const std::complex<float> step(std::complex(-2 * halfSine * halfSine, SinF64(angle)));

        std::complex<float> twiddle = 1;
        for (size_t first = 0; first < half; ++first) {
            for (size_t i = first; i < length; i += 2 * half) {
                const auto product = Multiply(twiddle, data[i + half]);
                data[i + half] = data[i] - product;
                data[i] += product;
            }
            twiddle += Multiply(twiddle, step);
        }
    }
}

}  // namespace qxdsp
