// What the parameterization thread does with pending values, in the three ways that DSPs want them.
#pragma once

#include <memory>

#include "transport/worker/thread_param.h"

namespace qxdsp {

// The thread runs passes, each Take followed by Send, until nothing is pending.
class SendPass {
public:
    virtual ~SendPass() = default;

    // Whether to give the host time for more changes before Take.
    virtual bool CollectsFirst() const = 0;

    // Under the board's lock, with something pending. Takes at least one entry.
    virtual void Take() = 0;

    // Without the lock.
    virtual void Send() = 0;

    // After the last pass of a wake-up.
    virtual void Finish() {}
};

// Modules from 1.1.20.1 on: every buffer of a fixed plan that has a changed member is sent again, whole.
std::unique_ptr<SendPass> MakeBatchedPass(const HiFi2HardwareThreadProcParam& param);

// Older modules: one transfer for each pass, with as much of what is pending as the module takes at once.
std::unique_ptr<SendPass> MakeLegacyPass(const HiFi2HardwareThreadProcParam& param);

// The USB board: one run of consecutive addresses for each pass, written word by word.
std::unique_ptr<SendPass> MakeRegisterPass(const HiFi2HardwareThreadProcParam& param);

}  // namespace qxdsp
