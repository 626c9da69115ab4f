/*
 * Delays samples on a ring, either through Process, where Position is the next sample to read, or
 * through Record and Replay, where it is the next place to write and Replay follows the Record of
 * the same block.
 */
#include "dsp/delay_line.h"

#include "dsp/gain_mix.h"
#include "dsp/time_constants.h"

namespace qxdsp {
namespace {

constexpr int32_t kDefaultDelay = 192;

}  // namespace

void DelayLine::Init(Setting<int32_t>& delay, std::span<Q23Word> ring) {
    Delay = &delay;
    Position = 0;
    Buffer = ring.data();
    Length = static_cast<int32_t>(ring.size());
    delay = std::min(Length, kDefaultDelay);
}

void DelayLine::SetDelayMs(float ms, int32_t sampleRate) {
    *Delay = DelaySamples(ms, static_cast<float>(sampleRate), Length);
}

void DelayLine::Clear() { std::fill_n(Buffer, Length, 0); }

void DelayLine::Process(const Q23Word* in, Q23Word* out, int32_t n) {
    const int32_t length = Length;
    const int32_t delay = std::clamp(Delay->Load(), 0, length);
    int32_t read = Position;
    // With a length of 4, a Position of 3 and a delay of 2, the sample goes to index 1, which is
    // read two samples later.
    int32_t write = (read + delay) % length;
    for (int32_t i = 0; i < n; ++i) {
        // The indices meet for no delay and for the longest; only the order of the accesses tells them apart.
        const Q23Word sample = WordOf(ValueOf(in[i]));
        out[i] = delay == 0 ? sample : Buffer[read];
        Buffer[write] = sample;
        if (++read == length) read = 0;
        if (++write == length) write = 0;
    }
    Position = read;
}

void DelayLine::ProcessGain(const Q23Word* in, Q23Word* out, int32_t n, Q23Word gain) {
    Process(in, out, n);
    GainBlock(out, out, n, gain);
}

void DelayLine::ProcessAdd(const Q23Word* in, Q23Word* sum, int32_t n, Q23Word gain) {
    // The delayed samples need a plane of their own, since sum must keep its contents for the
    // addition.
    Plane delayed;
    Process(in, delayed.data(), n);
    MixAddGain(delayed.data(), sum, n, gain);
}

void DelayLine::Record(const Q23Word* in, int32_t n) {
    const int32_t beforeWrap = std::min(n, Length - Position);
    std::copy_n(in, beforeWrap, Buffer + Position);
    std::copy_n(in + beforeWrap, n - beforeWrap, Buffer);
    Position = (Position + n) % Length;
}

void DelayLine::Replay(int32_t delay, Q23Word* out, int32_t n) const {
    // Adding Length keeps the dividend from going negative. With a length of 10, Position 2, n 4
    // and a delay of 3, the copy starts at 5.
    const int32_t start = (Position + Length - n - delay) % Length;
    const int32_t beforeWrap = std::min(n, Length - start);
    std::copy_n(Buffer + start, beforeWrap, out);
    std::copy_n(Buffer, n - beforeWrap, out + beforeWrap);
}

}  // namespace qxdsp
