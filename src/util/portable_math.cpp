#include "util/portable_math.h"

#include <array>
#include <bit>
#include <cstdint>
#include <limits>

namespace qxdsp {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// An unevaluated sum Hi + Lo with |Lo| at most half a unit in the last place of Hi.
struct Wide {
    double Hi, Lo;
};

Wide TwoSum(double a, double b) {
    const double sum = a + b;
    const double b2 = sum - a;
    return {sum, (a - (sum - b2)) + (b - b2)};
}

Wide QuickTwoSum(double a, double b) {
    const double sum = a + b;
    return {sum, b - (sum - a)};
}

// Dekker's product: exact without a fused multiply-add, for operands below 2^996.
Wide TwoProduct(double a, double b) {
    constexpr double kSplitter = 134217729.0;  // 2^27 + 1
    const double product = a * b;
    const double ta = kSplitter * a, tb = kSplitter * b;
    const double aHi = ta - (ta - a), aLo = a - aHi;
    const double bHi = tb - (tb - b), bLo = b - bHi;
    return {product, ((aHi * bHi - product) + aHi * bLo + aLo * bHi) + aLo * bLo};
}

Wide operator+(Wide a, Wide b) {
    Wide s = TwoSum(a.Hi, b.Hi);
    const Wide t = TwoSum(a.Lo, b.Lo);
    s = QuickTwoSum(s.Hi, s.Lo + t.Hi);
    return QuickTwoSum(s.Hi, s.Lo + t.Lo);
}
Wide operator-(Wide a) { return {-a.Hi, -a.Lo}; }
Wide operator-(Wide a, Wide b) { return a + -b; }
Wide operator*(Wide a, Wide b) {
    const Wide p = TwoProduct(a.Hi, b.Hi);
    return QuickTwoSum(p.Hi, p.Lo + (a.Hi * b.Lo + a.Lo * b.Hi));
}
Wide operator/(Wide a, Wide b) {
    const double q1 = a.Hi / b.Hi;
    Wide r = a - b * Wide{q1, 0};
    const double q2 = r.Hi / b.Hi;
    r = r - b * Wide{q2, 0};
    const double q3 = r.Hi / b.Hi;
    return QuickTwoSum(q1, q2) + Wide{q3, 0};
}
Wide Of(double x) { return {x, 0}; }
Wide Scaled(Wide a, int exponent) { return {std::ldexp(a.Hi, exponent), std::ldexp(a.Lo, exponent)}; }
double Rounded(Wide a) { return a.Lo == 0 ? a.Hi : a.Hi + a.Lo; }

// Rounds to single precision once: a Hi that lies exactly between two floats is decided by Lo.
float RoundedToFloat(Wide a) {
    const double x = Rounded(a);
    const auto f = static_cast<float>(x);
    if (!std::isfinite(f) || static_cast<double>(f) == x || a.Lo == 0) return f;
    constexpr float kFloatInfinity = std::numeric_limits<float>::infinity();
    const float other = std::nextafter(f, x > static_cast<double>(f) ? kFloatInfinity : -kFloatInfinity);
    const double middle = (static_cast<double>(f) + static_cast<double>(other)) / 2;
    if (x != middle) return f;
    return (a.Lo > 0) == (other > f) ? other : f;
}

constexpr Wide kLn2{0.6931471805599453, 2.3190468138462996e-17};
constexpr Wide kInverseLn10{0.4342944819032518, 1.098319650216765e-17};
constexpr double kHalfPi[3] = {1.5707963267948966, 6.123233995736766e-17, -1.4973849048591698e-33};
constexpr double kNegligible = 1e-36;

// e^x for |x| up to about 709, by x = k ln 2 + r and the series of e^r.
Wide WideExp(Wide x) {
    if (std::isnan(x.Hi)) return Of(kNaN);
    if (x.Hi > 709.8) return Of(kInfinity);
    if (x.Hi < -745.2) return Of(0);
    const double k = std::nearbyint(x.Hi / kLn2.Hi);
    const Wide r = x - Of(k) * kLn2;
    Wide sum = Of(1), term = Of(1);
    for (int n = 1; n < 60 && std::fabs(term.Hi) > kNegligible; ++n) {
        term = term * r / Of(n);
        sum = sum + term;
    }
    return Scaled(sum, static_cast<int>(k));
}

// ln a for a in [1, 2): Newton's steps on e^y = a, from the runtime's guess.
Wide WideLogNear1(Wide a) {
    Wide y = Of(std::log(a.Hi));
    for (int step = 0; step < 2; ++step) y = y + (a * WideExp(-y) - Of(1));
    return y;
}

// ln x for finite x > 0.
Wide WideLog(double x) {
    int exponent = 0;
    const double mantissa = 2 * std::frexp(x, &exponent);
    return WideLogNear1(Of(mantissa)) + Of(exponent - 1) * kLn2;
}

// 1 / (2 pi) in binary, from its first fractional bit on: enough for the largest double.
constexpr std::array<uint64_t, 19> kInverseTurnBits{
    0x28BE60DB9391054A, 0x7F09D5F47D4D3770, 0x36D8A5664F10E410, 0x7F9458EAF7AEF158, 0x6DC91B8E909374B8,
    0x01924BBA82746487, 0x3F877AC72C4A69CF, 0xBA208D7D4BAED121, 0x3A671C09AD17DF90, 0x4E64758E60D4CE7D,
    0x272117E2EF7E4A0E, 0xC7FE25FFF7816603, 0xFBCBC462D6829B47, 0xDB4D9FB3C9F2C26D, 0xD3D18FD9A797FA8B,
    0x5D49EEB1FAF97C5E, 0xCF41CE7DE294A4BA, 0x9AFED7EC47E35742, 0x1580CC11BF1EDAEA};
// The largest double is an integer of 53 bits times 2^971, and its window ends 192 bits after bit 971.
static_assert(64 * kInverseTurnBits.size() >= 971 + 192);

// Bits `first` to `first + 63` of 1 / (2 pi), counted from its first fractional bit as 0; 0 past either end.
uint64_t InverseTurnWord(int first) {
    const auto wordAt = [](int index) {
        return index >= 0 && index < static_cast<int>(kInverseTurnBits.size()) ? kInverseTurnBits[index] : 0;
    };
    const int index = first >= 0 ? first / 64 : (first - 63) / 64;
    const int offset = first - 64 * index;
    if (offset == 0) return wordAt(index);
    return wordAt(index) << offset | wordAt(index + 1) >> (64 - offset);
}

// The 128-bit product of two 64-bit words, in two halves.
struct WordProduct {
    uint64_t High, Low;
};

WordProduct MultiplyWords(uint64_t a, uint64_t b) {
    constexpr uint64_t kHalf = 0xFFFFFFFF;
    const uint64_t aLow = a & kHalf, aHigh = a >> 32, bLow = b & kHalf, bHigh = b >> 32;
    const uint64_t low = aLow * bLow, middle1 = aHigh * bLow, middle2 = aLow * bHigh;
    const uint64_t carry = ((low >> 32) + (middle1 & kHalf) + (middle2 & kHalf)) >> 32;
    return {aHigh * bHigh + (middle1 >> 32) + (middle2 >> 32) + carry, a * b};
}

// x minus the nearest lower multiple of 2 pi, for a finite x >= 0: x = m 2^e, and the fraction of
// m 2^e / (2 pi) comes from the 192 bits of 1 / (2 pi) that follow bit e; the bits before them add whole
// turns and the bits after them less than 2^-139 of one.
Wide ReduceToTurn(double x) {
    const auto bits = std::bit_cast<uint64_t>(x);
    const int biased = static_cast<int>(bits >> 52);
    const uint64_t mantissa = (bits & ((uint64_t{1} << 52) - 1)) | uint64_t{1} << 52;
    const int exponent = biased - 1075;  // x = mantissa 2^exponent

    // The window holds the bits of weight 2^-(exponent + 1) to 2^-(exponent + 192).
    const uint64_t w2 = InverseTurnWord(exponent), w1 = InverseTurnWord(exponent + 64),
                   w0 = InverseTurnWord(exponent + 128);

    // The low 192 bits of mantissa x window, of which the top 128 matter.
    const WordProduct p0 = MultiplyWords(mantissa, w0);
    const WordProduct p1 = MultiplyWords(mantissa, w1);
    const uint64_t fractionLow = p1.Low + p0.High;
    const uint64_t fractionHigh = mantissa * w2 + p1.High + (fractionLow < p1.Low ? 1 : 0);

    // The fraction of a turn, 128 bits of it, times 2 pi.
    const Wide turn = QuickTwoSum(std::ldexp(static_cast<double>(fractionHigh >> 11), -53),
                                  std::ldexp(static_cast<double>(fractionHigh & 0x7FF), -64) +
                                      std::ldexp(static_cast<double>(fractionLow), -128));
    return turn * Wide{4 * kHalfPi[0], 4 * kHalfPi[1]};
}

// x - k pi / 2, with k the nearest whole number. Beyond 2^30 the angle first loses its whole turns, exactly;
// only a filter's negative frequency makes such angles.
Wide ReduceByHalfPi(double x, int64_t& quadrant) {
    Wide angle = Of(x);
    if (std::fabs(x) > 0x1p30) angle = std::signbit(x) ? -ReduceToTurn(-x) : ReduceToTurn(x);
    const double k = std::nearbyint(angle.Hi / kHalfPi[0]);
    quadrant = static_cast<int64_t>(k);
    Wide r = angle - TwoProduct(k, kHalfPi[0]);
    r = r - TwoProduct(k, kHalfPi[1]);
    return r - TwoProduct(k, kHalfPi[2]);
}

// The series of sin r (odd) or cos r (even), for |r| up to pi / 4.
Wide Series(Wide r, bool odd) {
    const Wide square = r * r;
    Wide term = odd ? r : Of(1), sum = term;
    for (int n = odd ? 2 : 1; n < 60 && std::fabs(term.Hi) > kNegligible; n += 2) {
        term = -(term * square / Of(n * (n + 1)));
        sum = sum + term;
    }
    return sum;
}

struct SineCosine {
    Wide Sin, Cos;
};

SineCosine WideSinCos(double x) {
    if (!std::isfinite(x)) return {Of(kNaN), Of(kNaN)};
    int64_t quadrant = 0;
    const Wide r = ReduceByHalfPi(x, quadrant);
    const Wide s = Series(r, true), c = Series(r, false);
    switch (quadrant & 3) {
    case 0: return {s, c};
    case 1: return {c, -s};
    case 2: return {-s, -c};
    default: return {-c, s};
    }
}

Wide WideSqrt(Wide a) {
    if (a.Hi <= 0) return Of(0);
    const double root = std::sqrt(a.Hi);
    return QuickTwoSum(root, Rounded(a - TwoProduct(root, root)) / (2 * root));
}

}  // namespace

