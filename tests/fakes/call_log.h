// Lists the calls that a stand-in driver gets, and fails any one of them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qxdsp::fakes {

class CallLog {
public:
    // A code that neither the library nor the system gives of its own accord.
    static constexpr int32_t kFailure = static_cast<int32_t>(0x8BADCA11);

    // Each forgets the calls so far. A position counts from 0; a name means the first call of that name.
    void FailCall(size_t position) { Restart(position, {}); }
    void FailCall(std::string name) { Restart(std::nullopt, std::move(name)); }
    void FailNone() { Restart(std::nullopt, {}); }

    // Notes the call. True when it is the one to fail.
    bool Fails(const std::string& name) {
        const std::lock_guard lock(Mutex);
        const bool fails =
            Position == Calls.size() || (name == Name && std::count(Calls.begin(), Calls.end(), name) == 0);
        Calls.push_back(name);
        return fails;
    }

    std::vector<std::string> Names() const {
        const std::lock_guard lock(Mutex);
        return Calls;
    }

private:
    void Restart(std::optional<size_t> position, std::string name) {
        const std::lock_guard lock(Mutex);
        Calls.clear();
        Position = position;
        Name = std::move(name);
    }

    mutable std::mutex Mutex;
    std::vector<std::string> Calls;
    std::optional<size_t> Position;
    std::string Name;
};

}  // namespace qxdsp::fakes
