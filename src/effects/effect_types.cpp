/*
 * Lists, for each component type, the record size to allocate and the functions that set the
 * record up and release it.
 */
#include "effects/effect_types.h"

#include "effects/auto_level/auto_level.h"
#include "effects/bass/bass.h"
#include "effects/detail/detail.h"
#include "effects/scal/scal.h"
#include "effects/surround/surround.h"
#include "effects/voice/voice.h"

namespace qxdsp {

// The component type is the index, so the order of the rows must not change.
constinit const std::array<EffectDescriptor, 6> EffectTypeTable{{
    {sizeof(BassState), Bass_Initialize, Bass_Free},
    {sizeof(VoiceState), Voice_Initialize, Voice_Free},
    {sizeof(DetailState), Detail_Initialize, Detail_Free},
    {sizeof(SurroundState), Surround_Initialize, Surround_Free},
    {sizeof(AutoLevelState), AutoLevel_Initialize, AutoLevel_Free},
    {sizeof(SCalState), SCal_Initialize, SCal_Free},
}};

}  // namespace qxdsp
