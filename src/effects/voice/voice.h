// Voice: low-pass -> high-pass -> level -> compressor, on each channel or on their mean. Added to the dry
// signal, it lifts the speech band.
#pragma once

#include "dsp/biquad.h"
#include "dsp/compressor.h"
#include "effects/component.h"

namespace qxdsp {

struct VoiceState {
    EffectComponent Head;
    Setting<Q23Word> Level;      // gain word
    Setting<uint32_t> IsStereo;  // otherwise the left channel's states serve the mean
    Setting<uint32_t> EnableComp;
    PeakCompressorParams CompParams;
    PerChannel<PeakCompressor> Comp;
    BiquadCoeffBlock LPass;
    PerChannel<FixedBiquad> LPassFilter;
    BiquadCoeffBlock HPass;
    PerChannel<FixedBiquad> HPassFilter;
    Plane Work;
};
static_assert(offsetof(VoiceState, Level) == 96 && offsetof(VoiceState, CompParams) == 108);
static_assert(offsetof(VoiceState, LPass) == 208 && offsetof(VoiceState, HPass) == 368);
static_assert(offsetof(VoiceState, Work) == 528 && sizeof(VoiceState) == 2576);

void Voice_Initialize(EffectComponent& component);
inline void Voice_Free(EffectComponent&) {}
void Voice_SetDefaults(EffectComponent& component);
void Voice_Reset(EffectComponent& component);
SetParameterOp Voice_SetParameter;
ProcessOp Voice_Process;

}  // namespace qxdsp
