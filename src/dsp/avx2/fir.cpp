#include "dsp/fir.h"

#include "dsp/avx2/kernels.h"
#include "dsp/avx2/words.h"

namespace qxdsp::avx2 {
namespace {

// A strip is the outputs whose sums stay in registers while all taps pass.
constexpr int32_t kStripVectors = 4;
constexpr int32_t kStripFrames = kStripVectors * kVectorWords;

constexpr int32_t RoundUpToStrips(int32_t n) { return (n + kStripFrames - 1) / kStripFrames * kStripFrames; }

// y[i] = the sum of Taps[k] X[i - k] over k below Count, for i below Frames. All operands are values.
// X can be read from -Count on, and Frames is a whole number of strips.
struct Convolution {
    const int32_t* Taps;
    int32_t Count;
    const int32_t* X;
    int32_t Frames;
};

// A product ignores every second word of a vector. The words that meet tap k in the even outputs meet tap
// k + 1 in the odd ones, so each load serves twice and nothing is shuffled.
void SumStrip(const int32_t* taps, int32_t count, const int32_t* x, Sums* y) {
    const auto tap = [taps](int32_t k) { return EvenOf(Words::Of(taps[k])); };
    const auto samples = [x](int32_t v, int32_t delay) { return EvenOf(Load(x + v * kVectorWords - delay)); };

    std::array<Sums, kStripVectors> strip;
#pragma GCC unroll 4
    for (int32_t v = 0; v < kStripVectors; ++v)
        strip[v] = {Product(samples(v, count - 1), tap(count - 1)), Product(samples(v, 0) >> 32, tap(0))};

    for (int32_t k = 0; k < count - 1; ++k) {
#pragma GCC unroll 4
        for (int32_t v = 0; v < kStripVectors; ++v)
            strip[v] = strip[v] + Sums{Product(samples(v, k), tap(k)), Product(samples(v, k), tap(k + 1))};
    }

#pragma GCC unroll 4
    for (int32_t v = 0; v < kStripVectors; ++v) y[v] = strip[v];
}

void SumDirectly(const Convolution& c, Sums* y) {
    for (int32_t i = 0; i < c.Frames; i += kStripFrames)
        SumStrip(c.Taps, c.Count, c.X + i, y + i / kVectorWords);
}

// With the taps in halves a and b, and the samples in stretches p, q and r of that length, the two halves of
// the output take three convolutions instead of four (Karatsuba's method):
//   a * q + b * p = (a + b) * q + b * (p - q)
//   a * r + b * q = (a + b) * q + a * (r - q)
// In integers this is exact. Each split takes one of the eight bits that the operands have to spare.
// Splitting goes on while the halves are whole strips. The count is at most MaxCount, and the frames are at
// most the count, rounded up to strips.
template <int32_t MaxCount>
void Sum(const Convolution& c, Sums* y) {
    if (MaxCount == kStripFrames || c.Count % (2 * kStripFrames) != 0) return SumDirectly(c, y);
    if constexpr (MaxCount > kStripFrames) {
        constexpr int32_t kMaxHalf = MaxCount / 2;
        const int32_t half = c.Count / 2;
        const int32_t* const a = c.Taps;
        const int32_t* const b = c.Taps + half;
        const int32_t firstFrames = std::min(c.Frames, half);

        std::array<int32_t, kMaxHalf> both;
        std::array<Sums, kMaxHalf / kVectorWords> shared;
        for (int32_t k = 0; k < half; k += kVectorWords) Store(&both[k], Load(a + k) + Load(b + k));
        Sum<kMaxHalf>({both.data(), half, c.X, firstFrames}, shared.data());

        const auto sumHalf = [&](const int32_t* taps, const int32_t* other, int32_t frames, Sums* sums) {
            std::array<int32_t, MaxCount> difference;
            for (int32_t i = -half; i < frames; i += kVectorWords)
                Store(&difference[half + i], Load(other + i) - Load(c.X + i));
            Sum<kMaxHalf>({taps, half, &difference[half], frames}, sums);
            for (int32_t v = 0; v < frames / kVectorWords; ++v) sums[v] = sums[v] + shared[v];
        };
        sumHalf(b, c.X - half, firstFrames, y);
        if (c.Frames > half) sumHalf(a, c.X + half, c.Frames - half, y + half / kVectorWords);
    }
}

Quad ClampSum(Quad sum, int64_t limit) {
    const Quad lowest = Quad::Of(-limit), highest = Quad::Of(limit);
    return Select(highest < sum, highest, Select(sum < lowest, lowest, sum));
}

Words Output(Sums sums, int32_t shift) {
    const int64_t limit = int64_t{1} << (kFirSaturatingShift - shift);
    return WordOf(RoundQ48(Sums{ClampSum(sums.Even, limit), ClampSum(sums.Odd, limit)} << (shift + 1)));
}

// The last strip is filled up with silence, so no frames are left for the plain kernel.
void ConvolveStretch(std::span<const int32_t> taps, int32_t shift, const Q23Word* in, Q23Word* out,
                     int32_t frames) {
    const auto count = static_cast<int32_t>(taps.size());
    const int32_t padded = RoundUpToStrips(frames);

    alignas(Words) std::array<int32_t, 2 * kFirMaxTaps> values{};
    int32_t* const x = &values[kFirMaxTaps];
    std::copy(in - (count - 1), in + frames, x - (count - 1));
    for (int32_t i = -RoundUpToStrips(count); i < padded; i += kVectorWords)
        Store(x + i, ValueOf(Load(x + i)));

    std::array<Sums, kFirMaxTaps / kVectorWords> sums;
    Sum<kFirMaxTaps>({taps.data(), count, x, padded}, sums.data());

    for (int32_t i = 0; i < padded; i += kVectorWords) Store(x + i, Output(sums[i / kVectorWords], shift));
    std::copy_n(x, frames, out);
}

}  // namespace

void Convolve(std::span<const int32_t> taps, int32_t shift, const Q23Word* in, Q23Word* out, int32_t frames) {
    const int32_t stretch = RoundUpToStrips(static_cast<int32_t>(taps.size()));
    for (int32_t i = 0; i < frames; i += stretch)
        ConvolveStretch(taps, shift, in + i, out + i, std::min(stretch, frames - i));
}

}  // namespace qxdsp::avx2
