// Filters and dynamics are recursive, so one of them alone leaves the processor waiting on its own last
// result. An effect therefore collects them in a bank, and the kernel runs them side by side.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace qxdsp {

// The result is that of running the steps one after the other, in the order they were added.
// Each kind of step has a RunSteps() that says which planes its steps may share. A bank runs one block,
// of at most kMaxBlockFrames.
template <class Step, size_t Capacity>
class Bank {
public:
    explicit Bank(int32_t frames) : Frames(frames) {}

    void Add(const Step& step) {
        if (Count == Capacity) Run();
        Steps[Count++] = step;
    }

    // Runs the steps added so far and empties the bank.
    void Run() {
        RunSteps(std::span<const Step>(Steps.data(), Count), Frames);
        Count = 0;
    }

private:
    std::array<Step, Capacity> Steps;
    size_t Count = 0;
    int32_t Frames;
};

}  // namespace qxdsp
