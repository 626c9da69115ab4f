#include "trace/trace_state.h"

#include <algorithm>
#include <atomic>

#include "platform/debugger.h"
#include "platform/thread.h"

namespace qxdsp {
namespace {

constexpr int32_t kIndentStep = 2;
constexpr int32_t kMaxIndent = 1023;

std::atomic<uint32_t> DBG_TRACE_InstanceCounter = 0;

uint32_t DBG_TRACE_NextInstanceId() { return ++DBG_TRACE_InstanceCounter; }

int32_t MoveIndent(DBG_TRACE& trace, int32_t step) {
    const int32_t indent = std::clamp(trace.Indent + step, 0, kMaxIndent);
    trace.Indent = indent;
    return indent;
}

}  // namespace

void DBG_TRACE_SetSource(DBG_TRACE& trace, std::wstring_view name) {
    if (trace.InstanceId == 0) trace.InstanceId = DBG_TRACE_NextInstanceId();
    TextWriter(trace.SourceName).Append(name);
}

int32_t DBG_TRACE_Indent(DBG_TRACE& trace) { return MoveIndent(trace, kIndentStep); }

int32_t DBG_TRACE_Unindent(DBG_TRACE& trace) { return MoveIndent(trace, -kIndentStep); }

void DBG_TRACE_PrintV(const DBG_TRACE& trace, std::wstring_view format, std::span<const FormatArg> args) {
    wchar_t buffer[kTraceLineSize];
    TextWriter line(buffer);
    line.Format(L"%s[%i:%i]: ", trace.SourceName, trace.InstanceId, platform::CurrentThreadId());
    line.AppendRepeated(L' ', static_cast<size_t>(trace.Indent.Load()));
    line.FormatV(format, args);
    line.MarkIfCut(L" ...");

    platform::WriteToDebugger(buffer);
    // A viewer takes one write for one line and expects the terminator with it.
    if (trace.LogPipe)
        platform::WritePipe(trace.LogPipe, std::as_bytes(std::span(buffer, line.View().size() + 1)));
}

}  // namespace qxdsp
