// How a progress line is written into a logger's sink. Log readers rely on every text as it is spelt.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "transport/comm/driver_control.h"

namespace qxdsp {

// The flush is what makes it one trace line.
template <class... Pieces>
void LogLine(std::ostream& log, const Pieces&... pieces) {
    (log << ... << pieces) << std::endl;
}

// Is written as " Result: 0x80004005".
struct ResultText {
    HResult Result;
};
std::ostream& operator<<(std::ostream& log, ResultText text);

// True for a failed call, which is then logged as `failure` with its result.
bool LogIfFailed(std::ostream& log, HResult result, std::string_view failure);

// "{d46f9d72-81a4-47fd-b301-8e39d17c0981", without a closing brace.
std::string GuidToString(const platform::Guid& guid);

const char* ModuleTypeName(uint32_t type);

}  // namespace qxdsp
