// Serves one of the library's log pipes, as a log viewer does.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace qxdsp::fakes {

// Takes one client. The pipe has room for all that a test writes, so nothing needs to read meanwhile.
class LogViewer {
public:
    explicit LogViewer(int number = 0) {
        constexpr DWORD kRoom = 4 << 20;
        const std::wstring name =
            LR"(\\.\pipe\{68327F92-4C65-4484-860D-DA80B61FCDBA}.Halvorn_Log_)" + std::to_wstring(number);
        Pipe = CreateNamedPipeW(name.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE,
                                1, kRoom, kRoom, 0, nullptr);
    }
    ~LogViewer() { CloseHandle(Pipe); }
    LogViewer(const LogViewer&) = delete;
    LogViewer& operator=(const LogViewer&) = delete;

    // The writes since the last call, each exactly as it was sent.
    std::vector<std::wstring> TakeWrites() {
        std::vector<std::wstring> writes;
        DWORD size = 0;
        while (PeekNamedPipe(Pipe, nullptr, 0, nullptr, nullptr, &size) && size > 0) {
            std::wstring& write = writes.emplace_back((size + 1) / sizeof(wchar_t), L'?');
            ReadFile(Pipe, write.data(), size, &size, nullptr);
        }
        return writes;
    }

    // The same without the prefix, the indentation and the terminator.
    std::vector<std::wstring> TakeMessages() {
        std::vector<std::wstring> lines = TakeWrites();
        for (std::wstring& line : lines) {
            line.pop_back();
            line.erase(0, line.find_first_not_of(L' ', line.find(L"]: ") + 2));
        }
        return lines;
    }

    // True when a client has come and gone, and all that it wrote has been taken.
    bool ClientHasClosed() const {
        return !PeekNamedPipe(Pipe, nullptr, 0, nullptr, nullptr, nullptr) &&
               GetLastError() == ERROR_BROKEN_PIPE;
    }

private:
    HANDLE Pipe;
};

}  // namespace qxdsp::fakes
