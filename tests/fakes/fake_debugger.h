// Stands in for platform/debugger.h. Link `fake_debugger` to read the trace on either target.
#pragma once

#include <string>
#include <vector>

namespace qxdsp::fakes {

// Collects the lines that any thread writes while it lives, in UTF-8. One at a time.
class FakeDebugger {
public:
    FakeDebugger();
    ~FakeDebugger();

    // Whole, as they were written.
    std::vector<std::string> Lines() const;

    // Without the prefix and the indentation.
    std::vector<std::string> Messages() const;
};

}  // namespace qxdsp::fakes
