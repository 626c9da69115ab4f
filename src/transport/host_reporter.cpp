#include "transport/host_reporter.h"

#include <cstdarg>
#include <cstdio>

namespace qxdsp {

void HostReporter::StepFailed(const char* format, ...) const {
    if (Silent) return;
    char message[512];
    std::va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    Callback(Context, 0, -1, message);
}

}  // namespace qxdsp
