/*
 * Runs the voice chain over a block in place, so what comes out is the shaped signal without the
 * dry one. In stereo each channel has its own states; otherwise the mean is built in Work, shaped
 * once and copied to each plane.
 */
#include "dsp/gain_mix.h"
#include "effects/voice/voice.h"

namespace qxdsp {
namespace {

void ShapeVoice(VoiceState& state, const StereoBlock& block) {
    BiquadBank filters(block.Frames);
    filters.Add(state.LPassFilter, block);
    filters.Add(state.HPassFilter, block);
    filters.Run();
    GainBlock(block, state.Level);
    if (state.EnableComp) Compress(state.Comp, block);
}

}  // namespace

void Voice_SetDefaults(EffectComponent& component) {
    auto& state = StateOf<VoiceState>(component);
    InitFilters(state.LPassFilter, state.LPass);
    InitFilters(state.HPassFilter, state.HPass);
    InitCompressors(state.Comp, state.CompParams);
}

void Voice_Reset(EffectComponent& component) {
    auto& state = StateOf<VoiceState>(component);
    ClearFilters(state.LPassFilter, state.HPassFilter);
    ResetGains(state.Comp);
}

void Voice_Process(EffectComponent& component, ChannelBuffers& buffers, const IoFormat&, const IoFormat& out,
                   bool) {
    const ProcessScope scope(component, Voice_Reset);
    // A disabled effect leaves the block as it came.
    if (scope.Skipped() || !component.Enable) return;
    auto& state = StateOf<VoiceState>(component);
    const StereoBlock block = BlockOf(buffers, out);

    if (state.IsStereo) {
        ShapeVoice(state, block);
    } else if (block.Channels > 0) {
        Q23Word* const mid = state.Work.data();
        MixMid(block.Planes[0], block.Planes[1], mid, block.Frames);
        // Both plane pointers name Work, and the count of 1 keeps the chain from running over the
        // same samples twice.
        ShapeVoice(state, {{mid, mid}, 1, block.Frames});
        for (Q23Word* plane : block.Planes) std::copy_n(mid, block.Frames, plane);
    }
}

}  // namespace qxdsp
