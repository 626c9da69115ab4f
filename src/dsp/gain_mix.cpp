/*
 * Applies gains and mixes to blocks of samples, widening products to 64 bits and rounding once at
 * the end. The plain versions are the portable entries of the kernel table. The functions of the
 * same names at the end check the frame count and call whichever table Kernels() returns, while
 * the remaining ones do their work here directly. No state is kept, so a long buffer may be split
 * into several calls without changing the result.
 */
#include "dsp/gain_mix.h"

#include "dsp/plain_kernels.h"

namespace qxdsp {

void plain::GainBlock(const Q23Word* in, Q23Word* out, int32_t n, Q23Word gain) {
    for (int32_t i = 0; i < n; ++i) out[i] = WordOf(MulQ21(ValueOf(in[i]), ValueOf(gain)));
}

void GainShift(const Q23Word* in, Q23Word* out, int32_t n, Q23Word gain, int32_t shift) {
    for (int32_t i = 0; i < n; ++i) {
        // The factor 2 and the two extra bits of shift make 8, which lifts a product with a Q3.21
        // gain to the rounding point. At gain 1.0 and shift 1 a sample doubles.
        out[i] = WordOf(RoundQ48(ShiftLeft(2 * Product(ValueOf(in[i]), ValueOf(gain)), shift + 2)));
    }
}

void plain::MixAddGain(const Q23Word* in, Q23Word* sum, int32_t n, Q23Word gain) {
    for (int32_t i = 0; i < n; ++i) {
        // Shifting the whole word by 16 puts its 24-bit value 24 bits up, level with 8 x in x
        // gain, and leaves its low 8 bits below the rounding point. At gain 1.0, which is 2^21, an
        // input of 1 adds 2^24, one unit of the sum.
        sum[i] = WordOf(RoundQ48((int64_t{sum[i]} << 16) + 8 * Product(ValueOf(in[i]), ValueOf(gain))));
    }
}

void plain::MixWeighted(const Q23Word* a, const Q23Word* b, Q23Word* out, int32_t n, Q23Word gainA,
                        Q23Word gainB) {
    for (int32_t i = 0; i < n; ++i) {
        const int64_t sum = Product(ValueOf(a[i]), ValueOf(gainA)) + Product(ValueOf(b[i]), ValueOf(gainB));
        // Two samples of 1 at gains of 0.5 give 1 here. Rounding each product by itself would turn
        // both halves into 1 and give 2.
        out[i] = WordOf(RoundQ48(8 * sum));
    }
}

void plain::MixAdd(const Q23Word* a, const Q23Word* b, Q23Word* out, int32_t n) {
    for (int32_t i = 0; i < n; ++i) out[i] = WordOf(ValueOf(a[i]) + ValueOf(b[i]));
}

void MixDiff(const Q23Word* a, const Q23Word* b, Q23Word* out, int32_t n) {
    for (int32_t i = 0; i < n; ++i) out[i] = WordOf(ValueOf(a[i]) - ValueOf(b[i]));
}

void MixMid(const Q23Word* a, const Q23Word* b, Q23Word* out, int32_t n) {
    // The sum of two 24-bit values fits in 32 bits, so it needs no saturation before it is halved.
    // A sum of -3 gives -2.
    for (int32_t i = 0; i < n; ++i) out[i] = WordOf((ValueOf(a[i]) + ValueOf(b[i])) >> 1);
}

void plain::CrossFeed(Q23Word* left, Q23Word* right, int32_t n, Q23Word gain) {
    for (int32_t i = 0; i < n; ++i) {
        // Both samples are read before either is written. With left 100, right 40 and gain 0.25
        // the results are 80 and -10; using the new left would make the right 0.
        const int32_t l = ValueOf(left[i]);
        const int32_t r = ValueOf(right[i]);
        left[i] = WordOf(RoundQ48(ToQ48(l) - 16 * Product(r, ValueOf(gain))));
        right[i] = WordOf(RoundQ48(ToQ48(r) - 16 * Product(l, ValueOf(gain))));
    }
}

void SubtractWords(const Q23Word* in, Q23Word* difference, int32_t n) {
    // The subtraction is done in 64 bits because signed overflow in 32 would be undefined; the
    // cast then drops the upper bits.
    for (int32_t i = 0; i < n; ++i) difference[i] = static_cast<Q23Word>(int64_t{difference[i]} - in[i]);
}

void plain::HardClip(Q23Word* samples, int32_t n, Q23Word lowest, Q23Word highest) {
    // Crossed limits are still defined here, unlike in std::clamp: a sample above highest becomes
    // highest, and any other becomes lowest.
    for (int32_t i = 0; i < n; ++i)
        samples[i] = samples[i] > highest ? highest : std::max(samples[i], lowest);
}

void AddHeadroom(Q23Word* samples, int32_t n) {
    // The shift rounds down, so a word of -1 stays -1 instead of reaching 0.
    for (int32_t i = 0; i < n; ++i) samples[i] >>= kHeadroomBits;
}

void plain::RemoveHeadroom(Q23Word* samples, int32_t n) {
    for (int32_t i = 0; i < n; ++i) {
        // Widening first lets the clamp see the true product: a word of 0x10000000 becomes 2^31
        // and is limited to INT32_MAX.
        const int64_t scaled = int64_t{samples[i]} << kHeadroomBits;
        samples[i] = static_cast<Q23Word>(std::clamp<int64_t>(scaled, INT32_MIN, INT32_MAX));
    }
}

void GainBlock(const Q23Word* in, Q23Word* out, int32_t n, Q23Word gain) {
    AssertKernelFrames(n);
    Kernels().GainBlock(in, out, n, gain);
}

void MixAddGain(const Q23Word* in, Q23Word* sum, int32_t n, Q23Word gain) {
    AssertKernelFrames(n);
    Kernels().MixAddGain(in, sum, n, gain);
}

void MixWeighted(const Q23Word* a, const Q23Word* b, Q23Word* out, int32_t n, Q23Word gainA, Q23Word gainB) {
    AssertKernelFrames(n);
    Kernels().MixWeighted(a, b, out, n, gainA, gainB);
}

void MixAdd(const Q23Word* a, const Q23Word* b, Q23Word* out, int32_t n) {
    AssertKernelFrames(n);
    Kernels().MixAdd(a, b, out, n);
}

void CrossFeed(Q23Word* left, Q23Word* right, int32_t n, Q23Word gain) {
    AssertKernelFrames(n);
    Kernels().CrossFeed(left, right, n, gain);
}

void HardClip(Q23Word* samples, int32_t n, Q23Word lowest, Q23Word highest) {
    AssertKernelFrames(n);
    Kernels().HardClip(samples, n, lowest, highest);
}

void RemoveHeadroom(Q23Word* samples, int32_t n) {
    AssertKernelFrames(n);
    Kernels().RemoveHeadroom(samples, n);
}

}  // namespace qxdsp
