// The control side's way to the DSP: queuing words for the parameterization thread, and reading words back.
#pragma once

#include <span>

#include "params/board_data.h"

namespace qxdsp {

// Hands the words to the parameterization thread in place of any that still wait, or, for a preset manager,
// keeps them. They are dropped when the board is not running or `address` is 0.
void HiFi2_Board_QueueParameterArray(HiFi2BoardData& board, ParamId id, uint32_t address, const char* name,
                                     std::span<const uint32_t> words, uint32_t priority);
void HiFi2_Board_QueueParameter(HiFi2BoardData& board, ParamId id, uint32_t address, const char* name,
                                uint32_t value, uint32_t priority);

// The same, with the address, name and priority that the board's table gives the parameter.
void HiFi2_Board_QueueParameterArray(HiFi2BoardData& board, ParamId id, std::span<const uint32_t> words);
void HiFi2_Board_QueueParameter(HiFi2BoardData& board, ParamId id, uint32_t value);

// The first word of a parameter on the DSP, or 0 when it cannot be read.
uint32_t HiFi2_Board_ReadParameter(HiFi2BoardData& board, ParamId id);

// What a preset manager has kept: an entry for each ParamId, or none when the board never started.
std::vector<ParameterListEntry> HiFi2_Board_EnumerateParameters(const HiFi2BoardData& board);
std::span<const uint32_t> HiFi2_Board_GetStoredValues(const HiFi2BoardData& board, ParamId id);

void HiFi2_Board_UpdateSendRate(HiFi2BoardData& board);

// True when the thread has taken all pending parameters within the time. It may still be sending them.
bool HiFi2_Board_WaitUntilIdle(const HiFi2BoardData& board, float seconds);

}  // namespace qxdsp
