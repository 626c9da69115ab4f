/*
 * Connects the voice effect to its component and turns parameter messages into changes of its
 * state. Voice_Initialize prepares filters and compressors before it installs the handlers.
 * Voice_SetParameter picks a field and a way to read the payload by id, and leaves the rest to
 * ParamSetter.
 */
#include "dsp/design/biquad_design.h"
#include "effects/param_setter.h"
#include "effects/voice/voice.h"

namespace qxdsp {

void Voice_Initialize(EffectComponent& component) {
    Voice_SetDefaults(component);
    component.SetParameter = Voice_SetParameter;
    component.Process = Voice_Process;
}

// An id without a case here reaches no setter, so no field changes.
void Voice_SetParameter(EffectComponent& component, int32_t id, ByteCursor& payload) {
    auto& state = StateOf<VoiceState>(component);
    ParamSetter set(component, payload);
    // clang-format off
    switch (id) {
    case EffectParam_Enable:      return set.Switch(component.Enable, ParamId_VoiceEnable);
    case EffectParam_Lock:        return set.Switch(component.Lock, ParamId_LockVoice);
    case EffectParam_Level:       return set.Gain(state.Level, ParamId_VoiceLevel);
    // Sets the same field under the same parameter as EffectParam_Level; what differs is how the
    // payload is read.
    case VoiceParam_LegacyLevel:  return set.LegacyGain(state.Level, ParamId_VoiceLevel);
    case VoiceParam_IsStereo:     return set.Switch(state.IsStereo, ParamId_VoiceIsStereo);
    // One coefficient block serves both channels, though the ids of both are passed along.
    case VoiceParam_LPass:        return set.SwitchedFilter(state.LPass, BiquadSetLowPass, {ParamId_VoiceLPassL, ParamId_VoiceLPassR_Deprecated});
    case VoiceParam_HPass:        return set.SwitchedFilter(state.HPass, BiquadSetHighPass, {ParamId_VoiceHPassL, ParamId_VoiceHPassR_Deprecated});
    case VoiceParam_EnableComp:   return set.Switch(state.EnableComp, ParamId_VoiceEnableComp);
    case VoiceParam_CompTarget:   return set.Target(state.CompParams, WithDuplicate(ParamId_VoiceCompTargetL));
    case VoiceParam_CompEnvDecay: return set.EnvDecay(state.CompParams, WithDuplicate(ParamId_VoiceCompEnvDecayL));
    case VoiceParam_CompAttack:   return set.Attack(state.CompParams, WithDuplicate(ParamId_VoiceCompAttackL));
    case VoiceParam_CompRelease:  return set.Release(state.CompParams, WithDuplicate(ParamId_VoiceCompReleaseL));
    case VoiceParam_CompMinGain:  return set.MinGain(state.CompParams, WithDuplicate(ParamId_VoiceCompMinGainL));
    case VoiceParam_CompMaxGain:  return set.MaxGain(state.CompParams, WithDuplicate(ParamId_VoiceCompMaxGainL));
    }
    // clang-format on
}

}  // namespace qxdsp
