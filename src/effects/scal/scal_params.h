// Most of SCal's ids come in pairs: left and right, or normal and PowerOff. The handlers of those know only
// the first id of each pair, and are told which of the two is meant.
#pragma once

#include "effects/scal/scal.h"

namespace qxdsp {

// Both return false, having read nothing, for an id that does not begin one of their pairs.
bool SCal_SetFilterParameter(ParamSetter& set, SCalState& state, int32_t leftId, int32_t channel);
bool SCal_SetDynamicsParameter(ParamSetter& set, SCalState& state, int32_t normalId, int32_t which);

void SCal_SetCurveRecord(ParamSetter& set, SCalState& state);

}  // namespace qxdsp
