#include "dsp/design/cascade_design.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>

#include "dsp/design/analog_prototype.h"
#include "dsp/design/biquad_design.h"
#include "util/portable_math.h"

// Analogue frequencies here are those of the bilinear transform z = (1 + s) / (1 - s): 0 is 0 Hz, and
// infinity is half the sample rate.

namespace qxdsp {
namespace {

using Complex = std::complex<double>;

constexpr double kNyquist = std::numeric_limits<double>::infinity();
constexpr int32_t kBandPassPrototypeOrder = 2;

// For a pole pair at p, 1 + a1 + a2 is about 4 |p|^2. Below this the 24-bit words can round that sum to 0 or
// less, and the section would run away.
constexpr double kLowestPole = 3e-4;

bool IsPositive(double x) { return x > 0 && std::isfinite(x); }

bool IsEdge(double frequency, double sampleRate) {
    return IsPositive(frequency) && IsPositive(sampleRate) && frequency < sampleRate / 2;
}

double Prewarp(double frequency, double sampleRate) {
    return TanF64(std::numbers::pi * frequency / sampleRate);
}

Complex OnUnitCircle(double analogFrequency) { return UnitPolar(2 * AtanF64(analogFrequency)); }

// 1 + C1 z^-1 + C2 z^-2
struct Polynomial {
    static Polynomial WithRoot(Complex root, bool firstOrder) {
        return firstOrder ? Polynomial{-root.real(), 0} : Polynomial{-2 * root.real(), std::norm(root)};
    }

    double MagnitudeAt(double analogFrequency) const {
        const Complex z = OnUnitCircle(analogFrequency);
        return AbsOf((z + C1) * z + C2);
    }

    // The frequency of roots near z = 1 or z = -1 hangs on the tiny sum 1 - |C1| + C2, so C2, which has the
    // finer steps, makes up for the rounding of C1.
    Polynomial RoundedToFloat() const {
        const float c1 = static_cast<float>(C1);
        const double excess = C2 == 0 ? 0 : std::abs(c1) - std::abs(C1);
        return {c1, static_cast<float>(C2 + excess)};
    }

