#include "fakes/failing_allocation.h"

#include <mm_malloc.h>

#include <algorithm>
#include <cstdlib>
#include <new>

namespace qxdsp::fakes {
namespace {

thread_local FailingAllocation* Current = nullptr;

void* Allocate(size_t size) noexcept {
    return !Current || Current->Allows(size) ? std::malloc(std::max<size_t>(size, 1)) : nullptr;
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

void* operator new(size_t size, std::align_val_t alignment) {
    using qxdsp::fakes::Current;
    if (Current && !Current->Allows(size)) throw std::bad_alloc();
    return _mm_malloc(size, static_cast<size_t>(alignment));
}

void operator delete(void* memory, std::align_val_t) noexcept { _mm_free(memory); }
void operator delete(void* memory, size_t, std::align_val_t) noexcept { _mm_free(memory); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, size_t) noexcept { std::free(memory); }
