// Decides where the progress lines of a transport and of its device search go.
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>

#include "trace/trace_target.h"

namespace qxdsp {

class ILogger {
public:
    virtual void Log(uint8_t level, const char* text) = 0;
    virtual ~ILogger() = default;
};

// With HostType_TraceLog each flushed text becomes one trace line. With any other host type the text goes to
// the file that the first line of "iSST_log_file_name.txt" names, or nowhere. One thread at a time.
class AudioDspCommLogger final : public ILogger {
public:
    AudioDspCommLogger(const TraceTargetPtr& trace, uint32_t hostType);

    // Writes nothing: all output goes through the sink.
    void Log(uint8_t, const char*) override {}

    std::ostream& GetSink() { return *Sink; }

    // Text that has not been flushed yet goes to the new target. Only the trace sink has one.
    void SetTraceTarget(const TraceTargetPtr& target);

private:
    class InternalLoggerBuffer;
    class InternalLogger;

    std::unique_ptr<std::ostream> Sink;
    InternalLogger* Internal = nullptr;  // the sink, when that is the trace
};

}  // namespace qxdsp
