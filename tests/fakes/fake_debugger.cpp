#include "fakes/fake_debugger.h"

#include <mutex>
#include <optional>

#include "platform/debugger.h"
#include "util/utf8.h"

namespace qxdsp {
namespace {

std::mutex Mutex;
std::optional<std::vector<std::string>> Collected;

}  // namespace

void platform::WriteToDebugger(const wchar_t* line) {
    const std::lock_guard lock(Mutex);
    if (Collected) Collected->push_back(WideToUtf8(line));
}

namespace fakes {

FakeDebugger::FakeDebugger() {
    const std::lock_guard lock(Mutex);
    Collected.emplace();
}

FakeDebugger::~FakeDebugger() {
    const std::lock_guard lock(Mutex);
    Collected.reset();
}

std::vector<std::string> FakeDebugger::Lines() const {
    const std::lock_guard lock(Mutex);
    return *Collected;
}

std::vector<std::string> FakeDebugger::Messages() const {
    std::vector<std::string> lines = Lines();
    for (std::string& line : lines) line.erase(0, line.find_first_not_of(' ', line.find("]: ") + 2));
    return lines;
}

}  // namespace fakes
}  // namespace qxdsp
