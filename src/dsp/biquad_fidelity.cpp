#include "dsp/biquad_fidelity.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

#include "util/portable_math.h"

namespace qxdsp {
namespace {

constexpr double kProbeFrequency = 1000.0;
constexpr double kAudibleFloor = 0.01;  // -40 dB
constexpr double kToleranceDb = 1.0;
constexpr int kWordFractionBits = 23;
constexpr double kHighestWord = 1.0;  // words are scaled by 2^23 - 1
constexpr double kLowestWord = -8388608.0 / 8388607.0;

// y[n] = B0 x[n] + B1 x[n-1] + B2 x[n-2] + MinusA1 y[n-1] + MinusA2 y[n-2]
struct Section {
    double B0, B1, B2, MinusA1, MinusA2;

    double MagnitudeAt(std::complex<double> z) const {
        const std::complex<double> zeros = (B2 * z + B1) * z + B0;
        const std::complex<double> poles = 1.0 - (MinusA2 * z + MinusA1) * z;
        return AbsOf(zeros / poles);
    }
};

// The kernel multiplies two 24-bit fractions of 2^23 into a sum of 2^46 units, keeps bits 24 to 47 of twice
// that, and shifts each group's sum right by its own shift. The fed-back residue makes the recursion work on
// the whole sum, so the feedback is linear in it as well.
Section AsRun(const BiquadSettings& k) {
    const auto read = [](int32_t value, int32_t shift) {
        return std::ldexp(static_cast<double>(value), -kWordFractionBits - shift);
    };
    return {read(k.B0, k.FeedForwardShift), read(k.B1, k.FeedForwardShift), read(k.B2, k.FeedForwardShift),
            read(k.MinusA1, k.FeedbackShift), read(k.MinusA2, k.FeedbackShift)};
}

// The words without their rounding. In the new format that is the exact section itself, as its shifts follow
// it. The old format halves every word, scales only the feed-forward group up, and saturates.
Section Unrounded(const ExactCoeffs& c, WordFormat format, int32_t feedbackShift) {
    if (format == WordFormat::New) return {c.B0, c.B1, c.B2, -c.A1, -c.A2};

    const double peak = std::max({std::abs(c.B0), std::abs(c.B1), std::abs(c.B2)});
    const int up = ScalingUpShift(peak);
    const auto word = [](double scaled) { return std::clamp(scaled, kLowestWord, kHighestWord); };
    const auto forward = [up, &word](double b) { return std::ldexp(word(std::ldexp(b * 0.5, up)), -up); };
    const auto back = [feedbackShift, &word](double a) { return std::ldexp(word(-a * 0.5), -feedbackShift); };
    return {forward(c.B0), forward(c.B1), forward(c.B2), back(c.A1), back(c.A2)};
}

// The stability triangle of z^2 - c1 z - c2, without its edges: |c2| < 1 and |c1| < 1 - c2, with
// c = MinusA / 2^(23 + shift). Decided on the integers, so no rounding can move a pole across the circle.
bool IsStable(const BiquadSettings& k) {
    const int exponent = kWordFractionBits + k.FeedbackShift;
    if (exponent < 0) return k.MinusA1 == 0 && k.MinusA2 == 0;
    if (exponent > 40) return true;  // every 24-bit word is far below one unit
    const int64_t unit = int64_t{1} << exponent;
    const int64_t c1 = k.MinusA1, c2 = k.MinusA2;
    return std::abs(c2) < unit && std::abs(c1) < unit - c2;
}

}  // namespace

bool RunsAsDesigned(const BiquadCoeffBlock& block, const ExactCoeffs& exact, WordFormat format,
                    double sampleRate) {
    const BiquadSettings words = block.Settings();
    if (!IsStable(words)) return false;
    if (!(sampleRate * 0.5 > kProbeFrequency)) return true;

    const std::complex<double> z = UnitPolar(-(kProbeFrequency * (2 * std::numbers::pi) / sampleRate));
    const double wanted = Unrounded(exact, format, words.FeedbackShift).MagnitudeAt(z);
    if (!(wanted > kAudibleFloor)) return true;
    const double run = AsRun(words).MagnitudeAt(z);
    return run > 0 && std::abs(20 * Log10F64(run / wanted)) <= kToleranceDb;
}

void FromDesign(BiquadCoeffBlock& block, const BiquadDesign& design, WordFormat format, double sampleRate) {
    // Judged on a copy, so that the audio side never runs words that are about to be replaced. The old
    // format keeps the feedback shift that the block has.
    BiquadCoeffBlock trial{};
    trial.SetFeedbackShift(static_cast<int32_t>(block.ResetAndFeedbackShift.Load()) >> 16);
    trial.FromFloat(design.Coeffs, format);
    const bool runs = RunsAsDesigned(trial, design.Exact, format, sampleRate);
    block.FromFloat(runs ? design.Coeffs : design.StandIn, format);
}

}  // namespace qxdsp
