// A lock-free ring that carries samples from the audio side to one reader on the control side.
#pragma once

#include <atomic>
#include <complex>
#include <cstdint>
#include <memory>
#include <span>

#include "util/shared_word.h"

namespace qxdsp {

class SpscFloatRing {
public:
    // The ring starts silent, with one sample counted as unread.
    explicit SpscFloatRing(uint32_t capacity);

    uint32_t Capacity() const { return SlotCount; }

    // Drops the sample and returns false while capacity - 1 samples are unread.
    bool Push(float sample) {
        const uint32_t write = WriteIndex.load(std::memory_order_relaxed);
        const uint32_t next = Next(write);
        if (next == ReadIndex.load(std::memory_order_acquire)) return false;
        Slots[write] = sample;
        WriteIndex.store(next, std::memory_order_release);
        return true;
    }

    // Copies the newest samples, oldest first and whether read before or not, as the input of an FFT: it
    // steps back as many slots as `out` holds, less whole rounds of the ring, and copies forward up to the
    // write index, so a request for the whole ring gets nothing. Everything then counts as read. Returns the
    // number copied.
    uint32_t PopLatest(std::span<std::complex<float>> out);

    // Silences the samples; the indices stay.
    void Clear();

private:
    uint32_t Next(uint32_t index) const { return index + 1 < SlotCount ? index + 1 : 0; }

    // Shared words, because PopLatest reaches back into slots that the producer is free to reuse.
    std::unique_ptr<Setting<float>[]> Slots;
    uint32_t SlotCount;
    std::atomic<uint32_t> WriteIndex = 1;
    std::atomic<uint32_t> ReadIndex = 0;
};

}  // namespace qxdsp