double ExpF64(double x) {
    if (std::isnan(x)) return kNaN;
    if (x > 709.8) return kInfinity;
    if (x < -745.2) return 0;
    if (x < -708) return std::ldexp(Rounded(WideExp(Of(x) + Of(64) * kLn2)), -64);
    return Rounded(WideExp(Of(x)));
}

double Expm1F64(double x) {
    if (std::isnan(x)) return kNaN;
    if (x > 709.8) return kInfinity;
    if (x < -40) return -1;
    if (x == 0) return x;
    if (std::fabs(x) >= 0.5) return Rounded(WideExp(Of(x)) - Of(1));
    Wide sum = Of(x), term = Of(x);
    for (int n = 2; n < 60 && std::fabs(term.Hi) > std::fabs(x) * kNegligible; ++n) {
        term = term * Of(x) / Of(n);
        sum = sum + term;
    }
    return Rounded(sum);
}

double Log10F64(double x) {
    if (std::isnan(x) || x < 0) return kNaN;
    if (x == 0) return -kInfinity;
    if (x == kInfinity) return kInfinity;
    return Rounded(WideLog(x) * kInverseLn10);
}

float Log10F32(float x) {
    if (!(x > 0) || x == std::numeric_limits<float>::infinity()) return static_cast<float>(Log10F64(x));
    return RoundedToFloat(WideLog(x) * kInverseLn10);
}

