// Detail: low shelf -> compressor -> level, on each channel. Added to the dry signal, it brings out what the
// shelf leaves.
#pragma once

#include "dsp/biquad.h"
#include "dsp/compressor.h"
#include "effects/component.h"

namespace qxdsp {

struct DetailState {
    EffectComponent Head;
    Setting<Q23Word> Level;  // gain word
    BiquadCoeffBlock LShelf;
    PerChannel<FixedBiquad> LShelfFilter;
    Setting<uint32_t> EnableComp;
    PeakCompressorParams CompParams;
    PerChannel<PeakCompressor> Comp;
};
static_assert(offsetof(DetailState, Level) == 96 && offsetof(DetailState, LShelf) == 104);
static_assert(offsetof(DetailState, EnableComp) == 264 && offsetof(DetailState, CompParams) == 268);
static_assert(offsetof(DetailState, Comp) == 320 && sizeof(DetailState) == 368);

void Detail_Initialize(EffectComponent& component);
inline void Detail_Free(EffectComponent&) {}
void Detail_SetDefaults(EffectComponent& component);
void Detail_Reset(EffectComponent& component);
SetParameterOp Detail_SetParameter;
ReadWriteDataOp Detail_ReadWriteData;
ProcessOp Detail_Process;

}  // namespace qxdsp
