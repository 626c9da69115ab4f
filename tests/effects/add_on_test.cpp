// Voice, Surround, Detail and Bass.
#include "dsp/design/biquad_design.h"
#include "effects/bass/variable_delay.h"
#include "effects/listening.h"

namespace qxdsp::test {
namespace {

using testing::ElementsAre;
using testing::FloatNear;

// A compressor's gain as read back: 0x1FFFFF in Q21 at first, and 0x200000 once a reset has been served.
constexpr float kInitialGain = 0x1.fffff4p-1f, kResetGain = 0x1.000002p+0f;

// Works on its own copy, so the caller can play a tone together with its inverse.
Samples Negated(Samples samples) {
    for (int32_t& sample : samples) sample = -sample;
    return samples;
}

using Detail = EffectTest<ComponentId_Detail>;

TEST_F(Detail, AddsTheShelvedSignal) {
    EXPECT_THAT(Ask<float>(DetailData_LShelf), ElementsAre(0, 0, 0, 0, 0));
    Set(DetailParam_LShelf, 500.0f, 0.7f, -12.0f, true);
    Set(EffectParam_Level, 0.5f);
    ExpectResponse(Ask<BiquadCoeffs>(DetailData_LShelf), Db(0.5));
    // Half of the shelf's -12 dB is reached at 1000 Hz for a setting of 500 Hz, and the level of
    // 0.5 comes on top.
    EXPECT_NEAR(GainDb(1000), Db(0.5) - 6, 0.05) << "the shelf turns over at twice its frequency";

    // Twice 15000 Hz lies above half the 48 kHz sample rate, where no shelf can turn over, and the
    // identity is reported instead.
    Set(DetailParam_LShelf, 15000.0f, 0.7f, -12.0f, true);
    EXPECT_THAT(Ask<BiquadCoeffs>(DetailData_LShelf), ElementsAre(kIdentityCoeffs));
}

TEST_F(Detail, ReportsTheGainsOfFreshAndOfResetCompressors) {
    // The readback works out as the word x 4 / 8388607. 0x200000 therefore reads as 8388608 /
    // 8388607, just above 1, and 0x1FFFFF as 8388604 / 8388607, just below it.
    EXPECT_THAT(Ask<float>(DetailData_CompGain), ElementsAre(kInitialGain, kInitialGain));
    QXDSPAPI_Clear(Library.Instance, ComponentId_Detail);
    // The clear is served when audio next runs, so a few silent frames must pass before the gain
    // is read again.
    Play(Both(Samples(16)));
    EXPECT_THAT(Ask<float>(DetailData_CompGain), ElementsAre(kResetGain, kResetGain));
}

TEST_F(Detail, CompressesBeforeItsLevelAndReportsTheGains) {
    Set(EffectParam_Level, 0.5f);
    Set(DetailParam_EnableComp, true);
    // The target of -20 dB is 0.1. On the left 0.4 needs a gain of 0.25, and the level then halves
    // 0.1 to 0.05; on the right 0.01 would need a gain of 10, but the upper limit of 0 dB holds it
    // at 1.
    TuneCompressor(Library, ComponentId_Detail, DetailParam_CompTarget, {-20, 200, 5, 50, -30, 0});
    const Stereo out = Play({Sine(1000, 0.4, 24000), Sine(1000, 0.01, 24000)});
    EXPECT_NEAR(Peak(SecondHalf(out[0])), 0.05, 0.001);
    EXPECT_THAT(Ask<float>(DetailData_CompGain), ElementsAre(FloatNear(0.25f, 0.005f), FloatNear(1, 0.001f)));
}

using Voice = EffectTest<ComponentId_Voice>;

TEST_F(Voice, AddsItsBandOfTheMeanOrOfEachChannel) {
    Set(VoiceParam_LPass, 3000.0f, 0.7f, true);
    Set(VoiceParam_HPass, 300.0f, 1.5f, true);
    ExpectResponse({BiquadSetLowPass(3000, 0.7, kRate, true), BiquadSetHighPass(300, 1.5, kRate, true)});

    // With silence on the right, the mean is half the left channel and reaches both outputs. In
    // stereo each channel keeps to itself, so the right stays silent.
    const Stereo leftOnly{Sine(1000, 0.2, 9600), Samples(9600)};
    const Stereo mean = Play(leftOnly);
    Set(VoiceParam_IsStereo, true);
    const Stereo each = Play(leftOnly);
    EXPECT_NEAR(Peak(SecondHalf(mean[0])), Peak(SecondHalf(each[0])) / 2, 1e-4);
    EXPECT_NEAR(Peak(SecondHalf(mean[1])), Peak(SecondHalf(each[0])) / 2, 1e-4);
    EXPECT_LT(Peak(SecondHalf(each[1])), 1e-5);
}

TEST_F(Voice, CompressesAfterItsLevel) {
    Set(EffectParam_Level, 0.5f);
    Set(VoiceParam_EnableComp, true);
    TuneCompressor(Library, ComponentId_Voice, VoiceParam_CompTarget, {-20, 200, 5, 50, -30, 0});
    // The level makes 0.4 into 0.2 and the compressor then brings that to its target of 0.1. In
    // the opposite order the result would be 0.05.
    EXPECT_NEAR(Peak(SecondHalf(Play(Both(Sine(1000, 0.4, 24000)))[0])), 0.1, 0.002);
}

using Surround = EffectTest<ComponentId_Surround>;

TEST_F(Surround, FirstWayTakesTheShelvedMeanAway) {
    // A width of 0 dB subtracts the whole mean: equal channels cancel, while opposite ones have a
    // mean of 0 and pass unchanged.
    Set(SurroundParam_Width, 0.0f);
    const Samples tone = Sine(500, 0.2, 960);
    EXPECT_LT(Peak(Play(Both(tone))[0]), 1e-5);
    EXPECT_NEAR(Peak(Play({tone, Negated(tone)})[1]), 0.2, 1e-4);

    // Both filters shape the mean, not the output. At 16000 Hz the mean is cut to 0.501, so 1 -
    // 0.501 of the signal is left; at 40 Hz little of it is taken away and the bass stays.
    Set(SurroundParam_HSFilt1, 1000.0f, 1.0f, -6.0f);
    Set(SurroundParam_LSFilt2, 50.0f, 0.7f, -20.0f);
    EXPECT_NEAR(GainDb(16000), Db(1 - 0.501), 0.1);
    EXPECT_GT(GainDb(40), -3);
}

TEST(SurroundAtFirst, AddsNothingInEitherWay) {
    const Stereo in = Programme(3000);
    Host plain, host;
    EnableAtUnity(plain);
    EnableAtUnity(host);
    host.Create(ComponentId_Surround);
    SwitchOn(host, ComponentId_Surround, {EffectParam_Enable, SurroundParam_EnableDelay});
    // Both hosts play the programme in each pass, so whatever state the rest of the chain keeps
    // stays equal and the outputs can be compared exactly.
    for (const bool second : {false, true}) {
        Tune(host, ComponentId_Surround, SurroundParam_EnableSurround2, second);
        EXPECT_EQ(host.Process(in), plain.Process(in)) << second;
    }
}

TEST_F(Surround, FirstWayAddsAnEcho) {
    Set(SurroundParam_EnableDelay, true);
    Set(SurroundParam_DelayGain, -6.0206f);
    // The case of 0 has to come first, because a delay once set replaces the default of 192
    // frames. 2 ms is 96 frames, while 50 ms would be 2400 and is held at 560.
    for (const auto& [ms, delay] : {std::pair{0.0f, 192}, {2.0f, 96}, {50.0f, 560}}) {
        if (ms > 0) Set(SurroundParam_Delay, ms);  // at first, the line's own delay
        const Samples out = Play(Both(Impulse(0.25, 1200)))[1];
        EXPECT_NEAR(out[delay] / kFullScale, 0.125, 1e-5) << ms;
        // Two of the 1200 samples are not zero, the impulse and one echo, so the echo does not
        // feed back into the line.
        EXPECT_EQ(std::count(out.begin(), out.end(), 0), 1198) << ms;
    }
}

TEST_F(Surround, SecondWayCrossFeedsAndAddsBandsWithTheirOwnDelays) {
    Set(SurroundParam_EnableSurround2, true);
    Set(SurroundParam_Width, -20.0f);
    Set(SurroundParam_Delay, 1.0f);
    constexpr std::array kDelayOfBand{48, 48, 43, 30, 34, 48, 39, 48};

    // With the delay on, the eight bands work side by side on the input, each with its own delay
    // of up to 1 ms. With it off they work in series: each band filters the sum so far, so the
    // total is the product of (1 + filter) over the bands.
    for (const bool delayed : {true, false}) {
        Set(SurroundParam_EnableDelay, delayed);
        const Stereo out = Play({Impulse(0.1, 9600), Samples(9600)});
        for (const double hz : kTestFrequencies) {
            std::complex<double> expected = 1;
            for (int band = 0; band < 8; ++band) {
                const auto filter =
                    ResponseOf(BiquadSetBandPass(100 * std::pow(150, band / 7.0), 2, kRate, true), hz);
                const auto delay = std::polar(1.0, -2 * std::numbers::pi * hz / kRate * kDelayOfBand[band]);
                expected += filter * (delayed ? delay : expected);
            }
            EXPECT_LT(std::abs(Transform(out[0], hz) / 0.1 - expected), 0.02) << hz;
            // The silent channel receives the other one's result inverted and scaled by 0.2, twice
            // the 0.1 that a width of -20 dB stands for.
            EXPECT_LT(std::abs(Transform(out[1], hz) / 0.1 + 0.2 * expected), 0.02) << hz;
        }
    }
}

class Bass : public EffectTest<ComponentId_Bass> {
protected:
    // That what Bass adds is exactly the dry signal as the chain hands it over; unity gains keep that exact.
    void ExpectDryDoubled() {
        // Different tones left and right would reveal swapped or mixed channels, and peaks of at
        // most 0.3 leave room for doubling. The method leaves Bass switched off, so it belongs at
        // the end of a test.
        const Stereo in{Sine(200, 0.3, 600), Sine(1100, 0.25, 600)};
        const Stereo out = Library.Process(in);
        Set(EffectParam_Enable, false);
        Stereo doubled = Library.Process(in);
        for (Samples& channel : doubled) {
            for (int32_t& sample : channel) sample *= 2;
        }
        EXPECT_EQ(out, doubled);
    }
};

// Play's result leaves the dry signal out here, whereas the Library.Process used by
// ExpectDryDoubled keeps it in.
TEST_F(Bass, IsSilentWithoutAStage) { EXPECT_LT(Peak(Play(Programme(600))[0]), 1e-6); }

TEST_F(Bass, MasterAloneAddsTheDryChannelUnchanged) {
    Set(BassParam_EnableMaster, true);
    ExpectDryDoubled();
}

// With VB silenced, what reaches Master is VB's dry rest alone, however BF was mixed in before.
TEST_F(Bass, MasterTakesTheDryRestOfVBEvenAfterBF) {
    for (const int32_t id : {BassParam_EnableBF, BassParam_EnableVB, BassParam_EnableMaster}) Set(id, true);
    Set(BassParam_BFGain, 0.0f);  // no dry rest after BF
    Set(BassParam_VBGain, -200.0f);
    ExpectDryDoubled();
}

TEST_F(Bass, ReportsTheGainOfTheLeftCompressor) {
    EXPECT_THAT(Ask<float>(BassData_CompGain), ElementsAre(kInitialGain));
    QXDSPAPI_Clear(Library.Instance, ComponentId_Bass);
    Play(Both(Samples(16)));
    EXPECT_THAT(Ask<float>(BassData_CompGain), ElementsAre(kResetGain));
}

TEST(VariableDelay, ReachesAFifteenthOfASecondUpTo48kHz) {
    // The length is the rate, taken as at most 48000, divided by 15 and rounded down: 32000 / 15
    // gives 2133. The read limit is the length x 524287, as in 533 x 524287 = 279444971.
    const struct {
        int32_t Rate;
        uint32_t Length, ReadLimit;
    } cases[] = {
        {44100, 2940, 1541403780}, {48000, 3200, 0x63FFF380}, {192000, 3200, 0x63FFF380},
        {32000, 2133, 1118304171}, {8000, 533, 279444971},
    };
    for (const auto& c : cases) {
        VariableDelay delay{};
        delay.SetSampleRate(c.Rate);
        EXPECT_EQ(delay.Length, c.Length) << c.Rate;
        EXPECT_EQ(delay.ReadLimit, c.ReadLimit) << c.Rate;
    }
}

TEST(VariableDelay, ReadsAtHalfSpeedAndJumpsWhenTheReaderWraps) {
    // 0x3FFFF is a hair less than half of 2^19: after two steps the reader stands at 524286, still
    // short of slot 1, so samples 0 to 2 all read slot 0.
    constexpr uint32_t kHalfSpeed = 0x3FFFF;
    VariableDelay delay{};
    delay.SetSampleRate(441);  // a ring of 29
    ASSERT_EQ(delay.Length, 29u);

    Samples ramp(80);
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<int32_t>(i + 1) << 8;
    Samples out = ramp;
    // Two calls on one run show that both positions carry over from block to block.
    delay.Process(out.data(), 40, kHalfSpeed);
    delay.Process(out.data() + 40, 40, kHalfSpeed);

    // Sample i reads slot i x step / 2^19 until the writer laps the reader at sample 56, which then reads
    // what was just written. The reader passes the ring's end (29 x 524287) after sample 58: sample 59 gets
    // slot 0.
    for (uint32_t i = 0; i < 56; ++i) EXPECT_EQ(out[i], ramp[uint64_t{i} * kHalfSpeed >> 19]) << i;
    EXPECT_EQ(out[56], ramp[56]);
    EXPECT_EQ(out[59], ramp[58]);
    EXPECT_EQ(delay.WriteIndex, 80u % 29);
}

TEST_F(Bass, MasterStageSoundsAsItReadsBack) {
    TuneBass(Library);
    Set(EffectParam_Level, 1.0f);
    for (const int32_t id : {BassParam_EnableBF, BassParam_EnableVB, BassParam_EnableComp}) Set(id, false);
    std::vector<BiquadCoeffs> sections;
    // Relies on consecutive ids from the low shelf to the low-pass, which puts the high-pass at
    // index 3.
    for (int32_t id = BassData_LSFilt; id <= BassData_LPFilt; ++id)
        sections.push_back(Ask<BiquadCoeffs>(id).at(0));
    EXPECT_EQ(sections[3], BiquadSetHighPass(45, 0.7f, kRate, true));
    ExpectResponse(sections);
}

// Corners a few hertz above 0 that its 24-bit words cannot make: the stage neither runs away nor loses its
// shelf, on the host and in what the DSP is sent.
TEST_F(Bass, MasterStageSurvivesSubAudioCorners) {
    TuneBass(Library);
    for (const int32_t id : {BassParam_EnableBF, BassParam_EnableVB, BassParam_EnableComp}) Set(id, false);
    Set(BassParam_HSFilt, 30.0f, 1.0f, 12.0f);
    // 1000 Hz lies far above the 30 Hz corner, so this is the full gain of the shelf. It serves as
    // the reference for the same shelf at 1 Hz.
    const double shelved = GainDb(1000);

    Set(BassParam_HPFilt, 1.5f, 0.7071f);
    EXPECT_THAT(Ask<BiquadCoeffs>(BassData_HPFilt), ElementsAre(kIdentityCoeffs));
    Set(BassParam_HSFilt, 1.0f, 1.0f, 12.0f);
    EXPECT_NEAR(GainDb(1000), shelved, 1);
    EXPECT_LT(Peak(SecondHalf(Play(Both(Impulse(0.01, 96000)))[0])), 1e-4);  // a few units of rounding
}

TEST_F(Bass, VBStageFiltersAsItReadsBackAndMakesOddHarmonics) {
    Set(BassParam_EnableVB, true);
    Set(BassParam_VBGain, 0.0f);
    Set(BassParam_VBLPass, 300.0f, 1.0f);
    Set(BassParam_VBBPass, 90.0f, 400.0f, 0.5f);
    const Samples shaped = Play(Both(Sine(100, 0.3, 48000)))[0];
    // A shaper that treats both signs alike makes odd harmonics: 300 Hz appears from a 100 Hz
    // tone, and 200 Hz does not.
    EXPECT_GT(Amplitude(SecondHalf(shaped), 300), 0.02);
    EXPECT_LT(Amplitude(SecondHalf(shaped), 200), 1e-4);

    // The harmonics have to be bypassed here, since the product of the filter responses describes
    // the stage only while it is linear.
    Set(BassParam_BypassHarmonics, true);
    auto sections = Ask<BiquadCoeffs>(BassData_VBLPass, uint8_t{0}, uint8_t{5});
    for (const auto& section : Ask<BiquadCoeffs>(BassData_VBBPass, uint8_t{0}, uint8_t{5}))
        sections.push_back(section);
    EXPECT_EQ(sections.size(), 5u);
    ExpectResponse(sections);
}

TEST_F(Bass, BFStageIsAnOctaveDownAndTheNextStageGetsTheRestDry) {
    Set(BassParam_EnableBF, true);
    Set(BassParam_EnableMaster, true);
    // -12.0412 dB is 0.25. The octave below gets 0.2 x 0.25 = 0.05, and the remaining 0.75 of the
    // tone goes on dry at 240 Hz as 0.15.
    Set(BassParam_BFGain, -12.0412f);
    const Samples out = Play(Both(Sine(240, 0.2, 25600)))[0];
    EXPECT_NEAR(Amplitude(SecondHalf(out), 120), 0.05, 0.002);
    EXPECT_NEAR(Amplitude(SecondHalf(out), 240), 0.15, 0.002);
}

TEST_F(Bass, TapsHearTheInputAndTheOutput) {
    Set(BassParam_EnableBF, true);
    Set(BassParam_BFGain, 0.0f);
    for (const uint8_t tap : {uint8_t{0}, uint8_t{1}}) Ask(BassData_EnableTap, tap, true);
    Play(Both(Sine(1000, 0.2, 6000)));
    // Tap 0 hears the input at 1000 Hz and tap 1 the output an octave lower. After tap 0 is
    // disabled, it must report 0 although audio still runs.
    EXPECT_NEAR(LoudestBand(BassData_Spectrum, 0), 1000, 1);
    EXPECT_NEAR(LoudestBand(BassData_Spectrum, 1), 500, 1);

    Ask(BassData_EnableTap, uint8_t{0}, false);
    Play(Both(Sine(1000, 0.2, 6000)));
    EXPECT_EQ(LoudestBand(BassData_Spectrum, 0), 0);
}

}  // namespace
}  // namespace qxdsp::test