namespace {

bool IsOddWhole(double y) {
    return std::fabs(y) < 9007199254740992.0 && std::fmod(y, 2) != 0 && std::trunc(y) == y;
}

// base^exponent unrounded, or the exact result in Hi where one of C's special cases applies.
Wide WidePow(double base, double exponent) {
    if (exponent == 0 || base == 1) return Of(1);
    if (std::isnan(base) || std::isnan(exponent)) return Of(kNaN);
    const bool whole = std::trunc(exponent) == exponent;
    const double sign = std::signbit(base) && IsOddWhole(exponent) ? -1 : 1;
    if (base < 0 && !whole && std::isfinite(base)) return Of(kNaN);
    const double magnitude = std::fabs(base);
    if (std::isinf(exponent)) {
        if (magnitude == 1) return Of(1);
        return Of((magnitude > 1) == (exponent > 0) ? kInfinity : 0);
    }
    if (magnitude == 0 || std::isinf(magnitude)) {
        return Of(sign * ((magnitude == 0) == (exponent < 0) ? kInfinity : 0));
    }
    const Wide power = Of(exponent) * WideLog(magnitude);
    if (power.Hi > 709.8) return Of(sign * kInfinity);
    if (power.Hi < -745.2) return Of(sign * 0);
    if (power.Hi < -708) return Of(sign * std::ldexp(Rounded(WideExp(power + Of(64) * kLn2)), -64));
    return WideExp(power) * Of(sign);
}

}  // namespace

