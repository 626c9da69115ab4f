// Four 64-bit lanes: the width in which AVX2 multiplies exactly.
#pragma once

#include <immintrin.h>

#include <cstddef>
#include <cstdint>

namespace qxdsp::avx2 {

inline constexpr size_t kQuadLanes = 4;

// A lane holds an accumulator, or a 32-bit operand in its lower half with anything above it.
struct Quad {
    static Quad Of(int64_t x) { return {_mm256_set1_epi64x(x)}; }

    void Set(size_t lane, int64_t x) { Bits[lane] = x; }
    int32_t Operand(size_t lane) const { return static_cast<int32_t>(Bits[lane]); }

    __m256i Bits;
};

// On accumulators. Sums wrap. AVX2 has no arithmetic shift of this width, so >> shifts zeros in; up to 32
// places that still leaves the right operand in the lower half.
inline Quad operator+(Quad a, Quad b) { return {_mm256_add_epi64(a.Bits, b.Bits)}; }
inline Quad operator-(Quad a, Quad b) { return {_mm256_sub_epi64(a.Bits, b.Bits)}; }
inline Quad operator&(Quad a, Quad b) { return {_mm256_and_si256(a.Bits, b.Bits)}; }
inline Quad operator<<(Quad a, int bits) { return {_mm256_slli_epi64(a.Bits, bits)}; }
inline Quad operator>>(Quad a, int bits) { return {_mm256_srli_epi64(a.Bits, bits)}; }
inline Quad operator<<(Quad a, Quad bits) { return {_mm256_sllv_epi64(a.Bits, bits.Bits)}; }
inline Quad operator>>(Quad a, Quad bits) { return {_mm256_srlv_epi64(a.Bits, bits.Bits)}; }
inline Quad operator<(Quad a, Quad b) { return {_mm256_cmpgt_epi64(b.Bits, a.Bits)}; }

// On operands.
inline Quad Product(Quad a, Quad b) { return {_mm256_mul_epi32(a.Bits, b.Bits)}; }
inline Quad ValueOf(Quad word) { return {_mm256_srai_epi32(word.Bits, 8)}; }
inline Quad Abs(Quad a) { return {_mm256_abs_epi32(a.Bits)}; }
inline Quad Min(Quad a, Quad b) { return {_mm256_min_epi32(a.Bits, b.Bits)}; }
inline Quad Max(Quad a, Quad b) { return {_mm256_max_epi32(a.Bits, b.Bits)}; }
inline Quad Clamp(Quad a, Quad lowest, Quad highest) { return Min(Max(a, lowest), highest); }
inline Quad IsBelow(Quad a, Quad b) { return {_mm256_cmpgt_epi32(b.Bits, a.Bits)}; }

// condition ? a : b, for the result of a comparison.
inline Quad Select(Quad condition, Quad a, Quad b) {
    return {_mm256_blendv_epi8(b.Bits, a.Bits, condition.Bits)};
}

// Keeps the compiler from regrouping a sum. A recursion is as fast as its longest chain, so the terms that
// are known early must be added first.
inline Quad Early(Quad partialSum) {
    asm("" : "+x"(partialSum.Bits));
    return partialSum;
}

}  // namespace qxdsp::avx2
