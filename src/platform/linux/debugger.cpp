#include "platform/debugger.h"

namespace qxdsp::platform {

// Linux has no channel to a debugger, and the standard streams are the host's.
void WriteToDebugger(const wchar_t*) {}

}  // namespace qxdsp::platform
