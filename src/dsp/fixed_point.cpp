#include "dsp/fixed_point.h"

#include <bit>
#include <cmath>

#include "util/portable_math.h"

namespace qxdsp {
namespace {

constexpr double kFloorDb = -130.0;

Q23Word SaturatedWord(double scaled) { return WordOf(TruncateWithin(scaled, kMin24, kMax24)); }

PackedPair PairOfQ31(double scaled) {
    return PackedPair::Of(ValueOf(TruncateWithin<int32_t>(scaled, INT32_MIN, INT32_MAX)));
}

PackedPair ToPackedPairDouble(double x) { return PairOfQ31(x * INT32_MAX); }

double InversePowerOfTwo(uint32_t exponent) { return std::ldexp(1.0, -static_cast<int>(exponent)); }

}  // namespace

float DbToLinear(float db) { return PowF32(10.0f, db / 20.0f); }

Q23Word ToQ23Rounded(float x) { return SaturatedWord(double{x} * kMax24 + 0.5); }
Q23Word ToQ23Truncated(float x) { return SaturatedWord(x * float{kMax24}); }
Q23Word ToQ23QuarterRounded(float gain) { return ToQ23Rounded(gain * 0.25f); }
Q23Word ToQ23QuarterTruncated(float gain) { return ToQ23Truncated(gain * 0.25f); }

Q23Word ToGainWord(float gain, WordFormat format) {
    return format == WordFormat::Old ? ToQ23QuarterTruncated(gain) : ToQ23QuarterRounded(gain);
}

float FromQ23(Q23Word word) { return static_cast<float>(ValueOf(word) * (1.0 / kMax24)); }
float GainFromQ21(int32_t value) { return FromQ23(WordOf(value)) * 4.0f; }

PackedPair ToPackedPair(float x) { return PairOfQ31(x * 0x1p31f); }
PackedPair ToPackedPairQuarter(float x) { return ToPackedPairShifted(x, 2); }
PackedPair ToPackedPairShifted(float x, uint32_t shift) {
    return ToPackedPairDouble(InversePowerOfTwo(shift) * x);
}
PackedPair ToPackedPairNeg(float x) { return ToPackedPair(-x); }
PackedPair ToPackedPairNegDouble(float x) { return ToPackedPairDouble(-x); }
PackedPair ToPackedPairNegEighth(float x, uint32_t shift) { return ToPackedPairShifted(-x * 0.125f, shift); }

PackedPair GainToPackedQ22(float gain) {
    return PackedPair::Of(gain == 1.0f ? kUnityQ22 : ValueOf(ToQ23Rounded(gain * 0.5f)));
}

float LinearToDb(float linear) { return static_cast<float>(ClampDbFloor(20.0f * Log10F32(linear))); }
double ClampDbFloor(float db) { return std::fmax(kFloorDb, db); }

int64_t RoundToQ32High(int64_t x) {
    return std::clamp<int64_t>(((x >> 15) + 1) >> 1, INT32_MIN, INT32_MAX) << 16;
}

uint32_t NormShift64(int64_t x) {
    const auto high = static_cast<int32_t>(x >> 32);
    return std::countl_zero(static_cast<uint32_t>(high < 0 ? ~high : high)) - 1;
}

PackedPair ToPackedPairQuarterSingle(float x) { return ToPackedPair(x * 0.25f); }

}  // namespace qxdsp
