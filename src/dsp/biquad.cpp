/*
 * Turns filter coefficients into 24-bit words with power-of-two shifts and runs the recursive
 * filter on them in integer arithmetic. FromFloat writes the words into a block. Process then lets
 * BeginBlock serve a reset request and take a snapshot of the words, so that Filter keeps one set
 * of values for the whole call. Init has to come first, since BeginBlock reads through the Block
 * pointer.
 */
#include "dsp/biquad.h"

#include <cmath>
#include <initializer_list>
#include <limits>

#include "dsp/plain_kernels.h"

namespace qxdsp {
namespace {

constexpr uint32_t kResetRequestBits = 0xFFFF;
constexpr int kMaxScalingShift = 23;

// The shift that brings the largest of a group of coefficients into (0.5, 1].
int NormalisingShift(std::initializer_list<float> coeffs) {
    // Starting from the smallest normal float keeps the peak above zero, so a group of zeros gets
    // a shift of 23 and its words stay zero.
    float peak = std::numeric_limits<float>::min();
    for (const float c : coeffs) peak = std::fmax(peak, std::fabs(c));

    int shift = ScalingUpShift(peak);
    while (shift > -kMaxScalingShift && std::ldexp(peak, shift) > 1.0f) --shift;
    return shift;
}

float PowerOfTwo(int exponent) { return std::ldexp(1.0f, exponent); }

void StoreNewFormat(BiquadCoeffBlock& block, const BiquadCoeffs& c) {
    const int forward = NormalisingShift({c.B0, c.B1, c.B2});
    block.FeedForwardShift = forward;
    block.FeedForwardScale = PowerOfTwo(-forward);
    block.B0 = ToQ23Rounded(c.B0 * PowerOfTwo(forward));
    block.B1 = ToQ23Rounded(c.B1 * PowerOfTwo(forward));
    block.B2 = ToQ23Rounded(c.B2 * PowerOfTwo(forward));

    // For A1 = -1.9 and A2 = 0.9 the shift is -1: the words stand for 0.95 and -0.45, and the
    // kernel doubles their sum.
    const int back = NormalisingShift({c.A1, c.A2});
    block.SetFeedbackShift(back);
    block.FeedbackScale = PowerOfTwo(-back);
    block.MinusA1 = ToQ23Rounded(-c.A1 * PowerOfTwo(back));
    block.MinusA2 = ToQ23Rounded(-c.A2 * PowerOfTwo(back));
}

// The block's feedback shift and FeedbackScale stay as they were. Halving already makes room for
// magnitudes up to 2, so a peak of 1.5 is stored as 0.75 with a shift of 0.
void StoreOldFormat(BiquadCoeffBlock& block, const BiquadCoeffs& c) {
    const int forward = std::max(0, NormalisingShift({c.B0, c.B1, c.B2}));
    block.FeedForwardShift = forward;
    block.FeedForwardScale = PowerOfTwo(-forward);
    block.B0 = ToQ23Truncated(c.B0 * 0.5f * PowerOfTwo(forward));
    block.B1 = ToQ23Truncated(c.B1 * 0.5f * PowerOfTwo(forward));
    block.B2 = ToQ23Truncated(c.B2 * 0.5f * PowerOfTwo(forward));
    block.MinusA1 = ToQ23Truncated(-c.A1 * 0.5f);
    block.MinusA2 = ToQ23Truncated(-c.A2 * 0.5f);
}

int64_t WrappingSum(int64_t a, int64_t b) {
    return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
}

}  // namespace

int ScalingUpShift(double peak) {
    int shift = 0;
    while (shift < kMaxScalingShift && std::ldexp(peak, shift) <= 0.5) ++shift;
    return shift;
}

void BiquadCoeffBlock::FromFloat(const BiquadCoeffs& coeffs, WordFormat format) {
    Design = coeffs;
    if (format == WordFormat::Old) {
        StoreOldFormat(*this, coeffs);
    } else {
        StoreNewFormat(*this, coeffs);
    }
}

BiquadCoeffs BiquadCoeffBlock::ToFloat() const {
    const float unscale = 1.0f / FeedForwardScale;
    return {FromQ23(B0) * 2.0f * unscale, FromQ23(B1) * 2.0f * unscale, FromQ23(B2) * 2.0f * unscale,
            -2.0f * FromQ23(MinusA1), -2.0f * FromQ23(MinusA2)};
}

void BiquadCoeffBlock::SetFeedbackShift(int32_t shift) {
    // A shift of -1 becomes 0xFFFF0000, which Settings shifts back to -1. Keeping the low half
    // preserves a pending reset request.
    ResetAndFeedbackShift = (ResetAndFeedbackShift & kResetRequestBits) | static_cast<uint32_t>(shift) << 16;
}

void FixedBiquad::Init(BiquadCoeffBlock& block) {
    Block = &block;
    block.B0 = kFullScaleWord;
    for (auto* word : {&block.B1, &block.B2, &block.MinusA1, &block.MinusA2, &block.FeedForwardShift})
        *word = 0;
    block.SetFeedbackShift(0);
}

void FixedBiquad::Clear() { X1 = X2 = Y1 = Y2 = E1 = E2 = 0; }

BiquadSettings FixedBiquad::BeginBlock() {
    if (Block->ResetAndFeedbackShift & kResetRequestBits) {
        // The request is withdrawn before the history is cleared, so one that arrives during Clear
        // is still there for the next call.
        Block->ResetAndFeedbackShift.ClearBits(kResetRequestBits);
        Clear();
    }
    return Block->Settings();
}

BiquadSettings BiquadCoeffBlock::Settings() const {
    const auto limited = [](int32_t shift) { return std::clamp(shift, -63, 63); };
    return {.B0 = ValueOf(B0),
            .B1 = ValueOf(B1),
            .B2 = ValueOf(B2),
            .MinusA1 = ValueOf(MinusA1),
            .MinusA2 = ValueOf(MinusA2),
            .FeedForwardShift = limited(FeedForwardShift),
            .FeedbackShift = limited(static_cast<int32_t>(ResetAndFeedbackShift.Load()) >> 16)};
}

void FixedBiquad::Filter(const BiquadSettings& settings, const Q23Word* in, Q23Word* out, int32_t n) {
    // Full scale is 2^47 in the sum. Limited to 2^55, the sum just fits 32 bits once its low 24
    // bits are gone.
    constexpr int64_t kAccumulatorLimit = int64_t{1} << 55;
    const BiquadSettings k = settings;
    int32_t x1 = ValueOf(X1), x2 = ValueOf(X2);
    int32_t y1 = ValueOf(Y1), y2 = ValueOf(Y2);
    int32_t e1 = ValueOf(E1), e2 = ValueOf(E2);

    for (int32_t i = 0; i < n; ++i) {
        const int32_t x = ValueOf(in[i]);
        const int64_t forward = 2 * (Product(k.B0, x) + Product(k.B1, x1) + Product(k.B2, x2));
        // The residues count in 2^-23 of an output unit, so their products are shifted down by 23
        // to match those of y1 and y2.
        const int64_t residue = 2 * (Product(k.MinusA1, e1) + Product(k.MinusA2, e2));
        const int64_t feedback = 2 * (Product(k.MinusA1, y1) + Product(k.MinusA2, y2)) + (residue >> 23);
        const int64_t sum =
            WrappingSum(ShiftLeft(forward, -k.FeedForwardShift), ShiftLeft(feedback, -k.FeedbackShift));

        out[i] =
            WordOf(static_cast<int32_t>(std::clamp(sum, -kAccumulatorLimit, kAccumulatorLimit - 1) >> 24));
        x2 = x1, x1 = x;
        y2 = y1, y1 = ValueOf(out[i]);
        // A sum of -1 gives an output of -1 and a residue of 2^23 - 1, which together come back to
        // almost 0.
        e2 = e1, e1 = static_cast<int32_t>(sum >> 1) & kMax24;
    }

    X1 = WordOf(x1), X2 = WordOf(x2);
    Y1 = WordOf(y1), Y2 = WordOf(y2);
    E1 = WordOf(e1), E2 = WordOf(e2);
}

void RunSteps(std::span<const BiquadStep> steps, int32_t frames) {
    AssertKernelFrames(frames);
    Kernels().RunBiquads(steps, frames);
}

void plain::RunBiquads(std::span<const BiquadStep> steps, int32_t frames) {
    // Each step finishes its block before the next begins, so it may read what an earlier one
    // wrote.
    for (const BiquadStep& step : steps) step.Filter->Process(step.In, step.Out, frames);
}

}  // namespace qxdsp
