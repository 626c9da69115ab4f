// Simulation mode through the exports: queue, worker, packed buffers, module, and back.
#include <gmock/gmock.h>

#include <future>
#include <set>

#include "dsp/test_signals.h"
#include "module/dsp_places.h"
#include "params/param_id.h"
#include "support/tunings.h"

namespace qxdsp::test {
namespace {

using testing::ElementsAre;
using testing::FloatNear;

// Builds on the full load and then overrides single settings, so the full load has to come first.
// The typed literals matter as well, because Host::Pack copies a field at the size of its type:
// int16_t{0} becomes two bytes, where a plain 0 would become four.
void OtherWays(Host& host) {
    ApplyFullLoad(host);
    Tune(host, ComponentId_Voice, VoiceParam_IsStereo, false);
    Tune(host, ComponentId_Surround, SurroundParam_EnableSurround2, false);
    Tune(host, ComponentId_AutoLevel, AutoLevelParam_LCValue, -1.0f);
    Tune(host, ComponentId_AutoLevel, AutoLevelParam_Band1, false, false, Compressor(0));
    Tune(host, ComponentId_SCal, SCalParam_RMSChannel, int16_t{0});
    Tune(host, ComponentId_SCal, SCalParam_RMS2Channel, int16_t{1});
    TuneFir(host, 0, WavyCurve(9), 64);
    TuneFir(host, 1, WavyCurve(-4), 131);
}

void CurveFits(Host& host) {
    ApplyFullLoad(host);
    Tune(host, ComponentId_Surround, SurroundParam_EnableDelay, false);
    Tune(host, ComponentId_AutoLevel, AutoLevelParam_Band0, true, true, Compressor(-20));
    Tune(host, ComponentId_AutoLevel, AutoLevelParam_Band3, true, true, Compressor(-30));
    Tune(host, ComponentId_SCal, SCalParam_FullMono, true);
    for (const int32_t channel : {0, 1}) TuneCurveFit(host, channel, 24);
}

// The left channel gets a sine and the right one pink noise, so the samples depend on the random
// sequence, which Play restarts for each run.
void TestSignals(Host& host) {
    ApplyFullLoad(host);
    Tune(host, ComponentId_SCal, SCalParam_TestToneLevel, 0.3f);
    Tune(host, ComponentId_SCal, SCalParam_SineFrequencyL, 440.0f);
    Tune(host, ComponentId_SCal, SCalParam_SineL, true);
    Tune(host, ComponentId_SCal, SCalParam_PinkNoiseR, true);
    Tune(host, ComponentId_SCal, SCalParam_Analyze, int16_t{-1}, uint8_t{0});
}

// The host path has no PowerOff state, so there the same values go into the normal set.
template <int32_t Set>
void LockedEffects(Host& host) {
    ApplyFullLoad(host);
    // The lock is set on the slots of all six effects, because the variant for the DSP disables
    // the instance below and must still give the samples of an enabled one.
    for (int32_t slot = 0; slot <= ComponentId_SCal; ++slot) Tune(host, slot, EffectParam_Lock, true);
    Tune(host, ComponentId_SCal, SCalParam_EnableLimiters, false);
    TuneSCalDynamics(host, Set);
    // Set is added to the parameter id: 0 addresses the normal parameter, 1 the one right after
    // it. This relies on the ids of the two sets being neighbours.
    Tune(host, ComponentId_SCal, SCalParam_RMSChannel + Set, int16_t{1});
    Tune(host, ComponentId_SCal, SCalParam_RMS2Channel + Set, int16_t{0});
    // True for LockedEffects<0>, which the host path runs, and false for LockedEffects<1>, which
    // puts the DSP into its PowerOff state.
    Tune(host, kApi, ApiParamId_IsEnabled, Set == 0);
}

using Tuning = void (*)(Host&);

// For the host path and for the DSP.
constexpr std::pair<Tuning, Tuning> kTunings[] = {
    {ApplyFullLoad, ApplyFullLoad},
    {OtherWays, OtherWays},
    {CurveFits, CurveFits},
    {TestSignals, TestSignals},
    {LockedEffects<0>, LockedEffects<1>},
};

Stereo Play(const HostOptions& options, Tuning tuning) {
    Host host(options);
    tuning(host);
    // Settings reach the simulated DSP through a queue and a worker. Without this wait some of
    // them could arrive in the middle of the signal, and the samples would differ from run to run.
    if (options.Flags & InitFlag_Simulate) host.AwaitDsp();
    // Both paths must draw the same random numbers for the comparison to hold, so the sequence
    // starts afresh right before the signal.
    RestartParkMillerRandom();
    // 9000 frames in blocks of 700 make twelve full blocks and a last one of 600, so a change of
    // block length is covered too.
    return host.Process(Programme(9000), 700);
}

// At an output level of 1 and below full scale, even their last scaling steps agree.
TEST(Simulation, GivesTheSamplesOfTheHostPath) {
    for (size_t i = 0; i < std::size(kTunings); ++i) {
        const Stereo expected = Play({}, kTunings[i].first);
        // Two silent outputs would also be equal, so the expected signal must first prove to be
        // audible.
        EXPECT_GT(Peak(expected[1]), 0.01) << "tuning " << i;
        EXPECT_EQ(Play(HostOptions::Simulation(), kTunings[i].second), expected) << "tuning " << i;
    }
}

// Collects the ids of the effects' places and strikes out those for which some tuning yields
// words. A newly forwarded parameter therefore fails here until one of the tunings sets it, which
// keeps the sample comparison above complete.
TEST(Simulation, ThoseTuningsUseEveryForwardedParameterOfEveryEffect) {
    constexpr uint32_t kFirstEffectPlace = 2360;
    std::set<uint32_t> unused;
    for (const auto& [id, place] : kDspPlaces) {
        if (place >= kFirstEffectPlace) unused.insert(id);
    }
    for (const auto& tuning : kTunings) {
        // A preset manager has the hardware flag without the simulation flag, and its parameter
        // list can be asked for without playing anything. It takes the DSP's variant of the
        // tuning, since that is the one whose parameters are forwarded.
        Host manager(HostOptions::PresetManager());
        tuning.second(manager);
        for (const auto& entry :
             manager.Ask<ParameterListEntry>(kApi, ApiDataId_ParameterList, kParamCount)) {
            if (entry.WordCount > 0) unused.erase(entry.ParamId);
        }
    }
    // The set iterates in ascending order, so these ids must be listed in that order.
    EXPECT_THAT(unused, ElementsAre(ParamId_BassBypassHarmonics, ParamId_ToneSmoothGain))
        << "no setting sends these two";
}

// The expected signals come from the host path one after the other, in blocks of 700. The
// simulated instances then run at the same time in blocks of 16, which gives 563 calls each and
// many chances to interleave.
TEST(Simulation, TwoInstancesOnTwoThreadsDoNotTouchEachOther) {
    const Stereo firstAlone = Play({}, ApplyFullLoad), secondAlone = Play({}, CurveFits);
    Host first(HostOptions::Simulation());
    ApplyFullLoad(first);
    first.AwaitDsp();
    Host second(HostOptions::Simulation());
    CurveFits(second);
    second.AwaitDsp();

    auto other = std::async(std::launch::async, [&] { return second.Process(Programme(9000), 16); });
    EXPECT_EQ(first.Process(Programme(9000), 16), firstAlone);
    EXPECT_EQ(other.get(), secondAlone);
}

TEST(Simulation, MetersAndCountersReadBack) {
    Host host(HostOptions::Simulation());
    EXPECT_THAT(host.Errors, ElementsAre());
    EXPECT_THAT(host.Ask(kApi, ApiDataId_ModuleVersion), ElementsAre(1, 1, 22, 1));
    EXPECT_THAT(host.Ask(kApi, ApiDataId_ProcessedFirstBuffer), ElementsAre(0));
    // Two reads of one 4-byte word each.
    EXPECT_THAT(host.Ask<uint32_t>(kApi, ApiDataId_BytesRead), ElementsAre(8));
    Tune(host, kApi, ApiParamId_OutputLevel, 0.5f);
    host.Ask(kApi, ApiDataId_CaptureLevelMeters, true);
    // Starts the counter at a high value, so that the later check shows both that the value was
    // taken over and that sending adds to it.
    host.Ask(kApi, ApiDataId_SetParamBytesSent, 0x40000000);
    EXPECT_THAT(host.Ask<uint32_t>(kApi, ApiDataId_BytesQueued), ElementsAre(12));
    host.AwaitDsp();

    host.Process({Sine(1000, 0.8, 300), Sine(1000, 0.2, 300)});
    // The input meters show the signal before the output level of 0.5 and the output meters after
    // it: 0.8 becomes 0.4 and 0.2 becomes 0.1.
    EXPECT_THAT(host.Ask<float>(kApi, ApiDataId_InputLevelMeters),
                ElementsAre(FloatNear(0.8f, 1e-3f), FloatNear(0.2f, 1e-3f)));
    EXPECT_THAT(host.Ask<float>(kApi, ApiDataId_OutputLevelMeters),
                ElementsAre(FloatNear(0.4f, 1e-3f), FloatNear(0.1f, 1e-3f)));
    EXPECT_THAT(host.Ask<uint32_t>(kApi, ApiDataId_DSPFrameCount), ElementsAre(300));
    EXPECT_THAT(host.Ask<uint32_t>(kApi, ApiDataId_DSPCycleCount), ElementsAre(testing::Gt(0u)));
    EXPECT_THAT(host.Ask(kApi, ApiDataId_ProcessedFirstBuffer), ElementsAre(1));
    EXPECT_GT(host.Ask<uint32_t>(kApi, ApiDataId_ParamBytesSent).at(0), 0x40000000u);
    QXDSPAPI_OnIdle(host.Instance);
    EXPECT_GT(host.Ask<double>(kApi, ApiDataId_SendRate).at(0), 0);
}

TEST(Simulation, AMuteGoesToTheFloorAndAnUnmuteBringsTheSoundBack) {
    // Pairs of the requested floor and the gain that results. Zero, a negative number and NaN all
    // end at 0.001, which is -60 dB.
    for (const auto& [floor, muted] : {std::pair{0.1f, 0.1}, {0.0f, 0.001}, {-1.0f, 0.001}, {NAN, 0.001}}) {
        Host host(HostOptions::Simulation());
        Tune(host, kApi, ApiParamId_SoftMuteTimeMs, 10.0f);
        Tune(host, kApi, ApiParamId_SoftMuteMinGain, floor);
        // The unmute must follow the mute on the same host, because its ramp starts from the floor
        // that the mute reached.
        for (const bool mute : {true, false}) {
            host.Ask(kApi, ApiDataId_Mute, mute);
            host.AwaitDsp();
            const Samples out = host.Process(Both(Samples(1000, ToSample(0.5))))[0];
            // 10 ms are 480 frames at 48 kHz, so frame 240 is halfway. The ramp is even in
            // decibels: a floor of 0.1 is -20 dB, and both directions pass -10 dB there.
            EXPECT_NEAR(Db(out[240] / kFullScale / 0.5), Db(muted) / 2, 1) << floor;
            EXPECT_NEAR(out.back() / kFullScale / 0.5, mute ? muted : 1, 1e-4) << floor;
            EXPECT_THAT(host.Ask(kApi, ApiDataId_SoftMuteIsMuted), ElementsAre(mute)) << floor;
        }
    }
}

TEST(Simulation, ACrossfadeMuteGoesToTheUnprocessedSignal) {
    Host host(HostOptions::Simulation());
    // Silences the processed signal, so that whatever is heard comes from the unprocessed one.
    Tune(host, kApi, ApiParamId_OutputLevel, 0.0f);
    Tune(host, kApi, ApiParamId_SoftMuteType, uint32_t{SoftMuteType_Crossfade});
    Tune(host, kApi, ApiParamId_SoftMuteMinGain, 0.25f);
    host.Ask(kApi, ApiDataId_Mute, true);
    host.AwaitDsp();
    // The processed signal keeps its gain of 0.25 and the unprocessed one fills the other 0.75: 0
    // * 0.25 + 0.5 * 0.75 = 0.375.
    EXPECT_NEAR(host.Process(Both(Samples(3000, ToSample(0.5))))[1].back() / kFullScale, 0.375, 1e-4);
}

}  // namespace
}  // namespace qxdsp::test
