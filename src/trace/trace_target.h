// A trace stream that several owners share, and the holder that counts their references.
#pragma once

#include <atomic>
#include <cstdint>

#include "trace/trace_state.h"

namespace qxdsp {

// Both operations return the new count.
class IAddRefRelease {
public:
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;

protected:
    ~IAddRefRelease() = default;
};

class ITraceFuncCallTarget : public virtual IAddRefRelease {
public:
    virtual ~ITraceFuncCallTarget() = default;
    virtual DBG_TRACE* GetTrace() = 0;
};

// Starts without a reference and destroys itself with the last one. Closing its log is the owner's job.
class CTraceFuncCallTarget final : public DBG_TRACE, public virtual ITraceFuncCallTarget {
public:
    uint32_t AddRef() override;
    uint32_t Release() override;
    DBG_TRACE* GetTrace() override { return this; }

private:
    std::atomic<uint32_t> RefCount = 0;
};

// Holds one reference to a target, or nothing.
class TraceTargetPtr {
public:
    TraceTargetPtr() = default;
    explicit TraceTargetPtr(ITraceFuncCallTarget* target) { *this = target; }
    TraceTargetPtr(const TraceTargetPtr& other) { *this = other.Target; }
    ~TraceTargetPtr() { *this = nullptr; }

    TraceTargetPtr& operator=(ITraceFuncCallTarget* target);
    TraceTargetPtr& operator=(const TraceTargetPtr& other) {
        if (this != &other) *this = other.Target;
        return *this;
    }

    explicit operator bool() const { return Target != nullptr; }

    // Null when the holder is empty.
    DBG_TRACE* GetTrace() const { return Target ? Target->GetTrace() : nullptr; }

private:
    ITraceFuncCallTarget* Target = nullptr;
};

// A new stream: unnamed, not enabled and without a log. Throws std::bad_alloc.
TraceTargetPtr MakeTraceTarget();

}  // namespace qxdsp
