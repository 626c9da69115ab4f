// What a function needs in order to trace. Not for the audio thread: writing a line may block.
//
//     const CTraceFuncScope scope(board.Trace, L"HiFi2_Board_Free");
//     Trace(board.Trace, L"Platform = %i, HostType = %i\n", platform, hostType);
#pragma once

#include <string>
#include <string_view>

#include "trace/trace_state.h"
#include "trace/trace_target.h"

namespace qxdsp {

// The stream to write to, if any, named by its holder or by its state. It does not keep the stream alive.
class TraceRef {
public:
    TraceRef(DBG_TRACE* trace) : State(trace) {}
    TraceRef(const TraceTargetPtr& target) : State(target.GetTrace()) {}

    bool Enabled() const { return State && State->Enabled; }
    DBG_TRACE& operator*() const { return *State; }

private:
    DBG_TRACE* State;
};

inline bool IsTracing(TraceRef log) { return log.Enabled(); }

// Writes one line while the stream is enabled. See TextWriter for the format.
template <class... Args>
void Trace(TraceRef log, std::wstring_view format, const Args&... args) {
    if (log.Enabled()) DBG_TRACE_Print(*log, format, args...);
}

// Writes "{ Name(arguments)" now and "} Name(arguments)" at the end of the scope, and indents the lines in
// between. The name and the stream must outlive the scope.
class [[nodiscard]] CTraceFuncScope {
public:
    CTraceFuncScope(TraceRef log, const wchar_t* functionName, std::wstring_view arguments = {});
    ~CTraceFuncScope();
    CTraceFuncScope(const CTraceFuncScope&) = delete;
    CTraceFuncScope& operator=(const CTraceFuncScope&) = delete;

private:
    TraceRef Log;
    const wchar_t* FunctionName;
    std::wstring Arguments;
};

}  // namespace qxdsp