    double C1, C2;
};

// The digital section that has `gain` at `frequency`. The gain is set after the poles have been rounded,
// which at low cutoffs moves them enough to matter.
BiquadCoeffs Digitise(const AnalogSection& section, double frequency, double gain) {
    const Complex pole = (1.0 + section.Pole) / (1.0 - section.Pole);
    const auto a = Polynomial::WithRoot(pole, section.FirstOrder).RoundedToFloat();
    const auto b = Polynomial::WithRoot(OnUnitCircle(section.ZeroFrequency), section.FirstOrder);
    const auto b0 = static_cast<float>(gain * a.MagnitudeAt(frequency) / b.MagnitudeAt(frequency));
    return {b0, static_cast<float>(b0 * b.C1), static_cast<float>(b0 * b.C2), static_cast<float>(a.C1),
            static_cast<float>(a.C2)};
}

// The sections are in the order of rising Q, so each resonance only restores what those before it took away.
void FillHighPass(std::span<BiquadCoeffs> sections, int32_t order, double edge) {
    edge = std::max(edge, kLowestPole);
    for (int32_t index = 0; index < SectionCount(order); ++index) {
        const AnalogSection low = ButterworthSection(order, index);
        sections[index] = Digitise({edge / low.Pole, edge / low.ZeroFrequency, low.FirstOrder}, kNyquist, 1);
    }
}

void FillLowPass(std::span<BiquadCoeffs> sections, int32_t order, double edge, double rippleDb) {
    edge = std::max(edge, kLowestPole / AbsOf(EllipticSection(order, 0, rippleDb).Pole));
    for (int32_t index = 0; index < SectionCount(order); ++index) {
        const AnalogSection low = EllipticSection(order, index, rippleDb);
        const double gain = index == 0 ? EllipticDcGain(order, rippleDb) : 1;
        sections[index] = Digitise({edge * low.Pole, edge * low.ZeroFrequency, low.FirstOrder}, 0, gain);
    }
}

double GainAt(const BiquadCoeffs& section, double frequency) {
    const double b0 = section.B0;
    return b0 * Polynomial{section.B1 / b0, section.B2 / b0}.MagnitudeAt(frequency) /
           Polynomial{section.A1, section.A2}.MagnitudeAt(frequency);
}

// The gain of a second-order section, relative to its gain at half the sample rate.
double RelativeGain(const AnalogSection& section, double frequency) {
    const Complex s{0, frequency};
    const double zeros = section.ZeroFrequency * section.ZeroFrequency - frequency * frequency;
    return AbsOf(zeros / ((s - section.Pole) * (s - std::conj(section.Pole))));
}

// s -> (s^2 + centre^2) / (width s) splits each root of the prototype into one above the centre and its
// mirror image below.
void FillBandPass(std::span<BiquadCoeffs> sections, double lowerEdge, double upperEdge, double rippleDb) {
    const double centreSquared = lowerEdge * upperEdge;
    const double centre = std::sqrt(centreSquared);
    const double halfWidth = (upperEdge - lowerEdge) / 2;
    const AnalogSection prototype = EllipticSection(kBandPassPrototypeOrder, 0, rippleDb);
    const Complex pole = prototype.Pole * halfWidth;
    const double zero = prototype.ZeroFrequency * halfWidth;

    const AnalogSection upper{pole - SqrtOf(pole * pole - centreSquared), zero + HypotF64(zero, centre)};
    const AnalogSection lower{centreSquared / upper.Pole, centreSquared / upper.ZeroFrequency};
    if (AbsOf(lower.Pole) < kLowestPole) {
        FillLowPass(sections, kBandPassPrototypeOrder, upperEdge, rippleDb);
        return;
    }

    // The lower section is scaled to peak at about 0 dB, and the upper one supplies the rest of the gain.
    const double peak = std::max({RelativeGain(lower, 0), RelativeGain(lower, AbsOf(lower.Pole)), 1.0});
    sections[0] = Digitise(lower, kNyquist, 1 / peak);
    const double centreGain = EllipticDcGain(kBandPassPrototypeOrder, rippleDb);
    sections[1] = Digitise(upper, centre, centreGain / GainAt(sections[0], centre));
}

// Runs `fill` on the sections of a filter of the given order, and keeps the result only if all of it is
// sound.
template <class Fill>
int32_t DesignCascade(std::span<BiquadCoeffs> sections, int32_t order, bool exists, const Fill& fill) {
    const size_t count = SectionCount(std::max(order, 0));
    const auto used = sections.first(std::min(count, sections.size()));
    const auto makeIdentity = [used] { std::fill(used.begin(), used.end(), kIdentityCoeffs); };

    makeIdentity();
    if (exists && used.size() == count) fill();
    if (!std::all_of(used.begin(), used.end(), IsRealisable)) makeIdentity();
    return static_cast<int32_t>(used.size());
}

}  // namespace

int32_t DesignButterworthHighPass(std::span<BiquadCoeffs> sections, int32_t order, double cutoff,
                                  double sampleRate) {
    return DesignCascade(sections, order, IsEdge(cutoff, sampleRate),
                         [&] { FillHighPass(sections, order, Prewarp(cutoff, sampleRate)); });
}

int32_t DesignEllipticLowPass(std::span<BiquadCoeffs> sections, int32_t order, double cutoff, double rippleDb,
                              double sampleRate) {
    return DesignCascade(sections, order, IsEdge(cutoff, sampleRate) && IsPositive(rippleDb),
                         [&] { FillLowPass(sections, order, Prewarp(cutoff, sampleRate), rippleDb); });
}

int32_t DesignEllipticBandPass(std::span<BiquadCoeffs> sections, double centre, double width, double rippleDb,
                               double sampleRate) {
    const double lower = std::max(centre - width / 2, 0.0);
    const double upper = centre + width / 2;
    const bool exists =
        IsPositive(centre) && IsPositive(width) && IsPositive(rippleDb) && IsEdge(upper, sampleRate);
    return DesignCascade(sections, 2 * kBandPassPrototypeOrder, exists, [&] {
        FillBandPass(sections, Prewarp(lower, sampleRate), Prewarp(upper, sampleRate), rippleDb);
    });
}

}  // namespace qxdsp
