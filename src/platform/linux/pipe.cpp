#include "platform/pipe.h"

namespace qxdsp::platform {

PipeHandle ConnectPipe(const wchar_t*) { return nullptr; }

void WritePipe(PipeHandle, std::span<const std::byte>) {}

void ClosePipe(PipeHandle) {}

}  // namespace qxdsp::platform
