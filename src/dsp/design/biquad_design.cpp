#include "dsp/design/biquad_design.h"

#include <cmath>
#include <numbers>

#include "util/portable_math.h"

// The order of the operations and the places where they round to single precision decide the last bit of
// the words that the DSP receives. Algebraically equal forms are not interchangeable here.

namespace qxdsp {
namespace {

using std::numbers::pi;

float F32(double x) { return static_cast<float>(x); }

bool IsBelowNyquist(double frequency, double sampleRate) { return sampleRate * 0.5 > frequency; }

double Angle(double frequency, double sampleRate) { return frequency * (2 * pi) / sampleRate; }

// The square root of the linear gain.
double Amplitude(double gainDb) { return PowF64(10.0, gainDb / 40); }

BiquadCoeffs OrIdentity(const BiquadCoeffs& coeffs) {
    return IsRealisable(coeffs) ? coeffs : kIdentityCoeffs;
}

// The pole pair (1 + Alpha) - 2 Cos z^-1 + (1 - Alpha) z^-2.
struct Resonance {
    static Resonance At(double frequency, double q, double sampleRate) {
        const double w = Angle(frequency, sampleRate);
        return {CosF64(w), SinF64(w) / (q + q)};
    }

    double Norm() const { return 1 / (Alpha + 1); }
    float A1() const { return F32(Cos * -2 * Norm()); }
    float A2() const { return F32((1 - Alpha) * Norm()); }

