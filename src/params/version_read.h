#pragma once

#include "params/board_data.h"

namespace qxdsp {

// Asks the module for its version and rebuilds the board's address table for it, or for the fallback
// version when the module does not answer. Returns the transport's result.
// The board must have its transport, its table and its context.
uint32_t ReadISSTVersion(HiFi2BoardData& board);

}  // namespace qxdsp
