/*
 * Mixes eight planes of float samples in place into the speakers that the output mask names. For
 * each main speaker that the output lacks, RemixByChannelMask follows its entry in kRoutes, lets
 * ChooseDestination pick the first choice that the output has, and adds the plane there. Sources
 * are missing from the output and destinations are present in it, so a plane that has been added
 * to is not read as a source later.
 */
#include "api/channel_remix.h"

#include <array>
#include <cstdint>

#include "api/io_format.h"

namespace qxdsp {
namespace {

// Close to 1/√2, which is 0.7071, but not equal to it; swapping one for the other changes the
// output.
constexpr float kMinus3Db = 0.7083f;
constexpr float kMinus6Db = 0.5f;

// One speaker or a pair.
struct Destination {
    uint32_t Mask;
    float Weight;
};

constexpr Destination To(SpeakerSlot speaker, float weight) { return {MaskOf(speaker), weight}; }

constexpr Destination kToFronts{MaskOf(kFrontLeft) | MaskOf(kFrontRight), kMinus6Db};
constexpr Destination kToSides{MaskOf(kSideLeft) | MaskOf(kSideRight), kMinus3Db};
constexpr Destination kToBacks{MaskOf(kBackLeft) | MaskOf(kBackRight), kMinus3Db};

// A missing speaker goes to the first of its choices of which the output has a speaker.
struct Route {
    SpeakerSlot Source;
    std::array<Destination, 4> Choices;
};

constexpr Route AlongItsSide(SpeakerSlot source, SpeakerSlot first, SpeakerSlot second) {
    return {source,
            {To(first, kMinus3Db), To(second, kMinus3Db), To(kFrontCentre, kMinus6Db),
             To(kLowFrequency, kMinus6Db)}};
}

constexpr Route kRoutes[] = {
    AlongItsSide(kFrontLeft, kSideLeft, kBackLeft),
    AlongItsSide(kFrontRight, kSideRight, kBackRight),
    AlongItsSide(kSideLeft, kFrontLeft, kBackLeft),
    AlongItsSide(kSideRight, kFrontRight, kBackRight),
    AlongItsSide(kBackLeft, kSideLeft, kFrontLeft),
    AlongItsSide(kBackRight, kSideRight, kFrontRight),
    {kFrontCentre, {kToFronts, kToSides, kToBacks, To(kLowFrequency, kMinus3Db)}},
    {kLowFrequency, {To(kFrontCentre, kMinus3Db), kToFronts, kToSides, kToBacks}},
};

Destination ChooseDestination(const Route& route, uint32_t outputMask) {
    for (const Destination& choice : route.Choices) {
        // A pair is narrowed to the speakers that exist, and its weight stays the same. For the
        // centre and an output mask of 0x1, the fronts' 0x3 becomes 0x1, still at 0.5.
        if (choice.Mask & outputMask) return {choice.Mask & outputMask, choice.Weight};
    }
    // An empty mask matches no slot in the caller, so the source is dropped.
    return {};
}

void AddPlane(ChannelBuffers& block, SpeakerSlot source, SpeakerSlot destination, float weight,
              int32_t frames) {
    const auto* from = reinterpret_cast<const float*>(block.Planes[source]);
    auto* to = reinterpret_cast<float*>(block.Planes[destination]);
    for (int32_t i = 0; i < frames; ++i) to[i] += from[i] * weight;
}

}  // namespace

void RemixByChannelMask(ChannelBuffers& block, const IoFormat& input, const IoFormat& output) {
    const auto frames = static_cast<int32_t>(output.FrameCount);
    if (output.ChannelMask == 0) {
        // Both channels count in full: samples of 0.7 on each side give 1.4, and nothing is
        // clipped here.
        AddPlane(block, kFrontRight, kFrontLeft, 1, frames);
        return;
    }
    for (const Route& route : kRoutes) {
        if (output.ChannelMask & MaskOf(route.Source)) continue;
        const Destination destination = ChooseDestination(route, output.ChannelMask);
        for (int slot = 0; slot < kSpeakerSlots; ++slot) {
            const auto speaker = static_cast<SpeakerSlot>(slot);
            if (!(destination.Mask & MaskOf(speaker))) continue;
            // With input 0x60F and output 0x3, the centre goes to both fronts at 0.5, as they
            // carry sound of their own. With input 0x4 the fronts are silent, so the centre goes
            // to each at full level.
            const float weight = input.ChannelMask & MaskOf(speaker) ? destination.Weight : 1;
            AddPlane(block, route.Source, speaker, weight, frames);
        }
    }
}

}  // namespace qxdsp
