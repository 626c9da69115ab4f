// Tells the host what went wrong while a board started up or shut down.
#pragma once

#include <qxdsp/qxdsp.h>

#include <cstdint>

#include "trace/trace.h"

namespace qxdsp {

class HostReporter {
public:
    HostReporter(HostErrorCallback callback, void* context, uint32_t hostType, TraceRef log)
        : Callback(callback), Context(context), Silent(hostType == HostType_TraceLog && !IsTracing(log)) {}

    // A host of the tracing type hears of failed steps only while it traces.
    [[gnu::format(printf, 2, 3)]] void StepFailed(const char* format, ...) const;

    void NoTransport() const { Callback(Context, -1, -1, nullptr); }

private:
    HostErrorCallback Callback;
    void* Context;
    bool Silent;
};

}  // namespace qxdsp
