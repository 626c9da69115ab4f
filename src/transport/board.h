// Brings the DSP side of an instance up and down.
#pragma once

#include "params/board_data.h"

namespace qxdsp {

// Failures go to `callback`, and the instance carries on without the piece that failed.
// The board's flags, overrides, table and trace are set before the call; `commandLine` may be null.
void HiFi2_Board_Initialize(HiFi2BoardData& board, const char* commandLine, HostErrorCallback callback,
                            void* callbackContext, uint32_t hostType, bool debug);

// Sends what is pending, ends the thread and frees the context. Safe on a board that never started.
void HiFi2_Board_Free(HiFi2BoardData& board, HiFi2Platform platform, HostErrorCallback callback,
                      void* callbackContext, uint32_t hostType);

}  // namespace qxdsp
