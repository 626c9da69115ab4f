#include <array>

#include "dsp/avx2/kernels.h"
#include "dsp/avx2/words.h"
#include "dsp/harmonic_curve.h"
#include "dsp/plain_kernels.h"

namespace qxdsp::avx2 {
namespace {

using namespace harmonic_curve;

// A sample passes ten roundings in a row. Taking a batch through one stage at a time gives the processor
// independent work to overlap.
constexpr int32_t kBatchVectors = 8;

struct Shaping {
    Words Driven, Knee, Reciprocal;
};

// Where the plain kernel scales a sum by a power of two, this one rounds at another place.
void ShapeBatch(Q23Word* samples, std::span<Shaping> batch, int32_t shift) {
    for (size_t v = 0; v < batch.size(); ++v)
        batch[v].Driven = Round(Product(ValueOf(Load(samples + v * kVectorWords)), kDrive), 24 - shift);
    for (Shaping& s : batch)
        s.Knee = RoundQ48(Product(Abs(s.Driven), kKneeSlope) + Sums::Of(ToQ48(kKneeBase)));
    for (Shaping& s : batch)
        s.Reciprocal = RoundQ48(Product(s.Knee, -kGuessSlope) + Sums::Of(ToQ48(kGuessBase)));

    for (int step = 0; step < kNewtonSteps; ++step) {
        for (Shaping& s : batch) {
            const Words error = Round(Sums::Of(ToQ48(kOneEighth) / 2) - Product(s.Reciprocal, s.Knee), 20);
            s.Reciprocal = Round(Product(s.Reciprocal, error + Words::Of(kMax24)), 23);
        }
    }

    for (size_t v = 0; v < batch.size(); ++v)
        Store(samples + v * kVectorWords,
              WordOf(Round(Product(batch[v].Driven, batch[v].Reciprocal), 20 + shift)));
}

}  // namespace

void HarmonicGenerator(Q23Word* samples, int32_t n, int32_t shift) {
    std::array<Shaping, kBatchVectors> batch;
    const int32_t whole = WholeVectors(n);
    for (int32_t i = 0; i < whole; i += kBatchVectors * kVectorWords) {
        const size_t vectors = std::min((whole - i) / kVectorWords, kBatchVectors);
        ShapeBatch(samples + i, {batch.data(), vectors}, shift);
    }
    plain::HarmonicGenerator(samples + whole, n - whole, shift);
}

}  // namespace qxdsp::avx2
