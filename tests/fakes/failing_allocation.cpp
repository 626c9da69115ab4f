#include "fakes/failing_allocation.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace qxdsp::fakes {
namespace {

thread_local FailingAllocation* Current = nullptr;

void* Allocate(size_t size) noexcept {
    return !Current || Current->Allows() ? std::malloc(std::max<size_t>(size, 1)) : nullptr;
}

}  // namespace

FailingAllocation::FailingAllocation(size_t index) : Index(index) { Current = this; }
FailingAllocation::~FailingAllocation() { Current = nullptr; }

}  // namespace qxdsp::fakes

void* operator new(size_t size) {
    if (void* const memory = qxdsp::fakes::Allocate(size)) return memory;
    throw std::bad_alloc();
}
void* operator new[](size_t size) { return operator new(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return qxdsp::fakes::Allocate(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return qxdsp::fakes::Allocate(size); }

void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, size_t) noexcept { std::free(memory); }
