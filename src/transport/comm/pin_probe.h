// Asks the pins of a wave filter whether the wanted DSP module is behind them.
#pragma once

#include <optional>
#include <set>

#include "transport/comm/dsp_location.h"

namespace qxdsp {

using CandidatePins = std::set<uint32_t>;

struct ModulePin {
    uint32_t PinId;
    uint32_t ModuleType;
};

// The lowest pin that has the module. A request that fails only rules out its pin.
std::optional<ModulePin> ProbePins(IDriverControl& control, const CandidatePins& pins, const DspQuery& query,
                                   std::ostream& log);

}  // namespace qxdsp
