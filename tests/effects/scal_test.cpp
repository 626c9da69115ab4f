/*
 * Tests the SCal effect by its sound, mostly through a host with nothing else at work. Settings go
 * in, test signals are played, and levels are compared with the curves, thresholds or coefficients
 * that were set or read back. Refused calls are checked by provoking a rebuild afterwards, which
 * would bring out anything wrongly stored. The last tests drive the effect's state directly,
 * without a host, where the status word and the inner accumulators can be seen.
 */
#include "effects/scal/scal.h"
#include "dsp/design/biquad_design.h"
#include "effects/listening.h"

namespace qxdsp::test {
namespace {

using testing::Each;
using testing::ElementsAre;
using testing::FloatNear;

// Fixture for the tests on the host. SetDynamics turns on the switch common to all dynamics stages
// as well as the stage's own, and sets the input gain to 0 dB so that thresholds apply to the
// signal as played. It can be called for several stages in turn.
class SCal : public EffectTest<ComponentId_SCal> {
protected:
    void SetDynamics(int32_t enableId, int32_t targetId, const CompressorSettings& settings) {
        Set(SCalParam_EnableLimiters, true);
        Set(SCalParam_LimiterInputGain, 0.0f);
        Set(enableId, true);
        TuneCompressor(Library, ComponentId_SCal, targetId, settings);
    }
};

TEST_F(SCal, StartsAsADelayOfOneSample) {
    const Samples out = Play(Both({0x10000000, -0x20000000, 0}))[0];
    // The first output sample is what the FIR held before the block, and the block's last input
    // stays inside until the next one. Later tests allow for this one sample.
    EXPECT_THAT(out, ElementsAre(0, 0x10000000, -0x20000000));
}

TEST_F(SCal, EachChannelSoundsAsItsFiltersReadBack) {
    TuneSCal(Library);
    // TuneSCal leaves its own level and dynamics behind. Both are undone here, since the
    // comparison needs unity gain and a linear effect.
    Set(EffectParam_Level, 1.0f);
    Set(SCalParam_EnableLimiters, false);
    for (const uint8_t channel : {uint8_t{0}, uint8_t{1}}) {
        Set(SCalParam_CurveFitL + channel, uint16_t{3}, 5000.0f, 1.0f, 4.0f);
        Set(SCalParam_EnableCurveFitL + channel, true);

        auto sections = Ask<BiquadCoeffs>(SCalData_HPass, channel, uint8_t{2});
        // The peak just set with type 3 is modelled from the same three numbers and not read back.
        sections.push_back(BiquadSetPeak(5000, 1, 4, kRate, true));
        for (const int32_t id : {SCalData_LowCut, SCalData_MidCut, SCalData_EdgeCut, SCalData_SibCut}) {
            sections.push_back(Ask<BiquadCoeffs>(id, channel).at(0));
        }
        for (uint32_t band = 0; band < 10; ++band) {
            // An EQ band is asked for without a channel, so the same ten bells are expected on
            // both. Fields 1 to 3 of the reply go to the peak design; field 0 is not needed.
            const auto bell = Ask<float>(SCalData_EQBand, band);
            sections.push_back(BiquadSetPeak(bell.at(1), bell.at(2), bell.at(3), kRate, true));
        }
        ExpectResponse(sections, 0, channel);
    }
}

TEST_F(SCal, AChannelCanSkipTheFilterSectionAndBothCanBeFolded) {
    Set(SCalParam_HPassL, true, 4000.0f);
    Set(SCalParam_HPassR, true, 4000.0f);
    Set(SCalParam_ChannelBypassL, true);
    EXPECT_NEAR(GainDb(100, 0), 0, 0.01);
    EXPECT_LT(GainDb(100, 1), -80);
    Set(SCalParam_FullMono, true);
    // The right channel has next to nothing left at 100 Hz and the left one passes it whole, so
    // their average is half, or -6.02 dB. The fold therefore comes after the filters.
    EXPECT_NEAR(GainDb(100, 1), Db(0.5), 0.01);
}

TEST_F(SCal, TheFirFollowsItsCurveForEveryTapCountFrom512) {
    const std::vector<float> curve = WavyCurve(6);
    for (const int taps : {512, 2048, 4096}) {
        TuneFir(Library, 1, curve, static_cast<uint16_t>(taps));
        for (const double hz : {600, 1500, 3000, 6000, 10000}) {
            // Turns a frequency into its point on the curve, 80 per decade from 10 Hz: 600 Hz is
            // 142.3, so point 142.
            EXPECT_NEAR(GainDb(hz, 1), curve[std::lround(80 * std::log10(hz / 10))], 0.6)
                << taps << " taps, " << hz << " Hz";
        }
    }
}

TEST_F(SCal, AShortCurveIsCompletedWithZeroAndABadOneChangesNothing) {
    TuneFir(Library, 0, std::vector<float>(265, 6), 512);
    // Point 199 lies near 3070 Hz. Above it the shorter curve counts as 0 dB, and the 6 dB of the
    // curve before it must not shine through at 10000 Hz.
    TuneFir(Library, 0, std::vector<float>(200, -6), 512);
    const auto refused = [&](const std::vector<float>& curve, uint16_t taps) {
        return Library.Set(ComponentId_SCal, SCalParam_BaseCurveL, static_cast<uint16_t>(curve.size()), curve,
                           taps) == 0;
    };
    EXPECT_TRUE(refused(std::vector<float>(513), 512));
    EXPECT_TRUE(refused({0, NAN}, 512));
    EXPECT_TRUE(refused({INFINITY}, 512));
    // Setting the switch rebuilds the FIR from the stored curve, so a refused curve that had been
    // stored after all would be heard now.
    Set(SCalParam_EnableCurveL, false);
    EXPECT_NEAR(GainDb(1000), -6, 0.2);
    EXPECT_NEAR(GainDb(10000), 0, 0.2);

    // With too many taps there is no design, but the curve is kept for the next.
    EXPECT_TRUE(refused(std::vector<float>(265, 3), 5000));
    EXPECT_NEAR(GainDb(1000), -6, 0.2);
    Set(SCalParam_EnableCurveL, false);
    EXPECT_NEAR(GainDb(1000), 3, 0.2);
}

// Beyond single precision the designed taps could only be dropped, and the channel would fall silent.
TEST(SCalBaseCurve, OneWhoseDesignOverflowsIsRefusedAndReachesNeitherTheHostNorTheDsp) {
    const auto baseCurve = [](Host& host, int32_t channel, float db) {
        // An accepted curve returns its size in bytes: 2 for the count, 265 * 4 for the points and
        // 2 for the taps, 1064 in all.
        return host.Set(ComponentId_SCal, SCalParam_BaseCurveL + channel, uint16_t{265},
                        std::vector<float>(265, db), uint16_t{512});
    };
    const auto play = [](Host& host, const HostOptions& options) {
        // A rebuild designs both channels from the curves they keep.
        Tune(host, ComponentId_SCal, SCalParam_EnableCurveL, false);
        if (options.Flags & InitFlag_Simulate) host.AwaitDsp();
        return host.Process(Programme(4800));
    };

    // The current design, the legacy one of presets without a version, and what a DSP is sent.
    for (const HostOptions& options :
         {HostOptions{}, HostOptions{.CommandLine = ""}, HostOptions::Simulation()}) {
        const std::unique_ptr<Host> reference = SCalWithFirs(options), host = SCalWithFirs(options);
        // Read after the setup, as the FIRs have already queued their own data.
        const auto queued = host->Ask<uint32_t>(kApi, ApiDataId_BytesQueued);
        // The mildest of these is 1000 dB, a factor of 1e50, where single precision ends near
        // 3.4e38.
        for (const float db : {1000.0f, 6000.0f, 1e30f}) {
            for (const int32_t channel : {0, 1}) {
                EXPECT_EQ(baseCurve(*host, channel, db), 0u)
                    << options.CommandLine << ", " << db << " dB, " << channel;
            }
        }
        EXPECT_EQ(host->Ask<uint32_t>(kApi, ApiDataId_BytesQueued), queued) << options.CommandLine;
        EXPECT_EQ(play(*host, options), play(*reference, options)) << options.CommandLine;

        // A design that single precision holds is taken, however loud or quiet.
        for (const float db : {700.0f, -1000.0f}) EXPECT_EQ(baseCurve(*host, 0, db), 1064u) << db << " dB";
    }
}

TEST_F(SCal, TheLimiterHoldsItsThreshold) {
    SetDynamics(SCalParam_EnableLimiter, SCalParam_LimiterTarget, {-12, 500, 0.02f, 50, -40, 0});
    Set(SCalParam_LimiterDelay, 5.0f);
    const Stereo out = Play(Programme(12000));
    // Checked from both sides: a peak well below -12 dB would mean that the limiter takes away too
    // much.
    for (const Samples& channel : out) EXPECT_NEAR(Db(Peak(channel)), -12, 0.1);
}

TEST_F(SCal, RmsCompressorsHoldTheLevelOfTheChannelsTheyAreGiven) {
    SetDynamics(SCalParam_EnableRMS, SCalParam_RMSTarget, {-6, 20, 20, 100, -40, 0});
    SetDynamics(SCalParam_EnableRMS2, SCalParam_RMS2Target, {-12, 20, 20, 100, -40, 0});
    Set(SCalParam_RMS2Channel, int16_t{1});
    const Stereo out = Play(Both(Sine(1000, 0.99, 96000)));
    // For a sine, peak over root 2 is the RMS level. Only the second half counts, after the gains
    // have settled.
    EXPECT_NEAR(Db(Peak(SecondHalf(out[0])) / std::sqrt(2)), -6, 0.2);
    EXPECT_NEAR(Db(Peak(SecondHalf(out[1])) / std::sqrt(2)), -12, 0.2);
    // The input has an RMS of 0.99 / 1.414 = 0.700 and the target of -6 dB is 0.501, which makes
    // the gain 0.716.
    EXPECT_THAT(Ask<float>(SCalData_RMSGain, uint8_t{0}), Each(FloatNear(0.716f, 0.01f)));
    // The second stage works on channel 1 alone and takes it from -6 to -12 dB, a gain of 0.501.
    // The 0.5 read for channel 0 is not applied, as that channel stays at -6 dB.
    EXPECT_THAT(Ask<float>(SCalData_RMS2Gain, uint8_t{0}),
                ElementsAre(FloatNear(0.5f, 1e-6f), FloatNear(0.501f, 0.02f)));
}

TEST_F(SCal, TheClipperCutsAtItsLimit) {
    Set(SCalParam_EnableLimiters, true);
    // Lifts the sine from 0.4 to 0.8; without it the signal would stay below the limit of 0.5 and
    // nothing would be cut.
    Set(SCalParam_LimiterInputGain, 6.0f);
    Set(SCalParam_EnableClipper, true);
    Set(SCalParam_ClipperLimit, -6.0206f);
    const Samples out = Play(Both(Sine(1000, 0.4, 480)))[0];
    EXPECT_NEAR(*std::max_element(out.begin(), out.end()) / kFullScale, 0.5, 1e-5);
    EXPECT_NEAR(*std::min_element(out.begin(), out.end()) / kFullScale, -0.5, 1e-5);
}

TEST_F(SCal, TestSignalsReplaceTheInputUntilTheyHaveFadedOut) {
    const Stereo input = Both(Sine(100, 0.1, 9600));
    Set(SCalParam_TestToneLevel, 0.5f);
    // Set through the right channel's id, yet heard on the left: both share one frequency, and its
    // fraction is dropped, 2000.9 to 2000 Hz.
    Set(SCalParam_SineFrequencyR, 2000.9f);
    Set(SCalParam_SineL, true);
    Stereo out = Play(input);
    EXPECT_NEAR(Amplitude(SecondHalf(out[0]), 2000), 0.25, 0.001);
    // A tone on one channel silences the input of the other as well.
    EXPECT_THAT(out[1], Each(0));

    Set(SCalParam_SineR, true);
    out = Play(input);
    // The first sample is left out because it still belongs to the previous block, in which the
    // channels differed.
    EXPECT_THAT(Samples(out[0].begin() + 1, out[0].end()),
                testing::ElementsAreArray(out[1].begin() + 1, out[1].end()));

    // Switching off a noise that was never on ends the sines of both channels. The fade is over by
    // the second half.
    Set(SCalParam_WhiteNoiseL, false);
    out = Play(input);
    EXPECT_NEAR(Amplitude(SecondHalf(out[1]), 100), 0.1, 0.001);
    EXPECT_LT(Amplitude(SecondHalf(out[0]), 2000), 1e-5);
}

TEST_F(SCal, AnalysisPlaysOneChannelOnly) {
    const Stereo input = Both(Sine(100, 0.1, 960));
    Set(SCalParam_Analyze, int16_t{1}, uint8_t{AnalysisTone_WhiteNoise});
    // There is no channel 2. The call is refused and the analysis goes on, as the noise below
    // shows.
    EXPECT_EQ(Library.Set(ComponentId_SCal, SCalParam_Analyze, int16_t{2}, uint8_t{AnalysisTone_Silence}),
              0u);
    const Stereo out = Play(input);
    EXPECT_THAT(out[0], Each(0));
    EXPECT_GT(Peak(out[1]), 0.9);

    // Channel -1 ends the analysis and lets the input through again.
    Set(SCalParam_Analyze, int16_t{-1}, uint8_t{0});
    EXPECT_NEAR(GainDb(100), 0, 0.01);
    Set(SCalParam_InputMute, true);
    EXPECT_EQ(Peak(SecondHalf(Play(input)[0])), 0);
}

// The record by itself, as the DSP module runs it.
class SCalRecord : public testing::Test {
protected:
    // Enable is set after the defaults, so that they cannot overwrite it.
    SCalRecord() {
        SCal_SetDefaults(State->Head);
        State->Head.Enable = 1;
    }

