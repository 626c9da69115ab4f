/*
 * Turns results, GUIDs and module types into the text of the log, and decides which results count
 * as failures.
 */
#include "transport/comm/progress_log.h"

#include <cstdio>

#include "transport/comm/pp_api_records.h"

namespace qxdsp {

std::ostream& operator<<(std::ostream& log, ResultText text) {
    // A stream keeps its number base, so it is set back to decimal for the numbers logged after
    // this one.
    return log << " Result: 0x" << std::hex << static_cast<uint32_t>(text.Result) << std::dec;
}

bool LogIfFailed(std::ostream& log, HResult result, std::string_view failure) {
    // Only negative results fail: 0x80004005 is negative as a signed number, while 1 passes
    // without a line.
    if (result < 0) LogLine(log, failure, ResultText{result});
    return result < 0;
}

std::string GuidToString(const platform::Guid& guid) {
    const auto& tail = guid.Data4;
    char text[platform::kGuidTextLength];
    std::snprintf(text, sizeof text, "{%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x", guid.Data1,
                  guid.Data2, guid.Data3, tail[0], tail[1], tail[2], tail[3], tail[4], tail[5], tail[6],
                  tail[7]);
    return text;
}

const char* ModuleTypeName(uint32_t type) {
    switch (type) {
    case PpModuleType_SFX: return "SFX";
    case PpModuleType_MFX: return "MFX";
    case PpModuleType_EFX: return "EFX";
    default: return "Unknown module type";
    }
}

}  // namespace qxdsp
