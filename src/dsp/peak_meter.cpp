#include "dsp/peak_meter.h"

#include <cstdlib>

namespace qxdsp {
namespace {

constexpr int32_t kFirstFall = 83;
constexpr int32_t kFallGrowth = 16782248;  // 1.0003, in units of 2^-24

}  // namespace

void PeakMeter(const Q23Word* in, Setting<Q23Word>& level, Q23Word& step, int32_t frames) {
    // The level is an unsigned word: the lowest sample, of magnitude 1.0, leaves 0x80000000 in it.
    auto peak = static_cast<int32_t>(static_cast<uint32_t>(level.Load()) >> 8);
    int32_t fall = ValueOf(step);
    for (int32_t i = 0; i < frames; ++i) {
        peak = std::max(peak - fall, 0);
        fall = RoundQ48(Product(fall, kFallGrowth));
        if (const int32_t magnitude = std::abs(ValueOf(in[i])); peak < magnitude) {
            peak = magnitude;
            fall = kFirstFall;
        }
    }
    level = static_cast<Q23Word>(static_cast<uint32_t>(peak) << 8);
    step = WordOf(fall);
}

}  // namespace qxdsp
