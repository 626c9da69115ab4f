#include "dsp/peak_meter.h"

#include <cstdlib>

namespace qxdsp {
namespace {

constexpr int32_t kFirstFall = 83;
constexpr int32_t kFallGrowth = 16782248;  // 1.0003, in units of 2^-24

}  // namespace

void PeakMeter(const Q23Word* in, Setting<Q23Word>& level, Q23Word& step, int32_t frames) {
    int32_t peak = ValueOf(level);
    int32_t fall = ValueOf(step);
    for (int32_t i = 0; i < frames; ++i) {
        peak = std::max(peak - fall, 0);
        fall = RoundQ48(Product(fall, kFallGrowth));
        if (const int32_t magnitude = std::abs(ValueOf(in[i])); peak < magnitude) {
            peak = magnitude;
            fall = kFirstFall;
        }
    }
    // The lowest sample has a magnitude of 1.0, which a word would show as -1.
    level = WordOf(std::min(peak, kMax24));
    step = WordOf(fall);
}

}  // namespace qxdsp
