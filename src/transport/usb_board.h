// The USB board at start-up and shut-down: its library, and the head of its parameter block.
#pragma once

#include "params/board_data.h"
#include "transport/host_reporter.h"
#include "util/shared_word.h"

namespace qxdsp {

// The board is examined once in a process, whatever comes of it; later instances share the table.
extern Flag<bool> BoardChecked;

// Binds the context to the board's library, if that has all four entry points. True when start-up may go on.
bool OpenUsbBoard(HiFi2BoardContext& context);

// Unless that was done before, waits for the board's software and reads its version and its parameter
// addresses into the table.
void CheckUsbBoard(HiFi2BoardData& board, const HostReporter& host);

void ReleaseUsbBoard(HiFi2BoardData& board);

}  // namespace qxdsp
