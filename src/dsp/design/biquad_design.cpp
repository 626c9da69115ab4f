#include "dsp/design/biquad_design.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <type_traits>

#include "util/portable_math.h"

// The order of the operations and the places where they round to single precision decide the last bit of
// the words that the DSP receives. Algebraically equal forms are not interchangeable here.

namespace qxdsp {
namespace {

using std::numbers::pi;

float F32(double x) { return static_cast<float>(x); }

// Each formula is written once for both precisions: rounded to single precision at its fixed places for the
// words, and exact for the check of those words. `Set` is BiquadCoeffs or ExactCoeffs.
template <class Set>
using RealOf = decltype(Set::B0);

template <class Set>
RealOf<Set> Round(double x) {
    // For ExactCoeffs this cast changes nothing, so the same formula text rounds in one
    // instantiation and not in the other.
    return static_cast<RealOf<Set>>(x);
}

// The comparison is strict: 24000 Hz at 48000 Hz is not below. A NaN on either side gives false
// and so lands in the guards' out-of-range case, while a negative frequency passes.
bool IsBelowNyquist(double frequency, double sampleRate) { return sampleRate * 0.5 > frequency; }

// Radians per sample: 1000 Hz at 48000 Hz gives pi / 24, about 0.1309.
double Angle(double frequency, double sampleRate) { return frequency * (2 * pi) / sampleRate; }

// The square root of the linear gain.
double Amplitude(double gainDb) { return PowF64(10.0, gainDb / 40); }

// The guards return these in both precisions, so a design and its exact twin agree when no formula
// runs.
template <class Set>
constexpr Set kIdentity{1, 0, 0, 0, 0};
template <class Set>
constexpr Set kZero{0, 0, 0, 0, 0};

// The stability triangle with its edges. Nothing that is not finite lies in it. Each side of the test is
// exact where the answer depends on it: |A1| - 1 from |A1| = 0.5 up, 1 + A2 below that. A tiny A1 with
// A2 = -1 puts a real pole just outside the circle, which |A1| - 1 would round away.
template <class Set>
bool IsRealisableSet(const Set& coeffs) {
    // Only the feed-forward terms need a finiteness test. A NaN or infinite A1 or A2 already fails
    // one of the comparisons below.
    const bool finiteZeros = std::isfinite(coeffs.B0) && std::isfinite(coeffs.B1) && std::isfinite(coeffs.B2);
    const double a1 = std::abs(coeffs.A1), a2 = coeffs.A2;
    // With A1 = 1e-20 and A2 = -1, the first form would round 1e-20 - 1 to -1 and accept, while
    // the second compares 1e-20 with 0 and rejects.
    const bool inTriangle = a1 >= 0.5 ? a1 - 1 <= a2 : a1 <= 1 + a2;
    return finiteZeros && a2 <= 1 && inTriangle;
}

// A rounded design that is not realisable gives the identity set; an exact one has nothing to compare with.
template <class Set>
Set OrFallback(const Set& coeffs) {
    if (IsRealisableSet(coeffs)) return coeffs;
    if constexpr (std::is_same_v<Set, BiquadCoeffs>) {
        return kIdentityCoeffs;
    } else {
        // A NaN set therefore means that the unrounded formula itself has no stable result. A
        // disabled filter never gets here, as its guard returns the identity first.
        constexpr double nan = std::numeric_limits<double>::quiet_NaN();
        return {nan, nan, nan, nan, nan};
    }
}

// The pole pair (1 + Alpha) - 2 Cos z^-1 + (1 - Alpha) z^-2.
struct Resonance {
    static Resonance At(double frequency, double q, double sampleRate) {
        const double w = Angle(frequency, sampleRate);
        // Alpha is sin(w) / (2 q). A q of 0 makes it infinite or NaN, A2 then becomes NaN, and
        // OrFallback replaces the set.
        return {CosF64(w), SinF64(w) / (q + q)};
    }

