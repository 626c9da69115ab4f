/*
 * Scales, mixes, cross-feeds and clips blocks of samples, eight at a time. The kernels keep no
 * state: each loads, computes and stores vector by vector, then hands the frames after the last
 * whole vector to its plain twin. Where a gain applies, the products are added in 64 bits and
 * rounded once at the end.
 */
#include "dsp/avx2/kernels.h"
#include "dsp/avx2/words.h"
#include "dsp/plain_kernels.h"

namespace qxdsp::avx2 {

// The plain kernels scale their products by 8 or 16. Here the gain is scaled, for which its 32 bits have
// room.

void GainBlock(const Q23Word* in, Q23Word* out, int32_t n, Q23Word gain) {
    const int32_t whole = WholeVectors(n);
    // A gain value of 2^21 is unity, as 8 x 2^21 = 2^24 is what RoundQ48 divides by. A gain of
    // 2^20 takes a sample of 5 to 2.5, rounded up to 3.
    for (int32_t i = 0; i < whole; i += kVectorWords)
        Store(out + i, WordOf(RoundQ48(Product(ValueOf(Load(in + i)), 8 * ValueOf(gain)))));
    plain::GainBlock(in + whole, out + whole, n - whole, gain);
}

void MixAddGain(const Q23Word* in, Q23Word* sum, int32_t n, Q23Word gain) {
    const int32_t whole = WholeVectors(n);
    for (int32_t i = 0; i < whole; i += kVectorWords) {
        const Sums added = Product(ValueOf(Load(in + i)), 8 * ValueOf(gain));
        // The word already holds its value x 2^8, so 2^16 more matches the product's scale. Its
        // low 8 bits thus count in the rounding.
        Store(sum + i, WordOf(RoundQ48(Product(Load(sum + i), 1 << 16) + added)));
    }
    plain::MixAddGain(in + whole, sum + whole, n - whole, gain);
}

void MixWeighted(const Q23Word* a, const Q23Word* b, Q23Word* out, int32_t n, Q23Word gainA, Q23Word gainB) {
    const int32_t whole = WholeVectors(n);
    for (int32_t i = 0; i < whole; i += kVectorWords) {
        const Sums sum = Product(ValueOf(Load(a + i)), 8 * ValueOf(gainA)) +
                         Product(ValueOf(Load(b + i)), 8 * ValueOf(gainB));
        Store(out + i, WordOf(RoundQ48(sum)));
    }
    plain::MixWeighted(a + whole, b + whole, out + whole, n - whole, gainA, gainB);
}

void MixAdd(const Q23Word* a, const Q23Word* b, Q23Word* out, int32_t n) {
    const int32_t whole = WholeVectors(n);
    for (int32_t i = 0; i < whole; i += kVectorWords)
        Store(out + i, WordOf(ValueOf(Load(a + i)) + ValueOf(Load(b + i))));
    plain::MixAdd(a + whole, b + whole, out + whole, n - whole);
}

void CrossFeed(Q23Word* left, Q23Word* right, int32_t n, Q23Word gain) {
    const auto fed = [gain](Words own, Words other) {
        // With 16 in place of 8, unity is a gain value of 2^20.
        return WordOf(RoundQ48(Product(own, 1 << 24) + Product(other, -16 * ValueOf(gain))));
    };
    const int32_t whole = WholeVectors(n);
    for (int32_t i = 0; i < whole; i += kVectorWords) {
        // Both sides are loaded before either is stored, so the right is fed from the old left.
        const Words l = ValueOf(Load(left + i));
        const Words r = ValueOf(Load(right + i));
        Store(left + i, fed(l, r));
        Store(right + i, fed(r, l));
    }
    plain::CrossFeed(left + whole, right + whole, n - whole, gain);
}

void HardClip(Q23Word* samples, int32_t n, Q23Word lowest, Q23Word highest) {
    const int32_t whole = WholeVectors(n);
    for (int32_t i = 0; i < whole; i += kVectorWords) {
        const Words x = Load(samples + i);
        // If the limits cross, the upper one is tested first: with lowest 5 and highest 3, 4 gives
        // 3 but 2 gives 5.
        Store(samples + i, Select(x > Words::Of(highest), Words::Of(highest), Max(x, Words::Of(lowest))));
    }
    plain::HardClip(samples + whole, n - whole, lowest, highest);
}

void RemoveHeadroom(Q23Word* samples, int32_t n) {
    const Words lowest = Words::Of(INT32_MIN >> kHeadroomBits);
    const Words highest = Words::Of(INT32_MAX >> kHeadroomBits);
    const int32_t whole = WholeVectors(n);
    for (int32_t i = 0; i < whole; i += kVectorWords) {
        const Words x = Load(samples + i);
        // The top needs its own case: shifting `highest` leaves zeros in the low bits, short of
        // INT32_MAX, while `lowest` shifts to exactly INT32_MIN.
        Store(samples + i, Select(x > highest, Words::Of(INT32_MAX), Max(x, lowest) << kHeadroomBits));
    }
    plain::RemoveHeadroom(samples + whole, n - whole);
}

}  // namespace qxdsp::avx2
