#include "dsp/design/angle.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

#include "util/portable_math.h"

namespace qxdsp {
namespace {

// Up to this magnitude the portable functions take the angle as it is.
constexpr double kLargestDirectAngle = 8.0;

// 1 / (2 pi) in binary, from its first fractional bit on: enough for the largest double.
constexpr std::array<uint64_t, 19> kInverseTurnBits{
    0x28BE60DB9391054A, 0x7F09D5F47D4D3770, 0x36D8A5664F10E410, 0x7F9458EAF7AEF158, 0x6DC91B8E909374B8,
    0x01924BBA82746487, 0x3F877AC72C4A69CF, 0xBA208D7D4BAED121, 0x3A671C09AD17DF90, 0x4E64758E60D4CE7D,
    0x272117E2EF7E4A0E, 0xC7FE25FFF7816603, 0xFBCBC462D6829B47, 0xDB4D9FB3C9F2C26D, 0xD3D18FD9A797FA8B,
    0x5D49EEB1FAF97C5E, 0xCF41CE7DE294A4BA, 0x9AFED7EC47E35742, 0x1580CC11BF1EDAEA};
// The largest double is an integer of 53 bits times 2^971, and its window ends 192 bits after bit 971.
static_assert(64 * kInverseTurnBits.size() >= 971 + 192);

// 2 pi as the sum of two doubles.
constexpr double kTurnHigh = 0x1.921fb54442d18p+2;
constexpr double kTurnLow = 0x1.1a62633145c07p-52;

// An angle as the sum of two doubles, the second below half a unit of the first's last place.
struct Angle {
    double High;
    double Low;
};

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

// A 128-bit unsigned integer in two halves.
struct Wide {
    uint64_t High;
    uint64_t Low;
};

Wide Multiply(uint64_t a, uint64_t b) {
    constexpr uint64_t kHalf = 0xFFFFFFFF;
    const uint64_t aLow = a & kHalf, aHigh = a >> 32, bLow = b & kHalf, bHigh = b >> 32;
    const uint64_t low = aLow * bLow, middle1 = aHigh * bLow, middle2 = aLow * bHigh;
    const uint64_t carry = ((low >> 32) + (middle1 & kHalf) + (middle2 & kHalf)) >> 32;
    return {aHigh * bHigh + (middle1 >> 32) + (middle2 >> 32) + carry, a * b};
}

// The exact product of two doubles as a pair (Dekker).
Angle TwoProduct(double a, double b) {
    constexpr double kSplitter = 134217729.0;  // 2^27 + 1
    const auto split = [](double x) {
        const double t = kSplitter * x;
        const double high = t - (t - x);
        return Angle{high, x - high};
    };
    const double product = a * b;
    const Angle sa = split(a), sb = split(b);
    const double error =
        ((sa.High * sb.High - product) + sa.High * sb.Low + sa.Low * sb.High) + sa.Low * sb.Low;
    return {product, error};
}

// x minus the nearest lower multiple of 2 pi, for a finite x >= 0: x = m 2^e, and the fraction of
// m 2^e / (2 pi) comes from the 192 bits of 1 / (2 pi) that follow bit e; the bits before them add whole
// turns and the bits after them less than 2^-139 of one.
Angle ReduceToTurn(double x) {
    const auto bits = std::bit_cast<uint64_t>(x);
    const int biased = static_cast<int>(bits >> 52);
    const uint64_t mantissa = (bits & ((uint64_t{1} << 52) - 1)) | uint64_t{1} << 52;
    const int exponent = biased - 1075;  // x = mantissa 2^exponent

    // The window holds the bits of weight 2^-(exponent + 1) to 2^-(exponent + 192).
    const uint64_t w2 = InverseTurnWord(exponent), w1 = InverseTurnWord(exponent + 64),
                   w0 = InverseTurnWord(exponent + 128);

    // The low 192 bits of mantissa x window, of which the top 128 matter.
    const Wide p0 = Multiply(mantissa, w0);
    const Wide p1 = Multiply(mantissa, w1);
    const uint64_t fractionLow = p1.Low + p0.High;
    const uint64_t fractionHigh = mantissa * w2 + p1.High + (fractionLow < p1.Low ? 1 : 0);

    // The fraction of a turn, 128 bits of it, as two doubles.
    const double turnHigh = std::ldexp(static_cast<double>(fractionHigh >> 11), -53);
    const double turnLow = std::ldexp(static_cast<double>(fractionHigh & 0x7FF), -64) +
                           std::ldexp(static_cast<double>(fractionLow), -128);

    const Angle product = TwoProduct(turnHigh, kTurnHigh);
    const double low = product.Low + (turnHigh * kTurnLow + turnLow * kTurnHigh);
    const double high = product.High + low;
    return {high, low - (high - product.High)};
}

}  // namespace

double AngleCos(double radians) {
    if (!(std::fabs(radians) > kLargestDirectAngle) || std::isinf(radians)) return CosF64(radians);
    const Angle r = ReduceToTurn(std::fabs(radians));
    return CosF64(r.High) - SinF64(r.High) * r.Low;
}

double AngleSin(double radians) {
    if (!(std::fabs(radians) > kLargestDirectAngle) || std::isinf(radians)) return SinF64(radians);
    const Angle r = ReduceToTurn(std::fabs(radians));
    const double sine = SinF64(r.High) + CosF64(r.High) * r.Low;
    return std::signbit(radians) ? -sine : sine;
}

double AngleTan(double radians) {
    if (!(std::fabs(radians) > kLargestDirectAngle) || std::isinf(radians)) return TanF64(radians);
    const Angle r = ReduceToTurn(std::fabs(radians));
    const double tangent = TanF64(r.High);
    const double result = tangent + (1 + tangent * tangent) * r.Low;
    return std::signbit(radians) ? -result : result;
}

}  // namespace qxdsp