    // The reciprocal of a0 = 1 + Alpha. The formulas multiply by it instead of dividing, which
    // rounds differently in the last bit.
    double Norm() const { return 1 / (Alpha + 1); }
    template <class Set>
    RealOf<Set> A1() const {
        return Round<Set>(Cos * -2 * Norm());
    }
    template <class Set>
    RealOf<Set> A2() const {
        return Round<Set>((1 - Alpha) * Norm());
    }

    double Cos;
    double Alpha;
};

// The shelves round each coefficient both before and after the division by a0.
template <class Set>
Set NormaliseShelf(double b0, double b1, double b2, double a0, double a1, double a2) {
    // The reciprocal of a0 stays in double precision even for the single-precision set; only the
    // coefficients are rounded before the product.
    const auto normalise = [norm = 1 / a0](double coefficient) {
        return Round<Set>(Round<Set>(coefficient) * norm);
    };
    return OrFallback<Set>({normalise(b0), normalise(b1), normalise(b2), normalise(a1), normalise(a2)});
}

template <class Set>
Set HighPass(double frequency, double q, double sampleRate) {
    const auto poles = Resonance::At(frequency, q, sampleRate);
    const auto b1 = Round<Set>(-(poles.Cos + 1) * poles.Norm());
    // Halving the already rounded b1 keeps b0 + b1 + b2 at exactly 0, so the gain at 0 Hz stays
    // zero after rounding. With Cos = 0 and Alpha = 1 the norm is 0.5, b1 is -0.5 and b0 is 0.25.
    const auto b0 = -b1 * RealOf<Set>{0.5};
    return OrFallback<Set>({b0, b1, b0, poles.A1<Set>(), poles.A2<Set>()});
}

template <class Set>
Set LowPass(double frequency, double q, double sampleRate) {
    const auto poles = Resonance::At(frequency, q, sampleRate);
    const auto b1 = Round<Set>((1 - poles.Cos) * poles.Norm());
    // As in HighPass, b0 comes from the rounded b1, here so that b0 - b1 + b2 is exactly 0 and the
    // zeros stay at half the sample rate.
    const auto b0 = b1 * RealOf<Set>{0.5};
    return OrFallback<Set>({b0, b1, b0, poles.A1<Set>(), poles.A2<Set>()});
}

template <class Set>
Set BandPass(double frequency, double q, double sampleRate) {
    const auto poles = Resonance::At(frequency, q, sampleRate);
    const auto b0 = Round<Set>(poles.Norm() * poles.Alpha);
    // B2 is the exact negative of B0, which puts one zero at 0 Hz and one at half the sample rate.
    return OrFallback<Set>({b0, 0, -b0, poles.A1<Set>(), poles.A2<Set>()});
}

template <class Set>
Set AllPass(double frequency, double q, double sampleRate, int32_t type) {
    const double t = TanF64(frequency / sampleRate * pi);
    if (type != kSecondOrderAllPass) {
        // The first-order form ignores q. At a quarter of the sample rate t is about 1 and a1
        // about 0, which leaves a plain one-sample delay.
        const auto a1 = Round<Set>((t - 1) / (t + 1));
        return OrFallback<Set>({a1, 1, 0, a1, 0});
    }
    const double k = 1 / q * t;
    const double norm = 1 / (k + 1 + t * t);
    const auto a1 = Round<Set>(2 * (t * t - 1) * norm);
    const auto a2 = Round<Set>((1 - k + t * t) * norm);
    // The numerator is the denominator in reverse order, built from the same rounded values. That
    // mirror keeps the magnitude at 1 at every frequency, so a coefficient must not be rounded
    // separately on one side.
    return OrFallback<Set>({a2, a1, 1, a1, a2});
}

template <class Set>
Set Peak(double frequency, double q, double gainDb, double sampleRate) {
    const auto [cos, alpha] = Resonance::At(frequency, q, sampleRate);
    const double a = Amplitude(gainDb);
    // The poles use alpha / a and the zeros alpha * a, so the gain at the centre is their ratio
    // a^2, the full linear gain. At 0 dB a is 1, the numerator equals the denominator and the
    // section is flat.
    const Resonance poles{cos, alpha / a};
    const auto b0 = Round<Set>((alpha * a + 1) * poles.Norm());
    const auto b2 = Round<Set>((1 - alpha * a) * poles.Norm());
    return OrFallback<Set>({b0, poles.A1<Set>(), b2, poles.A1<Set>(), poles.A2<Set>()});
}

template <class Set>
Set HighShelf(double frequency, double slope, double gainDb, double sampleRate) {
    const double w = Angle(frequency, sampleRate);
    const double cos = CosF64(w);
    const double a = Amplitude(gainDb);
    // The root has no real value when slope exceeds (a^2 + 1) / (a - 1)^2, for example above 5
    // with a = 2. The NaN then spreads to the coefficients, and OrFallback replaces the set.
    const double beta = std::sqrt((a * a + 1) / slope - (a - 1) * (a - 1)) * SinF64(w);
    // The even terms are what the z^0 and z^-2 coefficients share, and beta is added to one and
    // taken from the other. The odd terms belong to z^-1.
    const double bEven = (a - 1) * cos + (a + 1);
    const double bOdd = (a + 1) * cos + (a - 1);
    const double aEven = (a + 1) - (a - 1) * cos;
    const double aOdd = (a - 1) - (a + 1) * cos;
    return NormaliseShelf<Set>((bEven + beta) * a, bOdd * (a * -2), (bEven - beta) * a,  //
                               aEven + beta, aOdd * 2, aEven - beta);
}

template <class Set>
Set LowShelf(double frequency, double q, double gainDb, double sampleRate) {
    // For 1000 Hz at 48000 Hz this is pi / 12, the angle of 2000 Hz.
    const double w = 2 * Angle(frequency, sampleRate);
    const double cos = CosF64(w);
    const double a = Amplitude(gainDb);
    const double beta = std::sqrt(a) / q * SinF64(w);
    // These are the terms of HighShelf with the sign of cos flipped, and the factors of the odd
    // terms below change sign with them. A change to one shelf's terms usually needs its mirror in
    // the other.
    const double bEven = (a + 1) - (a - 1) * cos;
    const double bOdd = (a - 1) - (a + 1) * cos;
    const double aEven = (a - 1) * cos + (a + 1);
    const double aOdd = (a + 1) * cos + (a - 1);
    return NormaliseShelf<Set>((bEven + beta) * a, bOdd * (a * 2), (bEven - beta) * a,  //
                               aEven + beta, aOdd * -2, aEven - beta);
}

// The guards of the designs as the effects set them.
template <class Set>
Set SetHighPass(double frequency, double q, double sampleRate, bool enable) {
    // The disabled case has to come first: a disabled high-pass above half the sample rate must
    // pass the signal, not silence it.
    if (!enable) return kIdentity<Set>;
    if (!IsBelowNyquist(frequency, sampleRate)) return kZero<Set>;
    return HighPass<Set>(frequency, q, sampleRate);
}

template <class Set>
Set SetLowPass(double frequency, double q, double sampleRate, bool enable) {
    // Both cases can share one result, since a low-pass with its corner at or beyond half the
    // sample rate has nothing to remove.
    if (!enable || !IsBelowNyquist(frequency, sampleRate)) return kIdentity<Set>;
    return LowPass<Set>(frequency, q, sampleRate);
}

template <class Set>
Set SetBandPass(double frequency, double q, double sampleRate, bool enable) {
    if (!enable) return kIdentity<Set>;
    if (!IsBelowNyquist(frequency, sampleRate)) return kZero<Set>;
    return BandPass<Set>(frequency, q, sampleRate);
}

template <class Set>
Set SetAllPass(double frequency, double q, double sampleRate, bool enable, int32_t type) {
    if (!enable || !IsBelowNyquist(frequency, sampleRate)) return kIdentity<Set>;
    return AllPass<Set>(frequency, q, sampleRate, type);
}

template <class Set>
Set SetPeak(double frequency, double q, double gainDb, double sampleRate, bool enable) {
    if (!enable || !IsBelowNyquist(frequency, sampleRate)) return kIdentity<Set>;
    return Peak<Set>(frequency, q, gainDb, sampleRate);
}

template <class Set>
Set SetHighShelf(double frequency, double slope, double gainDb, double sampleRate, bool enable) {
    if (!enable || !IsBelowNyquist(frequency, sampleRate)) return kIdentity<Set>;
    return HighShelf<Set>(frequency, slope, gainDb, sampleRate);
}

template <class Set>
Set SetLowShelf(double frequency, double q, double gainDb, double sampleRate, bool enable) {
    if (!enable || !IsBelowNyquist(frequency, sampleRate)) return kIdentity<Set>;
    return LowShelf<Set>(frequency, q, gainDb, sampleRate);
}

// Each guarded design beside its unrounded twin and its stand-in, for the check of its words.
BiquadCoeffs Passing(double /*gainDb*/) { return kPassingStandIn; }

BiquadCoeffs ShelfGain(double gainDb) {
    // Amplitude is a square root, so its square is the gain itself: 6 dB gives a of about 1.413
    // and B0 of about 1.995.
    const double a = Amplitude(gainDb);
    return {F32(a * a), 0, 0, 0, 0};
}

struct PassEntry {
    PassDesign* Design;
    ExactCoeffs (*Exact)(double frequency, double q, double sampleRate, bool enable);
    BiquadCoeffs StandIn;
};

struct BellEntry {
    BellDesign* Design;
    ExactCoeffs (*Exact)(double frequency, double q, double gainDb, double sampleRate, bool enable);
    BiquadCoeffs (*StandIn)(double gainDb);
};

// Entries are found by function address. Each Exact must be the instantiation of the same guard
// template as its Design, or the comparison would be between two different filters.
constexpr std::array kPassDesigns{
    PassEntry{BiquadSetHighPass, SetHighPass<ExactCoeffs>, kPassingStandIn},
    PassEntry{BiquadSetLowPass, SetLowPass<ExactCoeffs>, kStoppingStandIn},
    PassEntry{BiquadSetBandPass, SetBandPass<ExactCoeffs>, kStoppingStandIn},
};

constexpr std::array kBellDesigns{
    BellEntry{BiquadSetPeak, SetPeak<ExactCoeffs>, Passing},
    BellEntry{BiquadSetHighShelf, SetHighShelf<ExactCoeffs>, ShelfGain},
    BellEntry{BiquadSetLowShelf, SetLowShelf<ExactCoeffs>, Passing},
};

// The result points into a table of static lifetime, so it stays valid; it is null for a function
// that has no entry.
template <class Entry, size_t N>
const Entry* EntryOf(const std::array<Entry, N>& entries, decltype(Entry::Design) design) {
    const auto found =
        std::find_if(entries.begin(), entries.end(), [design](const Entry& e) { return e.Design == design; });
    return found == entries.end() ? nullptr : &*found;
}

// Widening single to double precision loses nothing, so the result equals the rounded set exactly.
ExactCoeffs Exactly(const BiquadCoeffs& c) { return {c.B0, c.B1, c.B2, c.A1, c.A2}; }

}  // namespace

bool IsRealisable(const BiquadCoeffs& coeffs) { return IsRealisableSet(coeffs); }

// The unguarded designs rely on OrFallback alone. At 30000 Hz, 48000 Hz and q = 0.5 the sine is
// negative, Alpha is about -0.707 and A2 about 5.8, so the identity set comes back.
BiquadCoeffs BiquadDesignHighPass(double frequency, double q, double sampleRate) {
    return HighPass<BiquadCoeffs>(frequency, q, sampleRate);
}

BiquadCoeffs BiquadDesignLowPass(double frequency, double q, double sampleRate) {
    return LowPass<BiquadCoeffs>(frequency, q, sampleRate);
}

BiquadCoeffs BiquadDesignBandPass(double frequency, double q, double sampleRate) {
    return BandPass<BiquadCoeffs>(frequency, q, sampleRate);
}

BiquadCoeffs BiquadDesignAllPass(double frequency, double q, double sampleRate, int32_t type) {
    return AllPass<BiquadCoeffs>(frequency, q, sampleRate, type);
}

BiquadCoeffs BiquadDesignPeak(double frequency, double q, double gainDb, double sampleRate) {
    return Peak<BiquadCoeffs>(frequency, q, gainDb, sampleRate);
}

BiquadCoeffs BiquadDesignHighShelf(double frequency, double slope, double gainDb, double sampleRate) {
    return HighShelf<BiquadCoeffs>(frequency, slope, gainDb, sampleRate);
}

BiquadCoeffs BiquadDesignLowShelf(double frequency, double q, double gainDb, double sampleRate) {
    return LowShelf<BiquadCoeffs>(frequency, q, gainDb, sampleRate);
}

// The address of this function is the key in kPassDesigns, and its signature has to stay that of
// PassDesign.
BiquadCoeffs BiquadSetHighPass(double frequency, double q, double sampleRate, bool enable) {
    return SetHighPass<BiquadCoeffs>(frequency, q, sampleRate, enable);
}

BiquadCoeffs BiquadSetLowPass(double frequency, double q, double sampleRate, bool enable) {
    return SetLowPass<BiquadCoeffs>(frequency, q, sampleRate, enable);
}

BiquadCoeffs BiquadSetBandPass(double frequency, double q, double sampleRate, bool enable) {
    return SetBandPass<BiquadCoeffs>(frequency, q, sampleRate, enable);
}

BiquadCoeffs BiquadSetAllPass(double frequency, double q, double sampleRate, bool enable, int32_t type) {
    return SetAllPass<BiquadCoeffs>(frequency, q, sampleRate, enable, type);
}

BiquadCoeffs BiquadSetPeak(double frequency, double q, double gainDb, double sampleRate, bool enable) {
    return SetPeak<BiquadCoeffs>(frequency, q, gainDb, sampleRate, enable);
}

// It fits BellDesign because slope takes the place of q, so callers going through Designed pass
// the slope in that argument.
BiquadCoeffs BiquadSetHighShelf(double frequency, double slope, double gainDb, double sampleRate,
                                bool enable) {
    return SetHighShelf<BiquadCoeffs>(frequency, slope, gainDb, sampleRate, enable);
}

BiquadCoeffs BiquadSetLowShelf(double frequency, double q, double gainDb, double sampleRate, bool enable) {
    return SetLowShelf<BiquadCoeffs>(frequency, q, gainDb, sampleRate, enable);
}

BiquadDesign Designed(PassDesign* design, double frequency, double q, double sampleRate, bool enable) {
    const BiquadCoeffs coeffs = design(frequency, q, sampleRate, enable);
    const PassEntry* entry = EntryOf(kPassDesigns, design);
    // A function without an entry is still usable, but its exact twin is then only its own rounded
    // words, so the rounding to single precision does not show up in a comparison.
    if (entry == nullptr) return Designed(coeffs, kPassingStandIn);
    return {coeffs, entry->Exact(frequency, q, sampleRate, enable), entry->StandIn};
}

BiquadDesign Designed(BellDesign* design, double frequency, double q, double gainDb, double sampleRate,
                      bool enable) {
    const BiquadCoeffs coeffs = design(frequency, q, gainDb, sampleRate, enable);
    const BellEntry* entry = EntryOf(kBellDesigns, design);
    if (entry == nullptr) return Designed(coeffs, kPassingStandIn);
    // Both calls get identical arguments, so the rounded and the exact design take the same branch
    // of the guard.
    return {coeffs, entry->Exact(frequency, q, gainDb, sampleRate, enable), entry->StandIn(gainDb)};
}

// The extra type argument keeps the all-pass out of the PassDesign table, so its exact twin is
// named directly.
BiquadDesign DesignedAllPass(double frequency, double q, double sampleRate, bool enable, int32_t type) {
    return {BiquadSetAllPass(frequency, q, sampleRate, enable, type),
            SetAllPass<ExactCoeffs>(frequency, q, sampleRate, enable, type), kPassingStandIn};
}

BiquadDesign Designed(const BiquadCoeffs& section, const BiquadCoeffs& standIn) {
    return {section, Exactly(section), standIn};
}

}  // namespace qxdsp
