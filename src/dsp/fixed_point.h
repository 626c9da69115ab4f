// The number formats of a 24-bit fractional DSP, and the conversions into them.
//
//   Q23Word     a Q1.23 fraction in bits 8 to 31: samples and coefficients.
//   gain word   a Q23Word that holds a quarter of a gain, so that it spans -4 to 4.
//   PackedPair  a right-aligned 24-bit value, twice: parameters and states of the dynamics.
#pragma once

#include <algorithm>
#include <cstdint>

#include "util/shared_word.h"

namespace qxdsp {

using Q23Word = int32_t;

inline constexpr int32_t kMax24 = 0x7FFFFF;
inline constexpr int32_t kMin24 = -0x800000;
inline constexpr Q23Word kFullScaleWord = 0x7FFFFF00;
inline constexpr int32_t kUnityQ21 = 0x200000;  // a gain of 1, stored divided by 4
inline constexpr int32_t kUnityQ22 = 0x3FFFFF;  // a gain of 1 in the ramps

// A quarter of the largest word: the gain word that the DSP's own defaults use for unity.
inline constexpr Q23Word kDefaultGainWord = 0x1FFFFFC0;

// The effects work this many bits below full scale.
inline constexpr int kHeadroomBits = 3;

constexpr int32_t ValueOf(Q23Word word) { return word >> 8; }
constexpr Q23Word WordOf(int32_t value) { return value << 8; }
constexpr int64_t Product(int32_t a, int32_t b) { return int64_t{a} * b; }

// A 24-bit value at the scale of the accumulator, where rounding gives it back.
constexpr int64_t ToQ48(int32_t value) { return int64_t{value} << 24; }

// The DSP's rounding step: x / 2^24, half up, saturated to 24 bits.
constexpr int32_t RoundQ48(int64_t x) {
    return static_cast<int32_t>(std::clamp<int64_t>((x + (1 << 23)) >> 24, kMin24, kMax24));
}

// value x factor, rounded and saturated, for a factor with 23, 22 or 21 fraction bits.
constexpr int32_t MulQ23(int32_t value, int32_t factor) { return RoundQ48(2 * Product(value, factor)); }
constexpr int32_t MulQ22(int32_t value, int32_t factor) { return RoundQ48(4 * Product(value, factor)); }
constexpr int32_t MulQ21(int32_t value, int32_t factor) { return RoundQ48(8 * Product(value, factor)); }

// x times 2^bits, for bits from -63 to 63. Bits shifted out at the top are lost.
constexpr int64_t ShiftLeft(int64_t x, int bits) { return bits >= 0 ? x << bits : x >> -bits; }

struct PackedPair {
    static constexpr PackedPair Of(int32_t value) { return {value, value}; }
    bool operator==(const PackedPair&) const = default;

    int32_t Low;  // the half that is computed with, and that a DSP parameter carries
    int32_t High;
};

// A PackedPair in a record. Records align pairs to 4 bytes only, so the halves are separate words.
struct SharedPair {
    // The low half. The DSP module stores whatever it is sent, so a word beyond 24 bits is saturated here
    // and no product of pairs can overflow.
    int32_t Value() const { return std::clamp(Low.Load(), kMin24, kMax24); }

    PackedPair Load() const { return {Low, High}; }
    void Store(PackedPair pair) {
        Low = pair.Low;
        High = pair.High;
    }
    void Store(int32_t value) { Store(PackedPair::Of(value)); }

    Setting<int32_t> Low;
    Setting<int32_t> High;
};

constexpr PackedPair RoundQ48ToPackedPair(int64_t x) { return PackedPair::Of(RoundQ48(x)); }

// How floats become words: older DSP modules take them truncated, newer ones rounded.
enum class WordFormat { Old, New };

float DbToLinear(float db);

// These scale by 8388607 and saturate; not-a-number gives the lowest word.
Q23Word ToQ23Rounded(float x);  // adds 0.5 and truncates, so negative values move toward zero
Q23Word ToQ23Truncated(float x);
Q23Word ToQ23QuarterRounded(float gain);
Q23Word ToQ23QuarterTruncated(float gain);
Q23Word ToGainWord(float gain, WordFormat format);
float FromQ23(Q23Word word);
float GainFromQ21(int32_t value);

// The first scales by 2^31 in single precision, the others by 2^31 - 1 in double precision.
// They differ in the last unit, and the DSP's tunings were made with exactly these.
PackedPair ToPackedPair(float x);
PackedPair ToPackedPairQuarter(float x);                    // x / 4
PackedPair ToPackedPairShifted(float x, uint32_t shift);    // x / 2^shift
PackedPair ToPackedPairNeg(float x);                        // -x, single precision
PackedPair ToPackedPairNegDouble(float x);                  // -x
PackedPair ToPackedPairNegEighth(float x, uint32_t shift);  // -x / 8 / 2^shift

// A ramp's gain or step with 22 fraction bits. Exactly 1 gives kUnityQ22, which the ramps take for "idle".
PackedPair GainToPackedQ22(float gain);

// The rest of the DSP's arithmetic, which no effect needs.
float LinearToDb(float linear);  // at least -130
double ClampDbFloor(float db);
int64_t RoundToQ32High(int64_t x);
uint32_t NormShift64(int64_t x);  // redundant sign bits of the upper half
PackedPair ToPackedPairQuarterSingle(float x);

}  // namespace qxdsp
