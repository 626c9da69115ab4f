#include "transport/comm/logger.h"

#include <qxdsp/qxdsp.h>

#include <fstream>
#include <sstream>

#include "trace/trace.h"

namespace qxdsp {
namespace {

constexpr const char* kNameFile = "iSST_log_file_name.txt";
constexpr size_t kNameSize = 512;  // terminator included

// A stream without a buffer discards what it is given, and so does a file that could not be created.
std::unique_ptr<std::ostream> OpenLogFile() {
    std::ifstream nameFile(kNameFile);
    if (!nameFile) return std::make_unique<std::ostream>(nullptr);

    char name[kNameSize] = {};
    nameFile.get(name, kNameSize);
    nameFile.close();
    return std::make_unique<std::ofstream>(name);
}

}  // namespace

class AudioDspCommLogger::InternalLoggerBuffer final : public std::stringbuf {
public:
    explicit InternalLoggerBuffer(const TraceTargetPtr& trace) : Trace(trace) {}
    ~InternalLoggerBuffer() override { InternalLoggerBuffer::sync(); }

    TraceTargetPtr Trace;

private:
    int sync() override {
        qxdsp::Trace(Trace, L"%s", view());
        str("");
        return 0;
    }
};

class AudioDspCommLogger::InternalLogger final : public std::ostream {
public:
    explicit InternalLogger(const TraceTargetPtr& trace) : std::ostream(nullptr), Buffer(trace) {
        rdbuf(&Buffer);
    }

    InternalLoggerBuffer Buffer;
};

AudioDspCommLogger::AudioDspCommLogger(const TraceTargetPtr& trace, uint32_t hostType) {
    if (hostType == HostType_TraceLog) {
        auto internal = std::make_unique<InternalLogger>(trace);
        Internal = internal.get();
        Sink = std::move(internal);
    } else {
        Sink = OpenLogFile();
    }
}

void AudioDspCommLogger::SetTraceTarget(const TraceTargetPtr& target) {
    if (Internal) Internal->Buffer.Trace = target;
}

}  // namespace qxdsp