    double Cos;
    double Alpha;
};

// The shelves round each coefficient both before and after the division by a0.
BiquadCoeffs NormaliseShelf(double b0, double b1, double b2, double a0, double a1, double a2) {
    const auto normalise = [norm = 1 / a0](double coefficient) { return F32(F32(coefficient) * norm); };
    return OrIdentity({normalise(b0), normalise(b1), normalise(b2), normalise(a1), normalise(a2)});
}

}  // namespace

bool IsRealisable(const BiquadCoeffs& coeffs) {
    const bool finiteZeros = std::isfinite(coeffs.B0) && std::isfinite(coeffs.B1) && std::isfinite(coeffs.B2);
    // The stability triangle with its edges. Nothing that is not finite lies in it. Each side of the test is
    // exact where the answer depends on it: |A1| - 1 from |A1| = 0.5 up, 1 + A2 below that. A tiny A1 with
    // A2 = -1 puts a real pole just outside the circle, which |A1| - 1 would round away.
    const double a1 = std::abs(coeffs.A1), a2 = coeffs.A2;
    const bool inTriangle = a1 >= 0.5 ? a1 - 1 <= a2 : a1 <= 1 + a2;
    return finiteZeros && a2 <= 1 && inTriangle;
}

BiquadCoeffs BiquadDesignHighPass(double frequency, double q, double sampleRate) {
    const auto poles = Resonance::At(frequency, q, sampleRate);
    const float b1 = F32(-(poles.Cos + 1) * poles.Norm());
    const float b0 = -b1 * 0.5f;
    return OrIdentity({b0, b1, b0, poles.A1(), poles.A2()});
}

BiquadCoeffs BiquadDesignLowPass(double frequency, double q, double sampleRate) {
    const auto poles = Resonance::At(frequency, q, sampleRate);
    const float b1 = F32((1 - poles.Cos) * poles.Norm());
    const float b0 = b1 * 0.5f;
    return OrIdentity({b0, b1, b0, poles.A1(), poles.A2()});
}

BiquadCoeffs BiquadDesignBandPass(double frequency, double q, double sampleRate) {
    const auto poles = Resonance::At(frequency, q, sampleRate);
    const float b0 = F32(poles.Norm() * poles.Alpha);
    return OrIdentity({b0, 0, -b0, poles.A1(), poles.A2()});
}

BiquadCoeffs BiquadDesignAllPass(double frequency, double q, double sampleRate, int32_t type) {
    const double t = TanF64(frequency / sampleRate * pi);
    if (type != kSecondOrderAllPass) {
        const float a1 = F32((t - 1) / (t + 1));
        return OrIdentity({a1, 1, 0, a1, 0});
    }
    const double k = 1 / q * t;
    const double norm = 1 / (k + 1 + t * t);
    const float a1 = F32(2 * (t * t - 1) * norm);
    const float a2 = F32((1 - k + t * t) * norm);
    return OrIdentity({a2, a1, 1, a1, a2});
}

BiquadCoeffs BiquadDesignPeak(double frequency, double q, double gainDb, double sampleRate) {
    const auto [cos, alpha] = Resonance::At(frequency, q, sampleRate);
    const double a = Amplitude(gainDb);
    const Resonance poles{cos, alpha / a};
    const float b0 = F32((alpha * a + 1) * poles.Norm());
    const float b2 = F32((1 - alpha * a) * poles.Norm());
    return OrIdentity({b0, poles.A1(), b2, poles.A1(), poles.A2()});
}

BiquadCoeffs BiquadDesignHighShelf(double frequency, double slope, double gainDb, double sampleRate) {
    const double w = Angle(frequency, sampleRate);
    const double cos = CosF64(w);
    const double a = Amplitude(gainDb);
    const double beta = std::sqrt((a * a + 1) / slope - (a - 1) * (a - 1)) * SinF64(w);
    const double bEven = (a - 1) * cos + (a + 1);
    const double bOdd = (a + 1) * cos + (a - 1);
    const double aEven = (a + 1) - (a - 1) * cos;
    const double aOdd = (a - 1) - (a + 1) * cos;
    return NormaliseShelf((bEven + beta) * a, bOdd * (a * -2), (bEven - beta) * a,  //
                          aEven + beta, aOdd * 2, aEven - beta);
}

BiquadCoeffs BiquadDesignLowShelf(double frequency, double q, double gainDb, double sampleRate) {
    const double w = 2 * Angle(frequency, sampleRate);
    const double cos = CosF64(w);
    const double a = Amplitude(gainDb);
    const double beta = std::sqrt(a) / q * SinF64(w);
    const double bEven = (a + 1) - (a - 1) * cos;
    const double bOdd = (a - 1) - (a + 1) * cos;
    const double aEven = (a - 1) * cos + (a + 1);
    const double aOdd = (a + 1) * cos + (a - 1);
    return NormaliseShelf((bEven + beta) * a, bOdd * (a * 2), (bEven - beta) * a,  //
                          aEven + beta, aOdd * -2, aEven - beta);
}

BiquadCoeffs BiquadSetHighPass(double frequency, double q, double sampleRate, bool enable) {
    if (!enable) return kIdentityCoeffs;
    if (!IsBelowNyquist(frequency, sampleRate)) return kZeroCoeffs;
    return BiquadDesignHighPass(frequency, q, sampleRate);
}

BiquadCoeffs BiquadSetLowPass(double frequency, double q, double sampleRate, bool enable) {
    if (!enable || !IsBelowNyquist(frequency, sampleRate)) return kIdentityCoeffs;
    return BiquadDesignLowPass(frequency, q, sampleRate);
}

BiquadCoeffs BiquadSetBandPass(double frequency, double q, double sampleRate, bool enable) {
    if (!enable) return kIdentityCoeffs;
    if (!IsBelowNyquist(frequency, sampleRate)) return kZeroCoeffs;
    return BiquadDesignBandPass(frequency, q, sampleRate);
}

BiquadCoeffs BiquadSetAllPass(double frequency, double q, double sampleRate, bool enable, int32_t type) {
    if (!enable || !IsBelowNyquist(frequency, sampleRate)) return kIdentityCoeffs;
    return BiquadDesignAllPass(frequency, q, sampleRate, type);
}

BiquadCoeffs BiquadSetPeak(double frequency, double q, double gainDb, double sampleRate, bool enable) {
    if (!enable || !IsBelowNyquist(frequency, sampleRate)) return kIdentityCoeffs;
    return BiquadDesignPeak(frequency, q, gainDb, sampleRate);
}

BiquadCoeffs BiquadSetHighShelf(double frequency, double slope, double gainDb, double sampleRate,
                                bool enable) {
    if (!enable || !IsBelowNyquist(frequency, sampleRate)) return kIdentityCoeffs;
    return BiquadDesignHighShelf(frequency, slope, gainDb, sampleRate);
}

BiquadCoeffs BiquadSetLowShelf(double frequency, double q, double gainDb, double sampleRate, bool enable) {
    if (!enable || !IsBelowNyquist(frequency, sampleRate)) return kIdentityCoeffs;
    return BiquadDesignLowShelf(frequency, q, gainDb, sampleRate);
}

}  // namespace qxdsp
