/*
 * Listens to the two halves of the automatic level: a five-band compressor behind a crossover, and
 * a loudness control that blends two filters around a pivot. The tests set parameters, play tones
 * and compare the gain with filters designed separately or with amplitudes worked out by hand.
 * Coefficients and spectra are read back to tell a wrong design from a wrong signal path.
 */
#include "dsp/design/biquad_design.h"
#include "effects/listening.h"

namespace qxdsp::test {
namespace {

class AutoLevel : public EffectTest<ComponentId_AutoLevel> {
protected:
    // Both gain limits are 0 dB, which holds the compressor's gain at 1.
    static constexpr CompressorSettings kIdle{0, 100, 10, 100, 0, 0};

    // Two of these in a row are 6 dB down at the corner. Such a low-pass and high-pass pair adds
    // up to a flat magnitude, which is why the expected response uses each filter twice.
    static BiquadCoeffs LowPass(double hz) { return BiquadSetLowPass(hz, std::sqrt(0.5), kRate, true); }
    static BiquadCoeffs HighPass(double hz) { return BiquadSetHighPass(hz, std::sqrt(0.5), kRate, true); }
};

TEST_F(AutoLevel, TheFiveBandsSumFlat) {
    TuneCrossover(Library);
    // Moves up by about half each time, in whole tens: 20, 30, 40, 60, 90, 130.
    for (int hz = 20; hz < 22000; hz = hz * 3 / 20 * 10) EXPECT_NEAR(GainDb(hz), 0, 0.1) << hz;
}

TEST_F(AutoLevel, ASoloedBandPlaysAloneWithItsOutputGain) {
    TuneCrossover(Library);
    // The first flag switches the band's compressor and the second solos the band. The input level
    // of 6 dB set next must leave this uncompressed band at -3 dB.
    Set(AutoLevelParam_Band2, false, true, kIdle, -3.0f);
    Set(AutoLevelParam_MBCInputLevel, 6.0f);
    ExpectResponse({HighPass(600), HighPass(600), LowPass(2400), LowPass(2400)}, -3);
}

TEST_F(AutoLevel, ALoudBandDoesNotDuckTheOthers) {
    TuneCrossover(Library);
    for (int32_t id = AutoLevelParam_Band0; id <= AutoLevelParam_Band4; ++id)
        Set(id, true, false, CompressorSettings{-20, 300, 5, 200, -30, 0});
    Samples in = Sine(40, 0.6, 144000);
    const Samples quiet = Sine(4000, 0.02, in.size());
    for (size_t i = 0; i < in.size(); ++i) in[i] += quiet[i];
    const Samples out = Play(Both(in))[1];
    // The 40 Hz band drops from 0.6 to its target of 0.1, a gain of 1/6. One gain shared by all
    // bands would also pull the quiet tone from 0.02 down to 0.0033.
    EXPECT_NEAR(Amplitude(SecondHalf(out), 40), 0.1, 0.012);
    EXPECT_NEAR(Amplitude(SecondHalf(out), 4000), 0.02, 0.0005);
}

TEST_F(AutoLevel, TheLoudnessControlBlendsOneFilterInOnEachSideOfThePivot) {
    Set(AutoLevelParam_EnableLC, true);
    Set(AutoLevelParam_LCFilt1, true, 1000.0f, 2.0f, 6.0206f);
    Set(AutoLevelParam_LCFilt2, true, 20000.0f, 0.7f, 0.0f, int16_t{LCFilterType_HighPass});
    EXPECT_EQ(Ask<BiquadCoeffs>(AutoLevelData_LCFilt2).at(0), BiquadSetHighPass(20000, 0.7f, kRate, true));
    Set(AutoLevelParam_LCPivot, -6.0206f);

    // At 1000 Hz filter 1 doubles the signal and filter 2 removes it.
    for (const auto& [value, gain] : {std::pair{1.0, 2.0}, {0.75, 1.5}, {0.5, 1.0}, {0.125, 0.25}}) {
        // The pivot is 0.5 and the blend is linear in the value, not in decibels. 0.75 lies
        // halfway to 1 and takes half of filter 1, giving 1.5; 0.125 keeps a quarter of the dry
        // signal, and the rest comes from filter 2, which is silent here.
        Set(AutoLevelParam_LCValue, static_cast<float>(Db(value)));
        EXPECT_NEAR(GainDb(1000), Db(gain), 0.02) << value;
    }
}

TEST_F(AutoLevel, TheLoudnessFiltersAreDesignedByTheirType) {
    const auto filter2 = [&] { return Ask<BiquadCoeffs>(AutoLevelData_LCFilt2).at(0); };
    EXPECT_EQ(filter2(), BiquadCoeffs{});
    const BiquadCoeffs peak = BiquadSetPeak(1000, 2, 6, kRate, true);
    // Without the last field the filter becomes a peak, and it is designed even while switched
    // off. Types outside the known range give the same peak.
    Set(AutoLevelParam_LCFilt2, false, 1000.0f, 2.0f, 6.0f);
    EXPECT_EQ(filter2(), peak);

    const struct {
        int16_t Type;
        BiquadCoeffs Expected;
    } cases[] = {
        {LCFilterType_HighShelf, BiquadSetHighShelf(1000, 2, 6, kRate, true)},
        {LCFilterType_HighPass, BiquadSetHighPass(1000, 2, kRate, true)},
        {LCFilterType_Peak, peak},
        {-1, peak},
        {9, peak},
    };
    for (const auto& c : cases) {
        Set(AutoLevelParam_LCFilt2, true, 1000.0f, 2.0f, 6.0f, c.Type);
        EXPECT_EQ(filter2(), c.Expected) << c.Type;
    }
    EXPECT_EQ(Ask<BiquadCoeffs>(AutoLevelData_LCFilt1).at(0), BiquadCoeffs{});
}

TEST_F(AutoLevel, TapsSitAroundTheStages) {
    TuneCrossover(Library);
    Set(AutoLevelParam_Band4, false, true, kIdle);
    // Silences the output after the solo, so the last tap finds nothing while the ones before it
    // still hear 16000 Hz.
    Set(EffectParam_Level, 0.0f);
    for (const uint8_t tap : {uint8_t{0}, uint8_t{1}}) {
        Ask(AutoLevelData_EnableTapA, tap, true);
        Ask(AutoLevelData_EnableTapB, tap, true);
    }
    Play({Sine(250, 0.5, 6000), Sine(16000, 0.1, 6000)});
    EXPECT_NEAR(LoudestBand(AutoLevelData_SpectrumA, 0), 250, 1);
    EXPECT_NEAR(LoudestBand(AutoLevelData_SpectrumA, 1), 16000, 1);
    EXPECT_NEAR(LoudestBand(AutoLevelData_SpectrumB, 0), 16000, 1);
    EXPECT_EQ(LoudestBand(AutoLevelData_SpectrumB, 1), 0);
}

}  // namespace
}  // namespace qxdsp::test
