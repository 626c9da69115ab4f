/*
 * Runs short blocks through a Host and compares them with results worked out by hand. Gain divides
 * one output sample by the sample sent in, so that a whole chain of settings and slots shows as a
 * single factor. CreateGain puts a known factor into a slot, which tells from the product how that
 * slot was applied. Where exact bits matter, whole blocks are compared instead.
 */
#include "api/audio_graph.h"

#include <gmock/gmock.h>

#include "support/tunings.h"

namespace qxdsp::test {
namespace {

using testing::ElementsAre;

constexpr int32_t kSample = 0x04000000;

double Gain(Host& host) { return host.Process(Both({kSample}))[1][0] / double{kSample}; }

// With nothing else set, AutoLevel is a plain gain.
void CreateGain(Host& host, int32_t slot, float gain) {
    host.Create(ComponentType_AutoLevel, slot);
    Tune(host, slot, EffectParam_Level, gain);
    Tune(host, slot, EffectParam_Enable, true);
}

TEST(AudioGraph, AppliesTheGainsOfTheStateItIsIn) {
    Host host;
    EXPECT_EQ(Gain(host), 0.5);
    QXDSPAPI_SetInputGain(host.Instance, 2);
    Tune(host, kApi, ApiParamId_OutputGain, 1.5f);
    Tune(host, kApi, ApiParamId_OutputLevel, 0.1f);
    // 2 * 1.5 is 3, so the output level set alongside has no part in this state.
    EXPECT_EQ(Gain(host), 3);

    Tune(host, kApi, ApiParamId_IsEnabled, false);
    EXPECT_NEAR(Db(Gain(host)), -4.8, 1e-4);
    Tune(host, kApi, ApiParamId_NoBulkCut, uint8_t{5});
    // The gain is now 1, but the low three bits are cleared, which rounds down: -1 becomes -8.
    EXPECT_THAT(host.Process(Both({0x1234567F, -1}))[0], ElementsAre(0x12345678, -8));
}

TEST(AudioGraph, SaturatesWhenItTakesTheHeadroomOut) {
    Host host;
    QXDSPAPI_SetInputGain(host.Instance, 8);
    // Times 8, 0x0FFFFF00 is 0x7FFFF800 and fits, while 0x10000000 would be 0x80000000, one above
    // INT32_MAX. -0x10000000 lands exactly on INT32_MIN, and the sample below it is clipped there.
    EXPECT_THAT(host.Process(Both({0x10000000, 0x0FFFFF00, -0x10000000, -0x10000100}))[0],
                ElementsAre(INT32_MAX, 0x7FFFF800, INT32_MIN, INT32_MIN));
}

TEST(AudioGraph, LeavesBlocksAloneInBypassAndForHardware) {
    Host bypassed, hardware({.Flags = InitFlag_Hardware});
    Tune(bypassed, kApi, ApiParamId_BypassAll, true);
    const Stereo block = Both({1, -3, INT32_MAX});
    EXPECT_EQ(bypassed.Process(block), block);
    EXPECT_EQ(hardware.Process(block), block);
}

TEST(AudioGraph, SlotsAddToTheSignalThenProcessItThenDoNothing) {
    Host host;
    EnableAtUnity(host);
    CreateGain(host, 6, 0);
    CreateGain(host, 5, 0.5f);
    CreateGain(host, 3, 1);
    CreateGain(host, 0, 0.5f);
    // Slots 0 and 3 add their output to the signal and slot 5 replaces it. Slot 6 must do nothing,
    // as its gain of 0 would silence the block.
    EXPECT_EQ(Gain(host), (1 + 0.5) * (1 + 1) * 0.5);
    Tune(host, 3, EffectParam_Enable, false);
    host.Dispose(5);
    EXPECT_EQ(Gain(host), 1.5);
}

TEST(AudioGraph, TakesTheFirstTwoOfMoreChannelsAndNothingOfAnEmptyBlock) {
    Host stereo, surround;
    ApplyFullLoad(stereo);
    ApplyFullLoad(surround);
    surround.Format.ChannelCount = 6;
    // An empty block must return before it touches the null planes or any state, or the comparison
    // below would differ.
    for (const int32_t frames : {0, -1}) surround.Process(nullptr, nullptr, frames);
    EXPECT_EQ(surround.Process(Programme(1000)), stereo.Process(Programme(1000)));
}

TEST(AudioGraph, ABlockPassesUntouchedAndNoHookRunsWhileASlotChanges) {
    Host host;
    CreateGain(host, 40, 0);
    host.Instance->ComponentAt(40)->Hook = [](EffectComponent&, void* calls, void*, uint32_t step) {
        *static_cast<uint32_t*>(calls) += step;
    };
    uint32_t calls = 0;
    AudioGraph_CallComponentHooks(*host.Instance, &calls, nullptr, 3);

    const RaisedFlag hooks(host.Instance->HookStop), blocks(host.Instance->ProcessStop);
    AudioGraph_CallComponentHooks(*host.Instance, &calls, nullptr, 3);
    EXPECT_EQ(calls, 3u);
    // A gain of 1 means that the block was skipped, since a new host would give 0.5.
    EXPECT_EQ(Gain(host), 1);
}

}  // namespace
}  // namespace qxdsp::test
