#include "platform/debugger.h"

#include <windows.h>

namespace qxdsp::platform {

void WriteToDebugger(const wchar_t* line) { OutputDebugStringW(line); }

}  // namespace qxdsp::platform
