// Connects a trace stream to a log viewer, and finds out whether anyone wants the trace.
#pragma once

#include "trace/trace_state.h"

namespace qxdsp {

// Connects to the first of the ten log pipes that is served, unless one is connected already. True when
// tracing is to be switched on: this call connected a pipe, or the DWORD `valueName` under the local
// machine's key Software\Halvorn\Logging\<subkey> is not 0.
bool DBG_TRACE_OpenLog(DBG_TRACE& trace, const wchar_t* subkey, const wchar_t* valueName);

// No other thread may be printing to the stream.
void DBG_TRACE_CloseLog(DBG_TRACE& trace);

}  // namespace qxdsp
