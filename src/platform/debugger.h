// The debugger's output window. A seam: a test may define the function itself and read the lines.
#pragma once

namespace qxdsp::platform {

void WriteToDebugger(const wchar_t* line);

}  // namespace qxdsp::platform
