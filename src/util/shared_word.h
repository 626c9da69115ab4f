// Words that the control side and the audio side share without a lock.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <thread>

namespace qxdsp {

// An atomic with the size, alignment and triviality of T, so that it can lie at a fixed byte place of a
// zero-filled record. Reading it is one load and assigning to it one store.
template <class T, std::memory_order Order>
class SharedWord {
public:
    SharedWord() = default;
    constexpr SharedWord(T value) : Value(value) {}
    SharedWord(const SharedWord&) = delete;
    SharedWord& operator=(const SharedWord&) = delete;

    T Load() const { return Atomic().load(Order); }
    operator T() const { return Load(); }

    SharedWord& operator=(T value) {
        Atomic().store(value, Order);
        return *this;
    }

    T FetchAdd(T amount) { return Atomic().fetch_add(amount, Order); }
    void ClearBits(T bits) { Atomic().fetch_and(~bits, Order); }

private:
    static_assert(std::atomic_ref<T>::is_always_lock_free);
    std::atomic_ref<T> Atomic() const { return std::atomic_ref<T>(Value); }

    mutable T Value;
};

// A value of which a block may see the old or the new state. It orders nothing else.
template <class T>
using Setting = SharedWord<T, std::memory_order_relaxed>;

// A stop, busy, update or guard flag. Each side raises its own flag before it tests the other side's,
// which keeps them apart only under sequential consistency.
template <class T>
using Flag = SharedWord<T, std::memory_order_seq_cst>;

// Holds a flag at 1 for the length of a scope.
template <class T>
class [[nodiscard]] RaisedFlag {
public:
    explicit RaisedFlag(Flag<T>& flag) : Raised(flag) { Raised = 1; }
    ~RaisedFlag() { Raised = 0; }
    RaisedFlag(const RaisedFlag&) = delete;
    RaisedFlag& operator=(const RaisedFlag&) = delete;

private:
    Flag<T>& Raised;
};

// Control side only. The wait lasts one audio block at the most.
template <class T>
void SpinUntilClear(const Flag<T>& busy) {
    while (busy) std::this_thread::yield();
}

// Keeps the audio side out for the length of a scope: raises `request`, then waits for the block that may
// have started before it. The audio side raises `busy` first and then tests `request`.
template <class T>
class [[nodiscard]] AudioExclusion {
public:
    template <class U>
    AudioExclusion(Flag<T>& request, const Flag<U>& busy) : Request(request) {
        SpinUntilClear(busy);
    }

private:
    RaisedFlag<T> Request;
};

// A field of a record as the run of 32-bit words that a DSP parameter makes of it.
inline Setting<uint32_t>* WordsAt(void* field) { return static_cast<Setting<uint32_t>*>(field); }
inline const Setting<uint32_t>* WordsAt(const void* field) {
    return static_cast<const Setting<uint32_t>*>(field);
}

// Bytes of a fixed layout that nothing uses.
template <size_t Size>
struct Reserved {
    std::byte Bytes[Size];
};

}  // namespace qxdsp
