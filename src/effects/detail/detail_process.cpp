/*
 * Runs a block through the low shelf, the optional compressor and the level, in place, with filter
 * and compressor state kept between blocks.
 */
#include "dsp/gain_mix.h"
#include "effects/detail/detail.h"

namespace qxdsp {

void Detail_SetDefaults(EffectComponent& component) {
    auto& state = StateOf<DetailState>(component);
    InitFilters(state.LShelfFilter, state.LShelf);
    InitCompressors(state.Comp, state.CompParams);
}

void Detail_Reset(EffectComponent& component) {
    auto& state = StateOf<DetailState>(component);
    ClearFilters(state.LShelfFilter);
    ResetGains(state.Comp);
}

void Detail_Process(EffectComponent& component, ChannelBuffers& buffers, const IoFormat&, const IoFormat& out,
                    bool) {
    const ProcessScope scope(component, Detail_Reset);
    // Enable is tested after the scope is made, so a disabled Detail still serves a reset request.
    if (scope.Skipped() || !component.Enable) return;
    auto& state = StateOf<DetailState>(component);
    const StereoBlock block = BlockOf(buffers, out);

    BiquadBank filters(block.Frames);
    // The shelf needs no switch here: turning it off makes its coefficients the identity.
    filters.Add(state.LShelfFilter, block);
    filters.Run();
    if (state.EnableComp) Compress(state.Comp, block);
    GainBlock(block, state.Level);
}

}  // namespace qxdsp