    // The signal is passed by value, processed in place through pointers into that copy, and
    // returned. Status goes in and comes back, so it carries over from block to block as it would
    // between calls of the module.
    Stereo Process(Stereo signal, uint32_t channels = kChannels) {
        const auto frames = static_cast<uint32_t>(signal[0].size());
        std::array<int32_t*, kChannels> planes{signal[0].data(), signal[1].data()};
        ChannelBuffers buffers{planes.data(), channels, frames, Status, 0};
        const IoFormat format{channels, 0x3, frames, 48000, {0, 1}, {1, 2}};
        SCal_Process(State->Head, buffers, format, format, false);
        Status = buffers.Status;
        return signal;
    }

    std::unique_ptr<SCalState> State = std::make_unique<SCalState>();
    // Starts with bits set so that a block which clears it can be told from one that leaves it
    // alone.
    uint32_t Status = 7;
};

TEST_F(SCalRecord, AToneOfNoKnownKindSilencesTheBlockAndPlaysNothing) {
    const Stereo input = Both(Samples(64, 0x10000000));
    const int32_t rampGain = State->ToneRamp.Gain.Low;

    // Beyond the format's channels a tone is not heard.
    State->PlayTone[1] = 8;
    // With one channel in the format, the unknown tone on channel 1 is ignored: the input passes,
    // one sample late, and the status keeps its 7.
    EXPECT_EQ(Process(input, 1)[0][1], 0x10000000);
    EXPECT_EQ(Status, 7u);

    // The block after it is silent but for the last input sample, which the FIR still delays.
    State->PlayTone[0] = 8;
    Samples ringing(64, 0);
    ringing[0] = 0x10000000;
    const Stereo out = Process(input);
    EXPECT_EQ(out[0], ringing);
    EXPECT_THAT(out[1], Each(0));
    EXPECT_EQ(Status, 0u);
    // The unknown kind is neither reset nor faded out: its number and the ramp's gain stay as they
    // were.
    EXPECT_EQ(State->PlayTone[0], 8u);
    EXPECT_EQ(State->ToneRamp.Gain.Low, rampGain);
}

TEST_F(SCalRecord, DefaultsForgetWhatTheDetectorsHeard) {
    for (auto* on : {&State->EnableLimiters[0], &State->EnableRMSLimiter[0], &State->EnableRMS2Limiter[0]})
        *on = 1;
    State->LimiterInputGain[0] = kDefaultGainWord;
    Process(Both(Samples(64, 0x40000000)));
    // Makes sure that the detectors did gather something, since clearing accumulators that are
    // already zero would prove nothing.
    ASSERT_NE(State->RmsAcc[0][0].Low, 0);
    ASSERT_NE(State->Rms2Acc[0][1].Low, 0);

    SCal_SetDefaults(State->Head);
    for (const auto& set : {State->RmsAcc, State->Rms2Acc}) EXPECT_THAT(set, Each(Each(PackedPair{})));
}

}  // namespace
}  // namespace qxdsp::test
