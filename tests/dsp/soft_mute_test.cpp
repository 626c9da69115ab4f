/*
 * Checks the soft mute twice over: as the host's float state, which derives the gain steps from a
 * time and a floor, and as the DSP's fixed-point ramp, which applies such steps frame by frame.
 * Muting multiplies the gain down to the floor and unmuting multiplies it back to 1; the muted
 * flag changes when the ramp arrives. With a dry signal present, the gain crossfades between wet
 * and dry instead of fading to silence.
 */
#include "dsp/soft_mute.h"

#include <gmock/gmock.h>

#include <cmath>

namespace qxdsp {
namespace {

SoftMuteState HostRamp(float ms, float floor) {
    SoftMuteState state{};
    state.Init();
    state.SetTimeMs(ms, 48000);
    state.SetMinGain(floor, 48000);
    return state;
}

// Runs the ramp, frame by frame, until its flag has the value.
int FramesUntil(SoftMuteFixed& ramp, uint32_t muted, int limit = 10'000'000) {
    int frames = 0;
    // One-frame blocks make the count exact. A ramp that never arrives ends at the limit, so
    // callers that test for stalling compare the result with it.
    for (Q23Word left = 0, right = 0; ramp.SoftMuteIsMuted != muted && frames < limit; ++frames) {
        ramp.Process({{&left, &right}, kChannels, 1}, nullptr);
    }
    return frames;
}

TEST(SoftMuteState, ComputesStepsThatSpanTheFloorInTheTime) {
    SoftMuteState state{};
    state.Init();
    EXPECT_EQ(state.UnmuteStep, 1.0001572f);
    EXPECT_EQ(state.MuteStep, 0.99984276f);
    // 40 ms at 48 kHz is 1920 frames, and 1000^(1/1920) = 1.0036042 climbs from 0.001 to 1 in that
    // many steps.
    EXPECT_FLOAT_EQ(HostRamp(40, 0.001f).UnmuteStep, 1.0036042f);
    EXPECT_EQ(HostRamp(40, 0.0002f).SoftMuteMinGain, 0.0002f);
}

TEST(SoftMuteState, SwitchesAtOnceWhereItCannotRamp) {
    SoftMuteState state = HostRamp(0, 0.5f);
    state.StartRamp(true);
    EXPECT_TRUE(state.IsMuted());
    EXPECT_EQ(state.SoftMuteRamp, 1);
    state.StartRamp(false);
    EXPECT_FALSE(state.IsMuted());
}

TEST(SoftMuteState, CrossfadesFloatsDownToTheFloor) {
    SoftMuteState state = HostRamp(1, 0.25f);
    state.SetType(1, 48000);
    state.StartRamp(true);
    std::vector<float> wet(100, 1.0f);
    const std::vector<float> dry(100, -1.0f);
    // The ramp needs 48 frames, so the last of the 100 is at the floor: 0.25 x 1 + 0.75 x -1 =
    // -0.5.
    state.ProcessFloat(std::array{wet.data()}, std::array{dry.data()}, 100);
    EXPECT_EQ(wet.front(), 1.0f);
    EXPECT_EQ(wet.back(), -0.5f);
    EXPECT_TRUE(state.IsMuted());
}

// A floor that is no gain, or no number, would give infinite steps; any floor above 0 stays as set, and the
// DSP's ramp leaves even the lowest of them.
TEST(SoftMuteState, ReplacesOnlyFloorsThatGiveNoSteps) {
    for (const float floor : {0.0f, -0.5f, NAN}) {
        const SoftMuteState state = HostRamp(50, floor);
        EXPECT_EQ(state.SoftMuteMinGain, 0.001f) << floor;
        EXPECT_TRUE(std::isfinite(state.UnmuteStep)) << floor;
    }
    for (const float floor : {1e-9f, 1e-6f, 1e-4f}) {
        const SoftMuteState state = HostRamp(50, floor);
        EXPECT_EQ(state.SoftMuteMinGain, floor);

        SoftMuteFixed ramp{};
        ramp.Init();
        // A floor of 1e-9 is 0.004 of a Q22 unit and is stored as 0, from which multiplication
        // alone would never climb.
        ramp.SoftMuteMinGain.Store(GainToPackedQ22(state.SoftMuteMinGain));
        ramp.UnmuteStep.Store(GainToPackedQ22(state.UnmuteStep));
        ramp.Gain.Store(ramp.SoftMuteMinGain.Load());
        ramp.SoftMuteIsMuted = 1;
        ramp.StartRamp(false);
        EXPECT_LT(FramesUntil(ramp, 0, 1'000'000), 1'000'000) << floor;
    }
}

TEST(SoftMuteFixed, TakesFortyMillisecondsEachWay) {
    SoftMuteFixed ramp{};
    ramp.Init();
    ramp.StartRamp(true);
    EXPECT_EQ(FramesUntil(ramp, 1), 1914);
    EXPECT_EQ(ramp.Gain.Value(), 0x1062);
    ramp.StartRamp(false);
    EXPECT_EQ(FramesUntil(ramp, 0), 1921);
    EXPECT_EQ(ramp.Gain.Value(), kUnityQ22);
}

TEST(SoftMuteFixed, ClimbsEvenWhenRoundingEatsTheStep) {
    SoftMuteFixed ramp{};
    ramp.Init();
    ramp.StartRamp(true);
    FramesUntil(ramp, 1);
    ramp.StartRamp(false);
    // At the floor the gain is 4194 units, and a step of 1.0001 adds 0.42 of a unit, which
    // rounding can drop. Exact arithmetic would take about 69,000 frames, within the limit.
    ramp.SoftUnmuteRamp.Store(GainToPackedQ22(1.0001f));
    EXPECT_LT(FramesUntil(ramp, 0, 100'000), 100'000);
}

TEST(SoftMuteFixed, LeavesSamplesAloneWhenOpenAndCrossfadesOtherwise) {
    SoftMuteFixed ramp{};
    ramp.Init();
    ramp.SoftMuteType = 1;
    Q23Word left = 0x7FFFFFFF, right = 0x10000000;
    const Q23Word dryLeft = 0, dryRight = -0x10000000;
    const PerChannel<const Q23Word*> dry{&dryLeft, &dryRight};
    ramp.Process({{&left, &right}, kChannels, 1}, &dry);
    // The low byte survives, so an open ramp does not pass the sample through the gain at all.
    EXPECT_EQ(left, 0x7FFFFFFF);

    // 0x100000 is 0.25 in Q22, so the right channel gets 0.25 x 0x10000000 - 0.75 x 0x10000000 =
    // -0x08000000.
    ramp.Gain.Store(0x100000);
    ramp.Process({{&left, &right}, kChannels, 1}, &dry);
    EXPECT_EQ(left, 0x20000000);
    EXPECT_EQ(right, -0x08000000);
}

}  // namespace
}  // namespace qxdsp
