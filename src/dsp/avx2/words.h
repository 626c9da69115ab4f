// The arithmetic of fixed_point.h on eight consecutive samples, for kernels without a recursion.
#pragma once

#include "dsp/avx2/quad.h"
#include "dsp/fixed_point.h"

namespace qxdsp::avx2 {

// The overloads of this namespace would hide these.
using qxdsp::Product;
using qxdsp::ValueOf;
using qxdsp::WordOf;

inline constexpr int32_t kVectorWords = 8;
inline constexpr int32_t kOneQ23 = 1 << 23;
inline constexpr int32_t kHalfQ23 = kOneQ23 / 2;

// How many of n samples fill whole vectors; none of a count below 0, which the plain twin leaves alone.
constexpr int32_t WholeVectors(int32_t n) { return n > 0 ? n - n % kVectorWords : 0; }

struct Words {
    static Words Of(int32_t x) { return {_mm256_set1_epi32(x)}; }

    __m256i Bits;
};

inline Words Load(const int32_t* from) {
    return {_mm256_loadu_si256(reinterpret_cast<const __m256i*>(from))};
}
inline void Store(int32_t* to, Words a) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), a.Bits); }

inline Words operator+(Words a, Words b) { return {_mm256_add_epi32(a.Bits, b.Bits)}; }
inline Words operator-(Words a, Words b) { return {_mm256_sub_epi32(a.Bits, b.Bits)}; }
inline Words operator*(Words a, Words b) { return {_mm256_mullo_epi32(a.Bits, b.Bits)}; }
inline Words operator<<(Words a, int bits) { return {_mm256_slli_epi32(a.Bits, bits)}; }
inline Words operator>>(Words a, int bits) { return {_mm256_srai_epi32(a.Bits, bits)}; }
inline Words operator>(Words a, Words b) { return {_mm256_cmpgt_epi32(a.Bits, b.Bits)}; }  // -1 or 0

inline Words ValueOf(Words word) { return word >> 8; }
inline Words WordOf(Words value) { return value << 8; }
inline Words Abs(Words a) { return {_mm256_abs_epi32(a.Bits)}; }
inline Words Min(Words a, Words b) { return {_mm256_min_epi32(a.Bits, b.Bits)}; }
inline Words Max(Words a, Words b) { return {_mm256_max_epi32(a.Bits, b.Bits)}; }
inline Words Select(Words condition, Words a, Words b) {
    return {_mm256_blendv_epi8(b.Bits, a.Bits, condition.Bits)};
}

// The accumulators of eight samples.
struct Sums {
    static Sums Of(int64_t x) { return {Quad::Of(x), Quad::Of(x)}; }

    Quad Even, Odd;
};

inline Sums operator+(Sums a, Sums b) { return {a.Even + b.Even, a.Odd + b.Odd}; }
inline Sums operator-(Sums a, Sums b) { return {a.Even - b.Even, a.Odd - b.Odd}; }
inline Sums operator<<(Sums a, int bits) { return {a.Even << bits, a.Odd << bits}; }

inline Quad EvenOf(Words a) { return {a.Bits}; }
inline Quad OddOf(Words a) { return EvenOf(a) >> 32; }

inline Sums Product(Words a, Words b) { return {Product(EvenOf(a), EvenOf(b)), Product(OddOf(a), OddOf(b))}; }
inline Sums Product(Words a, int32_t b) {
    const Quad factor = EvenOf(Words::Of(b));
    return {Product(EvenOf(a), factor), Product(OddOf(a), factor)};
}

// x / 2^bits, rounded half up and saturated to 24 bits. `bits` is 1 to 32, and the quotient must fit 32 bits.
inline Words Round(Sums x, int bits) {
    constexpr int kOddWords = 0b10101010;
    const Sums half = x + Sums::Of(int64_t{1} << (bits - 1));
    const Words quotient{
        _mm256_blend_epi32((half.Even >> bits).Bits, (half.Odd << (32 - bits)).Bits, kOddWords)};
    return Min(Max(quotient, Words::Of(kMin24)), Words::Of(kMax24));
}

inline Words RoundQ48(Sums x) { return Round(x, 24); }

}  // namespace qxdsp::avx2
