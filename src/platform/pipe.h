// The client's end of a named pipe. On Linux no pipe is served.
#pragma once

#include <cstddef>
#include <span>

namespace qxdsp::platform {

using PipeHandle = void*;

// Null when nobody serves the name, or when its server is busy.
PipeHandle ConnectPipe(const wchar_t* name);

// One synchronous write. It is lost when the server has gone away.
void WritePipe(PipeHandle pipe, std::span<const std::byte> bytes);

void ClosePipe(PipeHandle pipe);

}  // namespace qxdsp::platform
