#include "dsp/analysis/spsc_float_ring.h"

#include <algorithm>

namespace qxdsp {

SpscFloatRing::SpscFloatRing(uint32_t capacity)
    : Slots(std::make_unique<Setting<float>[]>(capacity)), SlotCount(capacity) {}

uint32_t SpscFloatRing::PopLatest(std::span<std::complex<float>> out) {
    if (SlotCount == 0) return 0;
    // Stepping back by whole rounds of the ring lands on the write index, where copying stops at once.
    const auto count = static_cast<uint32_t>(out.size() % SlotCount);
    uint32_t index = (WriteIndex.load(std::memory_order_acquire) + SlotCount - count) % SlotCount;
    for (std::complex<float>& sample : out.first(count)) {
        sample = Slots[index].Load();
        index = Next(index);
    }
    ReadIndex.store(index, std::memory_order_release);
    return count;
}

void SpscFloatRing::Clear() { std::fill_n(Slots.get(), SlotCount, 0.0f); }

}  // namespace qxdsp
