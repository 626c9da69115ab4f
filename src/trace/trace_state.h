// The state of one trace stream, and how a line is written to it.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/pipe.h"
#include "trace/format.h"
#include "util/shared_word.h"

namespace qxdsp {

// The source name of all of this library's streams, and the name of its registry switch.
inline constexpr const wchar_t* kTraceSourceName = L"TARNEL";

// Terminator included.
inline constexpr size_t kTraceLineSize = 4096;

// Several threads may print at once, while one of them changes the indentation. The other fields are set
// before the stream is shared.
struct DBG_TRACE {
    uint32_t InstanceId = 0;
    Setting<int32_t> Indent = 0;  // in blanks
    wchar_t SourceName[256] = {};
    platform::PipeHandle LogPipe = nullptr;
    bool Enabled = false;  // the owner's decision; nothing in this folder changes it
};

// Names the stream. The first call also gives it a number that is unique in the process.
void DBG_TRACE_SetSource(DBG_TRACE& trace, std::wstring_view name);

// One level in or out. Both return the new indentation.
int32_t DBG_TRACE_Indent(DBG_TRACE& trace);
int32_t DBG_TRACE_Unindent(DBG_TRACE& trace);

// Sends "source[instance:thread]: ", the indentation and the message to the debugger and to the log pipe,
// whether or not the stream is enabled. The message brings its own line end. A line that is too long ends in
// " ...". See TextWriter for the format.
void DBG_TRACE_PrintV(const DBG_TRACE& trace, std::wstring_view format, std::span<const FormatArg> args);

template <class... Args>
void DBG_TRACE_Print(const DBG_TRACE& trace, std::wstring_view format, const Args&... args) {
    DBG_TRACE_PrintV(trace, format, std::array<FormatArg, sizeof...(Args)>{FormatArg(args)...});
}

}  // namespace qxdsp
