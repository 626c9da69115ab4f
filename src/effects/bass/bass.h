// Bass builds a bass signal in up to three stages:
//
//   BF      half-speed delay (an octave down) -> low-pass -> high-pass -> gain
//   VB      low-pass -> harmonics -> band-pass -> gain
//   Master  low shelf -> peak -> high shelf -> low-pass -> high-pass -> compressor
//
// A stage that follows another gets the dry signal mixed into its input, with the earlier stage's dry gain.
#pragma once

#include "dsp/biquad.h"
#include "dsp/compressor.h"
#include "effects/bass/variable_delay.h"
#include "effects/component.h"
#include "effects/tap_slot.h"

namespace qxdsp {

struct BassState {
    EffectComponent Head;
    Reserved<4> Unused;
    Setting<Q23Word> Level;  // gain word

    // Raised while a cascade is rewritten; Process then leaves that part of the VB stage out.
    Flag<uint32_t> VBLPassUpdating;
    Flag<uint32_t> VBBPassUpdating;

    Setting<uint32_t> EnableVB;
    Setting<uint32_t> EnableBF;
    Setting<uint32_t> BypassVBBPass;
    Setting<uint32_t> BypassHarmonics;
    Setting<uint32_t> EnableMaster;
    Setting<uint32_t> EnableLSFilt;
    Setting<uint32_t> EnablePeakFilt;
    Setting<uint32_t> EnableHSFilt;
    Setting<uint32_t> EnableComp;
    Setting<uint32_t> EnableLPFilt;
    Setting<uint32_t> EnableHPFilt;
    Setting<uint32_t> EnableBFLPPass;
    Setting<uint32_t> EnableBFHPass;

    BiquadCoeffBlock LSFilt;
    PerChannel<FixedBiquad> LSFiltFilter;
    BiquadCoeffBlock PeakFilt;
    PerChannel<FixedBiquad> PeakFiltFilter;
    BiquadCoeffBlock HSFilt;
    PerChannel<FixedBiquad> HSFiltFilter;
    BiquadCoeffBlock LPFilt;
    PerChannel<FixedBiquad> LPFiltFilter;
    BiquadCoeffBlock HPFilt;
    PerChannel<FixedBiquad> HPFiltFilter;
    PeakCompressorParams CompParams;
    PerChannel<PeakCompressor> Comp;

    // Gain words.
    Setting<Q23Word> VBGain;
    Setting<Q23Word> VBGainDry;
    Setting<Q23Word> BFGain;
    Setting<Q23Word> BFGainDry;

    std::array<BiquadCoeffBlock, 2> BFLPass;
    StereoCascade<2> BFLPassFilter;
    BiquadCoeffBlock BFHPass;
    PerChannel<FixedBiquad> BFHPassFilter;
    std::array<BiquadCoeffBlock, 3> VBLPass;
    StereoCascade<3> VBLPassFilter;
    std::array<BiquadCoeffBlock, 2> VBBPass;
    StereoCascade<2> VBBPassFilter;
    PerChannel<VariableDelay> Delay;

    TapGuards TapGuard;
    TapPair Taps;  // before and after the stages
    Plane Work;
};
static_assert(offsetof(BassState, Level) == 100 && offsetof(BassState, EnableVB) == 112);
static_assert(offsetof(BassState, LSFilt) == 168 && offsetof(BassState, CompParams) == 968);
static_assert(offsetof(BassState, VBGain) == 1064 && offsetof(BassState, BFLPass) == 1080);
static_assert(offsetof(BassState, VBLPass) == 1560 && offsetof(BassState, VBBPass) == 2040);
static_assert(offsetof(BassState, Delay) == 2360 && offsetof(BassState, Taps) == 28000);
static_assert(offsetof(BassState, Work) == 32608 && sizeof(BassState) == 34656);

void Bass_Initialize(EffectComponent& component);
void Bass_Free(EffectComponent& component);
void Bass_SetDefaults(EffectComponent& component);
void Bass_Reset(EffectComponent& component);
SetParameterOp Bass_SetParameter;
ReadWriteDataOp Bass_ReadWriteData;
ProcessOp Bass_Process;

}  // namespace qxdsp
