#include "dsp/peak_meter.h"

#include <cstdlib>

namespace qxdsp {
namespace {

constexpr int32_t kFirstFall = 83;
constexpr int32_t kFallGrowth = 16782248;  // 1.0003, in units of 2^-24

// The meter words are unsigned: the lowest sample has a magnitude of 1.0, which leaves the level as
// 0x80000000 and must come back as that magnitude, not as -1.
int32_t MagnitudeOf(Q23Word level) { return static_cast<int32_t>(static_cast<uint32_t>(level) >> 8); }

}  // namespace

void PeakMeter(const Q23Word* in, Setting<Q23Word>& level, Q23Word& step, int32_t frames) {
    int32_t peak = MagnitudeOf(level);
    int32_t fall = MagnitudeOf(step);
    for (int32_t i = 0; i < frames; ++i) {
        peak = std::max(peak - fall, 0);
        fall = RoundQ48(Product(fall, kFallGrowth));
        if (const int32_t magnitude = std::abs(ValueOf(in[i])); peak < magnitude) {
            peak = magnitude;
            fall = kFirstFall;
        }
    }
    level = WordOf(peak);
    step = WordOf(fall);
}

}  // namespace qxdsp
