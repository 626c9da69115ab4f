#include "platform/pipe.h"

#include <windows.h>

namespace qxdsp::platform {

PipeHandle ConnectPipe(const wchar_t* name) {
    HANDLE pipe = CreateFileW(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    return pipe == INVALID_HANDLE_VALUE ? nullptr : pipe;
}

void WritePipe(PipeHandle pipe, std::span<const std::byte> bytes) {
    DWORD written = 0;
    WriteFile(pipe, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

void ClosePipe(PipeHandle pipe) { CloseHandle(pipe); }

}  // namespace qxdsp::platform
