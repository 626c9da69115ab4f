// Makes one allocation fail. Link `failing_allocation`, which replaces the program's operator new.
#pragma once

#include <cstddef>

namespace qxdsp::fakes {

// While it lives, the allocation with this index, counted from 0 on the creating thread, throws.
class FailingAllocation {
public:
    explicit FailingAllocation(size_t index);
    ~FailingAllocation();
    FailingAllocation(const FailingAllocation&) = delete;
    FailingAllocation& operator=(const FailingAllocation&) = delete;

    bool HasFailed() const { return Count > Index; }

    // The sum of all sizes asked for.
    size_t Bytes() const { return Total; }

    // Counts one allocation; false for the one that is to fail.
    bool Allows(size_t size) {
        Total += size;
        return Count++ != Index;
    }

private:
    size_t Index;
    size_t Count = 0;
    size_t Total = 0;
};

}  // namespace qxdsp::fakes
