// The biquad, the FIR filter and the delay line.
#include <gmock/gmock.h>

#include <cmath>
#include <memory>
#include <numeric>

#include "dsp/biquad.h"
#include "dsp/delay_line.h"
#include "dsp/design/biquad_design.h"
#include "dsp/fir.h"
#include "support/signals.h"

namespace qxdsp {
namespace {

using namespace test;
using testing::ElementsAre;

// Ties a filter to its own coefficient block and keeps the filter's history from one call to the
// next. The filter goes on reading Block after Init, so a copy of this struct would still refer to
// the block of the original.
struct Biquad {
    Biquad() { Filter.Init(Block); }
    explicit Biquad(const BiquadCoeffs& coeffs, WordFormat format = WordFormat::New) : Biquad() {
        Block.FromFloat(coeffs, format);
    }

    Samples operator()(Samples samples) {
        Filter.Process(samples.data(), samples.data(), static_cast<int32_t>(samples.size()));
        return samples;
    }
    std::vector<uint32_t> Words() const { return {WordsAt(&Block), WordsAt(&Block) + 8}; }

    BiquadCoeffBlock Block{};
    FixedBiquad Filter{};
};

TEST(FixedBiquad, BlocksHaveTheWordsOfTheirFormat) {
    // The words hold half of each coefficient as a 32-bit fraction: 1 becomes 0x40000000 and -2
    // lands next to 0x80000000. The feedback pair is negated and has A2 first, so 0.75 gives about
    // 0xD0000000 and -1.5 about 0x60000000. The new format adds shifts in the last two words, with
    // the final one in the upper half.
    const BiquadCoeffs coeffs{1, -2, 1, -1.5f, 0.75f};
    EXPECT_THAT(Biquad(coeffs).Words(), ElementsAre(0x40000000, 0, 0x40000000, 0x80000200, 0xD0000100,
                                                    0x5FFFFF00, 0xFFFFFFFF, 0xFFFF0000));
    EXPECT_THAT(Biquad(coeffs, WordFormat::Old).Words(),
                ElementsAre(0x3FFFFF00, 0, 0x3FFFFF00, 0x80000100, 0xD0000100, 0x5FFFFF00, 0, 0));
    EXPECT_THAT(Biquad(kZeroCoeffs).Words(), ElementsAre(0, 0, 0, 0, 0, 0, 23, 23 << 16));

    const BiquadCoeffs back = Biquad(coeffs, WordFormat::Old).Block.ToFloat();
    EXPECT_NEAR(back.B1, -2, 1e-6);
    EXPECT_NEAR(back.A2, 0.75, 1e-6);
}

TEST(FixedBiquad, TruncatesAndWraps) {
    // The gain after Init is a trace below one and the product is rounded down, so positive
    // samples lose one unit of 0x100 while -0x100 stays as it is.
    EXPECT_THAT(Biquad()({0x100, 0x7FFFFF00, 0, -0x100}), ElementsAre(0, 0x7FFFFE00, 0, -0x100));
    // Twice 0x50000000 is 0xA0000000, which is negative as a signed word.
    EXPECT_LT(Biquad({2, 0, 0, 0, 0})({0x50000000})[0], 0);
    // Beyond 2^55 the sum saturates before its output bits are taken; below that it only wraps.
    EXPECT_THAT(Biquad({300, 0, 0, 0, 0})({0x7FFFFF00, INT32_MIN, 0x40000000}),
                ElementsAre(-0x100, 0, -0x10000));
}

// Without the fed-back residue, a corner this low would amplify the rounding by thousands.
TEST(FixedBiquad, FollowsTheExactRecursionWithinOneUnit) {
    Biquad biquad(BiquadSetHighPass(30, 0.7, kRate, true));
    const Samples in = Noise(0.1, 20000), out = biquad(in);

    // The reference uses the filter's own quantised coefficients, so the error measured below
    // comes from rounding the samples and not from rounding the design. A shift of -1 gives a
    // scale of 2^-22, with which a stored 0x400000 stands for 1.
    const BiquadSettings k = biquad.Filter.BeginBlock();
    const double forward = std::ldexp(1.0, -23 - k.FeedForwardShift),
                 back = std::ldexp(1.0, -23 - k.FeedbackShift);
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0, worst = 0;
    for (size_t i = 0; i < in.size(); ++i) {
        const double x = ValueOf(in[i]);
        const double y =
            forward * (k.B0 * x + k.B1 * x1 + k.B2 * x2) + back * (k.MinusA1 * y1 + k.MinusA2 * y2);
        // The older values must move first, or x2 and y2 would receive the current sample.
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        worst = std::max(worst, std::abs(y - ValueOf(out[i])));
    }
    EXPECT_LT(worst, 1.1);
}

TEST(FixedBiquad, ServesTheBlocksResetRequestEvenWithoutSamples) {
    Biquad biquad(BiquadSetLowPass(100, 0.7, kRate, true));
    biquad(Noise(0.5, 50));
    const uint32_t word = biquad.Block.ResetAndFeedbackShift;
    // Bit 0 is the reset request, and the filter clears it once served. The silent block
    // afterwards shows that the history is gone, since otherwise the low-pass would still ring.
    biquad.Block.ResetAndFeedbackShift = word | 1;
    biquad({});
    EXPECT_EQ(biquad.Block.ResetAndFeedbackShift, word);
    EXPECT_EQ(biquad(Samples(4)), Samples(4));
}

class FirTest : public testing::Test {
protected:
    FirTest() { Filter->Init(*Block, Fixed.data(), kFirMaxTaps, History.data()); }

