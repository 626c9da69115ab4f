#include "dsp/fir.h"

#include <cmath>

#include "dsp/plain_kernels.h"

namespace qxdsp {
namespace {

constexpr int32_t kTapsPerStep = 4;

int32_t LimitedCount(int32_t count) { return std::clamp(count, 0, kFirMaxTaps); }

// A design that overflowed is better silent than at full scale.
float FiniteOrZero(float tap) { return std::isfinite(tap) ? tap : 0.0f; }

// Stores the count, and the smallest shift that brings every tap within +-1. Returns the scale of the taps.
float StoreCountAndShift(std::span<const float> taps, FirTaps& block) {
    float peak = 0.0f;
    for (const float tap : taps) peak = std::max(peak, std::fabs(FiniteOrZero(tap)));

    int32_t shift = 0;
    while (std::ldexp(peak, -shift) > 1.0f) ++shift;
    block.Shift = shift;
    block.Count = static_cast<int32_t>(taps.size());
    return std::ldexp(1.0f, -shift);
}

}  // namespace

void FirFilter::Init(FirTaps& block, Setting<Q23Word>* fixedTaps, int32_t count, Q23Word* history) {
    Taps = &block;
    History = history;
    block.FixedTaps = fixedTaps;
    block.Count = count;
    block.Shift = 0;
    for (int32_t k = 0; k < count; ++k) fixedTaps[k] = k == 0 ? kFullScaleWord : 0;
}

void FirFilter::Clear() { std::fill_n(History, LimitedCount(Taps->Count) - 1, 0); }

void FirFilter::Process(const Q23Word* in, Q23Word* out, int32_t frames, Q23Word* scratch) {
    AssertKernelFrames(frames);
    const int32_t count = LimitedCount(Taps->Count);
    if (count < kTapsPerStep) return;

    std::array<int32_t, kFirMaxTaps> taps;
    const size_t used = count - count % kTapsPerStep;
    for (size_t k = 0; k < used; ++k) taps[k] = ValueOf(Taps->FixedTaps[k ^ 1]);

    Q23Word* const newSamples = std::copy_n(History, count - 1, scratch);
    std::transform(in, in + frames, newSamples, [](Q23Word sample) { return WordOf(ValueOf(sample)); });
    Kernels().Convolve({taps.data(), used}, std::clamp(Taps->Shift.Load(), 0, kFirSaturatingShift),
                       newSamples, out, frames);
    std::copy_n(scratch + frames, count - 1, History);
}

void plain::Convolve(std::span<const int32_t> taps, int32_t shift, const Q23Word* in, Q23Word* out,
                     int32_t frames) {
    const int64_t limit = int64_t{1} << (kFirSaturatingShift - shift);
    for (int32_t i = 0; i < frames; ++i) {
        const Q23Word* sample = in + i;
        int64_t sum = 0;
        for (size_t k = 0; k < taps.size(); ++k) sum += Product(taps[k], ValueOf(*(sample - k)));
        out[i] = WordOf(RoundQ48(std::clamp(sum, -limit, limit) << (shift + 1)));
    }
}

void FirFilter::SetTaps(std::span<const float, kFirMaxTaps> taps, int32_t count, FirTaps& block) {
    count = LimitedCount(count);
    const float scale = StoreCountAndShift(taps.first(count), block);
    const int32_t wholePairs = count + count % 2;
    for (int32_t k = 0; k < wholePairs; ++k) {
        block.FloatTaps[k] = FiniteOrZero(taps[k ^ 1]);
        block.FixedTaps[k] = ToQ23Rounded(block.FloatTaps[k] * scale);
    }
}

void FirFilter::SetTapsLegacy(std::span<const float, kFirMaxTaps> taps, int32_t count, FirTaps& block) {
    count = LimitedCount(count);
    const float scale = StoreCountAndShift(taps.first(count), block);
    for (int32_t k = 0; k < count; ++k) {
        block.FloatTaps[k] = FiniteOrZero(taps[k]);
        block.FixedTaps[k] = ToQ23Truncated(block.FloatTaps[k] * scale);
    }
}

}  // namespace qxdsp
