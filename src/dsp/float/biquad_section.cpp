#include "dsp/float/biquad_section.h"

#include <pmmintrin.h>

#include <utility>

namespace qxdsp {
namespace {

// A decaying tail would otherwise end in denormals, which many processors handle very slowly.
class DenormalsFlushed {
public:
    DenormalsFlushed() { _mm_setcsr(Saved | _MM_FLUSH_ZERO_ON | _MM_DENORMALS_ZERO_ON | _MM_MASK_UNDERFLOW); }
    ~DenormalsFlushed() { _mm_setcsr(Saved); }
    DenormalsFlushed(const DenormalsFlushed&) = delete;
    DenormalsFlushed& operator=(const DenormalsFlushed&) = delete;

private:
    uint32_t Saved = _mm_getcsr();
};

}  // namespace

void BiquadSection::SetCoefficients(double b0, double b1, double b2, double a1, double a2, double gain) {
    Coeffs = {static_cast<float>(b0 * gain), static_cast<float>(b1 * gain), static_cast<float>(b2 * gain),
              static_cast<float>(a1), static_cast<float>(a2)};
}

void BiquadSection::Reset() {
    X1 = X2 = 0;
    Y1 = Y2 = 0;
}

float BiquadSection::ProcessSample(float x) {
    const float forward = Coeffs.B1 * X1 + Coeffs.B0 * x + Coeffs.B2 * X2;
    const auto y = static_cast<float>(forward - Coeffs.A1 * Y1 - Coeffs.A2 * Y2);
    Advance(x, y);
    return y;
}

void BiquadSection::ProcessBlock(const float* in, float* out, int32_t n) {
    const DenormalsFlushed flushed;
    const double b0 = Coeffs.B0, b1 = Coeffs.B1, b2 = Coeffs.B2, a1 = Coeffs.A1, a2 = Coeffs.A2;
    for (int32_t i = 0; i < n; ++i) {
        const double y = b0 * in[i] + b1 * X1 + b2 * X2 - a1 * Y1 - a2 * Y2;
        Advance(in[i], y);
        out[i] = static_cast<float>(y);
    }
}

void BiquadSection::Advance(float x, double y) {
    X2 = std::exchange(X1, x);
    Y2 = std::exchange(Y1, y);
}

}  // namespace qxdsp