    void Load(std::vector<float> taps, decltype(FirFilter::SetTaps)* setTaps = FirFilter::SetTaps) {
        const auto count = static_cast<int32_t>(taps.size());
        // The setters take a span of fixed size, so short lists are padded with zeros while count
        // keeps the length that was asked for.
        taps.resize(std::max(count, kFirMaxTaps));
        setTaps(std::span(taps).first<kFirMaxTaps>(), count, *Block);
        // Clearing the history keeps one case from ringing into the next.
        Filter->Clear();
    }

    Samples Filtered(Samples samples) {
        // The scratch buffer has room for the kFirMaxTaps - 1 samples of history in addition to
        // the block.
        Samples scratch(kFirMaxTaps - 1 + samples.size());
        Filter->Process(samples.data(), samples.data(), static_cast<int32_t>(samples.size()), scratch.data());
        return samples;
    }

    std::array<Setting<Q23Word>, kFirMaxTaps> Fixed{};
    std::array<Q23Word, kFirMaxTaps - 1> History{};
    std::unique_ptr<FirTaps> Block = std::make_unique<FirTaps>();
    std::unique_ptr<FirFilter> Filter = std::make_unique<FirFilter>();
};

TEST_F(FirTest, TakesTapsInExchangedPairsAndFoursOnly) {
    const Samples impulse{0x100000, 0, 0, 0, 0, 0};
    // Before any taps are loaded, the filter is a delay of one sample.
    EXPECT_THAT(Filtered(impulse), ElementsAre(0, 0x100000, 0, 0, 0, 0));
    // Of six taps only the first four count, so the two ones leave no trace in the output. The tap
    // of 3.0 needs a shift of 2, as 3 / 4 is below one.
    Load({0.125f, 0.25f, 3.0f, -0.5f, 1, 1});
    EXPECT_EQ(Block->Shift, 2);
    EXPECT_THAT(Filtered(impulse), ElementsAre(0x20000, 0x40000, 0x300000, -0x80000, 0, 0));
    // The legacy setter leaves the taps of each pair exchanged in the response: the second comes
    // out before the first.
    Load({0.125f, 0.25f, 1.0f, -0.5f}, FirFilter::SetTapsLegacy);
    EXPECT_THAT(Filtered(impulse), ElementsAre(0x40000, 0x20000, -0x80000, 0x100000, 0, 0));
    // Three taps do not fill a group of four, and the filter passes its input through.
    Load({0.5f, 0.5f, 0.5f});
    EXPECT_EQ(Filtered(impulse), impulse);
    Load(std::vector<float>(600, 0.1f));
    EXPECT_EQ(Block->Count, 512);
}

TEST_F(FirTest, SaturatesForEveryShiftAndSurvivesAnyTap) {
    for (const float tap : {4.0f, 1e6f, 1e14f, 1e20f, 3e38f}) {
        Load({tap, 0, 0, 0});
        // Half scale times 4 is already twice full scale, so every tap in the list has to end at
        // the limits instead of wrapping.
        EXPECT_THAT(Filtered({0x40000000, 0, INT32_MIN}), ElementsAre(kFullScaleWord, 0, INT32_MIN)) << tap;
    }
    // Taps that are not finite must give silence.
    Load({INFINITY, NAN, 0, 0});
    EXPECT_EQ(Filtered(Noise(1, 40)), Samples(40));
}

TEST(DelayLine, AddsTheDelayedSampleWithTheRoundingOfMixAddGain) {
    Samples ring(560);
    Setting<int32_t> delay = 0;
    DelayLine line{};
    line.Init(delay, ring);
    EXPECT_EQ(delay, 192);

    // The line reads the delay through the setting given to Init, so a plain assignment is enough
    // to change it.
    delay = 1;
    const Samples in{0x40000000, INT32_MAX, 0};
    Samples sum{0x12345680, 0x1234567F, 0x100};
    line.ProcessAdd(in.data(), sum.data(), 3, 0x20000000);
    // The gain 0x20000000 is unity. The first sum has only silence added and its low byte 0x80
    // rounds up; the second has 0x7F, which rounds down, plus the delayed 0x40000000. The third
    // would pass full scale and saturates.
    EXPECT_THAT(sum, ElementsAre(0x12345700, 0x52345600, kFullScaleWord));
    EXPECT_EQ(line.Position, 3);
}

TEST(DelayLine, DelaysByEveryLengthUpToItsRings) {
    const struct {
        float Ms;
        int32_t Samples;
    } cases[] = {{0, 0}, {1, 48}, {10, 480}, {20, 560}, {-5, 0}, {NAN, 0}};
    for (const auto& c : cases) {
        Samples ring(560);
        Setting<int32_t> delay = 0;
        DelayLine line{};
        line.Init(delay, ring);
        line.SetDelayMs(c.Ms, 48000);

        const Samples in = Noise(0.4, 1500);
        Samples out(in.size()), expected(c.Samples);
        // Three blocks of 500 go round the ring of 560 more than twice, so blocks that straddle
        // its end are covered.
        for (size_t i = 0; i < in.size(); i += 500) line.ProcessAdd(&in[i], &out[i], 500, 0x20000000);
        expected.insert(expected.end(), in.begin(), in.end() - c.Samples);
        EXPECT_EQ(out, expected) << c.Ms;
    }
}

}  // namespace
}  // namespace qxdsp
