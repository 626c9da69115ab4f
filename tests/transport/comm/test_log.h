// A progress log to read back, and GUIDs from their text.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "platform/guid.h"
#include "util/utf8.h"

namespace qxdsp {

struct TestLog : std::stringstream {
    // The lines since the last call.
    std::vector<std::string> TakeLines() {
        std::vector<std::string> lines;
        for (std::string line; std::getline(*this, line);) lines.push_back(line);
        clear();
        return lines;
    }
};

inline platform::Guid GuidOf(const std::string& text) {
    return platform::ParseGuid(Utf8ToWide(text)).value();
}

}  // namespace qxdsp
