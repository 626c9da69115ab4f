/*
 * Writes each sample into a ring and reads one back from a fractional position, carrying both
 * places over from block to block.
 */
#include "effects/bass/variable_delay.h"

#include "util/portable_math.h"

namespace qxdsp {

void VariableDelay::SetLength(uint32_t length) {
    Length = length;
    // For 3200 samples this is 3200 * 524287, which leaves room in 32 bits for one more step; the
    // highest position below it shifts down to index 3199, the last in Buffer.
    ReadLimit = length * kFullSpeed;
}

void VariableDelay::SetSampleRate(int32_t rate) {
    constexpr double kReferenceRate = 44100.0, kReferenceLength = 2940.0;
    SetLength(TruncateWithin<uint32_t>(rate / kReferenceRate * kReferenceLength, 1, kMaxLength));
}

void VariableDelay::Process(Q23Word* samples, int32_t n, uint32_t step) {
    const uint32_t length = Length, limit = ReadLimit;
    uint32_t write = WriteIndex, read = ReadPos;
    for (int32_t i = 0; i < n; ++i) {
        // The input must be stored first, because the output overwrites it in the same place.
        Buffer[write] = samples[i];
        samples[i] = Buffer[read >> kFractionBits];
        if (++write >= length) write = 0;
        read += step;
        if (read >= limit) read -= limit;
    }
    WriteIndex = write;
    ReadPos = read;
}

}  // namespace qxdsp
