// The place of a spectrum tap in an effect's record. Taps come in pairs, each with a guard flag.
#pragma once

#include <array>

#include "dsp/analysis/spectrum_tap.h"
#include "effects/component.h"

namespace qxdsp {

// Empty while zero-filled, as it stays inside the DSP module.
class TapSlot {
public:
    void Construct(uint32_t sampleRate);
    void Destroy();

    // Audio side: gives the tap the mean of the block's channels, if it is enabled and not guarded.
    void Feed(const Flag<uint8_t>& guard, const StereoBlock& block);

    SpectrumTap* operator->() const { return Tap; }

private:
    SpectrumTap* Tap;
    alignas(SpectrumTap) std::byte Storage[2296];
};
static_assert(sizeof(TapSlot) == 2304);

using TapPair = std::array<TapSlot, 2>;
using TapGuards = std::array<Flag<uint8_t>, 2>;

// The two data requests of a pair; both begin with the index of the tap.
void EnableTap(const EffectComponent& owner, TapGuards& guards, TapPair& taps, ByteCursor& request);
void AnalyseTap(TapPair& taps, ByteCursor& request, ReplyCursor& reply);

}  // namespace qxdsp