double PowF64(double base, double exponent) { return Rounded(WidePow(base, exponent)); }

float PowF32(float base, float exponent) { return RoundedToFloat(WidePow(base, exponent)); }

double SinF64(double x) {
    if (!std::isfinite(x)) return kNaN;
    if (std::fabs(x) < 1e-8) return x;  // sin x = x (1 - x^2 / 6), within half a unit of x
    return Rounded(WideSinCos(x).Sin);
}

double CosF64(double x) {
    if (!std::isfinite(x)) return kNaN;
    return Rounded(WideSinCos(x).Cos);
}

double TanF64(double x) {
    if (!std::isfinite(x)) return kNaN;
    if (std::fabs(x) < 1e-8) return x;
    const SineCosine sc = WideSinCos(x);
    return Rounded(sc.Sin / sc.Cos);
}

double AtanF64(double x) {
    if (std::isnan(x)) return kNaN;
    if (std::fabs(x) > 1e20) return std::copysign(kHalfPi[0], x);
    if (std::fabs(x) < 1e-8) return x;
    // y + atan((x - tan y) / (1 + x tan y)) from the runtime's guess y; the correction is so small that it is
    // its own arc tangent.
    const double guess = std::atan(x);
    const SineCosine sc = WideSinCos(guess);
    const Wide correction = (Of(x) * sc.Cos - sc.Sin) / (sc.Cos + Of(x) * sc.Sin);
    return Rounded(Of(guess) + correction);
}

double AsinhF64(double x) {
    if (!std::isfinite(x)) return x;
    const double magnitude = std::fabs(x);
    if (magnitude < 1e-8) return x;
    Wide result;
    if (magnitude > 1e150) {
        result = WideLog(magnitude) + kLn2;
    } else {
        // ln(a + sqrt(a^2 + 1)), with the logarithm taken of its argument unrounded.
        const Wide argument = Of(magnitude) + WideSqrt(TwoProduct(magnitude, magnitude) + Of(1));
        int exponent = 0;
        std::frexp(argument.Hi, &exponent);
        result = WideLogNear1(Scaled(argument, 1 - exponent)) + Of(exponent - 1) * kLn2;
    }
    return std::copysign(Rounded(result), x);
}

double HypotF64(double x, double y) {
    if (std::isinf(x) || std::isinf(y)) return kInfinity;
    if (std::isnan(x) || std::isnan(y)) return kNaN;
    x = std::fabs(x), y = std::fabs(y);
    const double larger = std::fmax(x, y);
    if (larger == 0) return 0;
    int exponent = 0;
    std::frexp(larger, &exponent);
    const double a = std::ldexp(x, -exponent), b = std::ldexp(y, -exponent);
    const Wide root = WideSqrt(TwoProduct(a, a) + TwoProduct(b, b));
    return std::ldexp(Rounded(root), exponent);
}

// The principal root: t = sqrt((|z| + |re|) / 2) is the larger part, and im / 2t the other.
std::complex<double> SqrtOf(std::complex<double> z) {
    const double re = z.real(), im = z.imag();
    if (re == 0 && im == 0) return {0, im};
    const double t = std::sqrt((AbsOf(z) + std::fabs(re)) / 2);
    if (re >= 0) return {t, im / (2 * t)};
    return {std::fabs(im) / (2 * t), std::copysign(t, im)};
}

// cos(a + ib) = cos a cosh b - i sin a sinh b.
std::complex<double> CosOf(std::complex<double> z) {
    const double a = z.real(), b = z.imag();
    const SineCosine sc = WideSinCos(a);
    if (b == 0) return {Rounded(sc.Cos), -Rounded(sc.Sin) * b};
    const Wide grow = WideExp(Of(b)), shrink = Of(1) / grow;
    const Wide cosh = Scaled(grow + shrink, -1);
    const Wide sinh = std::fabs(b) < 0.5
                          ? Of(Expm1F64(b)) * (Of(1) + Of(1) / (Of(Expm1F64(b)) + Of(1))) * Of(0.5)
                          : Scaled(grow - shrink, -1);
    return {Rounded(sc.Cos * cosh), -Rounded(sc.Sin * sinh)};
}

}  // namespace qxdsp
