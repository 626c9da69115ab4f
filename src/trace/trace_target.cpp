#include "trace/trace_target.h"

#include <utility>

namespace qxdsp {

uint32_t CTraceFuncCallTarget::AddRef() { return ++RefCount; }

uint32_t CTraceFuncCallTarget::Release() {
    const uint32_t count = --RefCount;
    if (count == 0) delete this;
    return count;
}

TraceTargetPtr& TraceTargetPtr::operator=(ITraceFuncCallTarget* target) {
    if (target == Target) return *this;
    if (target) target->AddRef();
    if (ITraceFuncCallTarget* const old = std::exchange(Target, target)) old->Release();
    return *this;
}

TraceTargetPtr MakeTraceTarget() { return TraceTargetPtr(new CTraceFuncCallTarget); }

}  // namespace qxdsp
