/*
 * Keeps a spectrum tap in storage inside its owner's record and feeds it audio converted to float.
 * Tap is null after Destroy, and Feed then does nothing. Requests change a tap under an
 * AudioExclusion on its guard flag, and Feed drops the block while that flag is set.
 */
#include "effects/tap_slot.h"

#include <memory>
#include <new>
#include <utility>

namespace qxdsp {
namespace {

// Full scale of the stream, which the headroom has moved to 2^28, becomes 1.
constexpr float kSampleScale = 1.0f / (1 << (31 - kHeadroomBits));

using TapIndex = IndexField<std::tuple_size_v<TapPair>>;

}  // namespace

void TapSlot::Construct(uint32_t sampleRate) {
    static_assert(sizeof(SpectrumTap) <= sizeof Storage);
    Tap = new (Storage) SpectrumTap(static_cast<int32_t>(sampleRate));
}

void TapSlot::Destroy() {
    // The pointer is cleared before the destructor runs, so a second Destroy finds null and does
    // nothing.
    if (Tap) std::destroy_at(std::exchange(Tap, nullptr));
}

void TapSlot::Feed(const Flag<uint8_t>& guard, const StereoBlock& block) {
    if (guard || !Tap || !Tap->Enabled) return;

    PerChannel<std::array<float, kMaxBlockFrames>> samples;
    for (int32_t c = 0; c < kChannels; ++c) {
        for (int32_t i = 0; i < block.Frames; ++i)
            samples[c][i] = static_cast<float>(block.Planes[c][i]) * kSampleScale;
    }
    const PerChannel<const float*> planes{samples[0].data(), samples[1].data()};
    Tap->Feed(SpectrumTap::kChannelMean, planes.data(), block.Channels, block.Frames);
}

void EnableTap(const EffectComponent& owner, TapGuards& guards, TapPair& taps, ByteCursor& request) {
    request.Take([&](TapIndex tap, bool enable) {
        const AudioExclusion exclusion(guards[tap], owner.Busy);
        taps[tap]->Enabled = enable;
        // Emptied on disabling, so that a tap enabled later does not start with old audio.
        if (!enable) taps[tap]->ClearRing();
    });
}

void AnalyseTap(TapPair& taps, ByteCursor& request, ReplyCursor& reply) {
    request.Take([&](TapIndex tap) { taps[tap]->HandleRequest(SpectrumTap::kAnalyse, request, reply); });
}

}  // namespace qxdsp
