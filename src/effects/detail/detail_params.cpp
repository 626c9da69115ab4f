/*
 * Connects Detail to the control side. Detail_Initialize sets the defaults and installs the three
 * handlers. After that, Detail_SetParameter turns each id into one ParamSetter call, which reads
 * the payload, stores the value in the record and queues it for the DSP, while
 * Detail_ReadWriteData answers queries from the record.
 */
#include "dsp/design/biquad_design.h"
#include "effects/detail/detail.h"
#include "effects/param_setter.h"

namespace qxdsp {

void Detail_Initialize(EffectComponent& component) {
    Detail_SetDefaults(component);
    component.SetParameter = Detail_SetParameter;
    component.ReadWriteData = Detail_ReadWriteData;
    component.Process = Detail_Process;
}

void Detail_SetParameter(EffectComponent& component, int32_t id, ByteCursor& payload) {
    auto& state = StateOf<DetailState>(component);
    // This dereferences component.Board, so the handler can run only where a board is set, not
    // inside the DSP module.
    ParamSetter set(component, payload);
    // clang-format off
    switch (id) {
    case EffectParam_Enable:       return set.Switch(component.Enable, ParamId_DetailEnable);
    case EffectParam_Lock:         return set.Switch(component.Lock, ParamId_LockDetail);
    case EffectParam_Level:        return set.Gain(state.Level, ParamId_DetailLevel);
    // Shares its field and DSP parameter with EffectParam_Level, but takes effect only on modules
    // with the old word format; on others the payload is read and dropped.
    case DetailParam_LegacyLevel:  return set.LegacyGain(state.Level, ParamId_DetailLevel);
    // The filter and compressor settings are stored once and queued twice, for the left parameter
    // and for the right one at the next id.
    case DetailParam_LShelf:       return set.SwitchedFilter(state.LShelf, BiquadSetLowShelf, WithDuplicate(ParamId_DetailLShelfL));
    case DetailParam_EnableComp:   return set.Switch(state.EnableComp, ParamId_DetailEnableComp);
    case DetailParam_CompTarget:   return set.Target(state.CompParams, WithDuplicate(ParamId_DetailCompTargetL));
    case DetailParam_CompEnvDecay: return set.EnvDecay(state.CompParams, WithDuplicate(ParamId_DetailCompEnvDecayL));
    case DetailParam_CompAttack:   return set.Attack(state.CompParams, WithDuplicate(ParamId_DetailCompAttackL));
    case DetailParam_CompRelease:  return set.Release(state.CompParams, WithDuplicate(ParamId_DetailCompReleaseL));
    case DetailParam_CompMinGain:  return set.MinGain(state.CompParams, WithDuplicate(ParamId_DetailCompMinGainL));
    case DetailParam_CompMaxGain:  return set.MaxGain(state.CompParams, WithDuplicate(ParamId_DetailCompMaxGainL));
    }
    // clang-format on
}

void Detail_ReadWriteData(EffectComponent& component, int32_t id, ByteCursor&, ReplyCursor& reply) {
    const auto& state = StateOf<DetailState>(component);
    switch (id) {
    // Replies with five floats for the shelf, or one gain per channel for the compressor; other
    // ids write nothing.
    case DetailData_LShelf: return WriteDesign(state.LShelf, reply);
    case DetailData_CompGain: return WriteGains(state.Comp, reply);
    }
}

}  // namespace qxdsp
