/*
 * Holds what effects share around their own processing: ProcessScope marks a component busy and
 * serves its resets, BlockOf bounds the block it works on, and two runners call it on the live
 * signal or on a copy.
 */
#include "effects/component.h"

#include "dsp/gain_mix.h"

namespace qxdsp {

// Busy is declared before IsSkipped and so is raised before Skip is read; the other way round, a
// Process could pass the check while still looking idle.
ProcessScope::ProcessScope(EffectComponent& component, void (*reset)(EffectComponent&))
    : Busy(component.Busy), IsSkipped(component.Skip != 0) {
    // A skipped block leaves the request pending. Otherwise it is cleared before the reset runs,
    // so a request that arrives during the reset is served by the next block.
    if (IsSkipped || !component.ResetRequest) return;
    component.ResetRequest = 0;
    reset(component);
}

StereoBlock BlockOf(const ChannelBuffers& buffers, const IoFormat& format) {
    // The clamp follows the cast, so a frame count that turns negative gives an empty block.
    return {{buffers.Planes[0], buffers.Planes[1]},
            static_cast<int32_t>(std::min<uint32_t>(format.ChannelCount, kChannels)),
            std::clamp(static_cast<int32_t>(format.FrameCount), 0, kMaxBlockFrames)};
}

void RunEffectInPlace(ProcessOp* process, EffectComponent& effect, ChannelBuffers& live, const IoFormat& in,
                      const IoFormat& out, bool notEnabled) {
    if (effect.Enable) process(effect, live, in, out, notEnabled);
}

void RunEffectOnCopy(ProcessOp* process, EffectComponent& effect, ChannelBuffers& live, const IoFormat& in,
                     const IoFormat& out, ChannelBuffers& scratch, bool notEnabled) {
    if (!effect.Enable) return;
    Copy(BlockOf(live, in), BlockOf(scratch, in));
    process(effect, scratch, in, out, notEnabled);

    const StereoBlock sum = BlockOf(live, out);
    for (int32_t c = 0; c < sum.Channels; ++c)
        MixAdd(scratch.Planes[c], sum.Planes[c], sum.Planes[c], sum.Frames);
}

}  // namespace qxdsp
