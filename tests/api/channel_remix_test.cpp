/*
 * Tests the remix by its weights rather than by sound. Remix sends an identity matrix through
 * RemixByChannelMask, which works in place, so every plane that comes back is a row of weights to
 * compare with a case. Where no remix is due, the identity must come back unchanged.
 */
#include "api/channel_remix.h"

#include <gtest/gtest.h>

#include <array>

#include "api/io_format.h"

namespace qxdsp {
namespace {

// Bits 0 to 5 stand for FL, FR, FC, LFE, BL and BR, bits 9 and 10 for SL and SR.
constexpr uint32_t kAllSpeakers = 0x63F;
// The weights are compared exactly, so 0.7071 would not do here.
constexpr float k3Db = 0.7083f;

using Plane = std::array<float, kSpeakerSlots>;
using Planes = std::array<Plane, kSpeakerSlots>;

// Speaker s sounds in frame s alone, so a remixed plane lists the weight that it gave to each speaker, in the
// order FL, FR, FC, LFE, BL, BR, SL, SR.
Planes OneSpeakerPerFrame() {
    Planes planes{};
    for (int slot = 0; slot < kSpeakerSlots; ++slot) planes[slot][slot] = 1;
    return planes;
}

Planes Remix(uint32_t inputMask, uint32_t outputMask, uint32_t frames = kSpeakerSlots) {
    Planes planes = OneSpeakerPerFrame();
    std::array<int32_t*, kSpeakerSlots> table;
    // The table is typed as integers, but the remix reads the samples behind it as floats.
    for (int slot = 0; slot < kSpeakerSlots; ++slot)
        table[slot] = reinterpret_cast<int32_t*>(planes[slot].data());

    ChannelBuffers block{};
    block.Planes = table.data();
    IoFormat input{}, output{};
    input.ChannelMask = inputMask;
    output.ChannelMask = outputMask;
    // The frame count comes from the output format; that of the input stays 0.
    output.FrameCount = frames;
    RemixByChannelMask(block, input, output);
    return planes;
}

TEST(ChannelRemix, FoldsMissingSpeakersIntoTheirNeighbours) {
    const struct {
        uint32_t Input, Output;
        SpeakerSlot Speaker;
        Plane Weights;
    } cases[] = {
        {kStereoMask, 0, kFrontLeft, {1, 1, 0, 0, 0, 0, 0, 0}},
        {0x3F, kStereoMask, kFrontLeft, {1, 0, 0.5, 0.5, k3Db, 0, k3Db, 0}},
        {0x3F, kStereoMask, kFrontRight, {0, 1, 0.5, 0.5, 0, k3Db, 0, k3Db}},
        {kStereoMask, 0x4, kFrontCentre, {1, 1, 1, 1, 1, 1, 1, 1}},
        {kAllSpeakers, 0xC, kFrontCentre, {0.5, 0.5, 1, 0, 0.5, 0.5, 0.5, 0.5}},
        {kAllSpeakers, 0x8, kLowFrequency, {0.5, 0.5, k3Db, 1, 0.5, 0.5, 0.5, 0.5}},
        {kAllSpeakers, 0x607, kFrontCentre, {0, 0, 1, k3Db, 0, 0, 0, 0}},
        {kAllSpeakers, 0x607, kSideRight, {0, 0, 0, 0, 0, k3Db, 0, 1}},
        {kAllSpeakers, 0x33, kFrontLeft, {1, 0, 0.5, 0.5, 0, 0, k3Db, 0}},
        {kAllSpeakers, 0x630, kSideLeft, {k3Db, 0, k3Db, k3Db, 0, 0, 1, 0}},
        {kAllSpeakers, 0x20, kBackRight, {0, k3Db, k3Db, k3Db, 0, 1, 0, k3Db}},
        {0x5, kStereoMask, kFrontRight, {0, 1, 1, 1, 0, 1, 0, 1}},
    };
    // Speakers absent from the input mask get weights too: 0x3F has no SL, yet the left plane
    // takes it at k3Db. The weights also depend on the input: centre goes into stereo at 0.5 from
    // 0x3F, but at 1 from 0x5.
    for (const auto& c : cases) {
        EXPECT_EQ(Remix(c.Input, c.Output)[c.Speaker], c.Weights)
            << std::hex << c.Input << " to " << c.Output;
    }
}

TEST(ChannelRemix, LeavesAloneWhatNeedsNoRemix) {
    EXPECT_EQ(Remix(kStereoMask, kAllSpeakers), OneSpeakerPerFrame());
    EXPECT_EQ(Remix(kAllSpeakers, kStereoMask, 0), OneSpeakerPerFrame());
    // As a signed number this count is negative. It must act like 0 and not run past the eight
    // frames.
    EXPECT_EQ(Remix(kAllSpeakers, kStereoMask, 0x80000000), OneSpeakerPerFrame());
    // FR is not in the output mask, so its plane is left as it was.
    EXPECT_EQ(Remix(kAllSpeakers, 0x1)[kFrontRight], OneSpeakerPerFrame()[kFrontRight]);
}

}  // namespace
}  // namespace qxdsp
