// Surround widens the image in one of two ways:
//
//   first   each channel - width x shelved mean of both, plus an echo of the result
//   second  cross-feed -> compressor, plus eight bands of the result, each delayed and compressed by itself
#pragma once

#include "dsp/biquad.h"
#include "dsp/compressor.h"
#include "dsp/delay_line.h"
#include "effects/component.h"
#include "params/param_id.h"

namespace qxdsp {

struct SurroundState {
    static constexpr int32_t kBands = 8;
    static constexpr int32_t kMaxBandDelay = 48;
    static constexpr int32_t kRingLength = kMaxBlockFrames + kMaxBandDelay;

    template <class T>
    using PerBand = std::array<T, kBands>;

    EffectComponent Head;
    Setting<Q23Word> Width;  // gain word
    Setting<Q23Word> Level;  // gain word

    BiquadCoeffBlock HSFilt1;
    FixedBiquad HSFilt1Filter;
    BiquadCoeffBlock HSFilt2;
    FixedBiquad HSFilt2Filter;
    BiquadCoeffBlock LSFilt1;
    FixedBiquad LSFilt1Filter;
    BiquadCoeffBlock LSFilt2;
    FixedBiquad LSFilt2Filter;

    Setting<uint32_t> EnableSurroundDelay;
    Setting<Q23Word> SurroundDelayGain;  // gain word of the echo, and of each band
    Setting<uint32_t> EnableSurround2;
    Setting<uint32_t> Surround2EnableComp;  // of the bands; the channels' compressors always run

    // Both ways use these lines.
    PerChannel<std::array<Q23Word, kRingLength>> DelayRing;
    Setting<int32_t> DelaySize;  // samples
    PerChannel<DelayLine> DelayLines;

    PerBand<Setting<uint32_t>> BandDelayL;  // samples
    PerBand<Setting<uint32_t>> BandDelayR;
    PerBand<uint32_t> BandOrderL;  // the bands, from the shortest delay to the longest
    PerBand<uint32_t> BandOrderR;
    PerBand<BiquadCoeffBlock> BandPass;
    PerChannel<PerBand<FixedBiquad>> BandPassFilter;

    PeakCompressorParams CompParams;
    PerChannel<PeakCompressor> Comp;
    PerChannel<PerBand<PeakCompressor>> BandComp;
    Plane Work;
};
static_assert(offsetof(SurroundState, Width) == 96 && offsetof(SurroundState, HSFilt1) == 104);
static_assert(offsetof(SurroundState, EnableSurroundDelay) == 552 &&
              offsetof(SurroundState, DelaySize) == 5048);
static_assert(offsetof(SurroundState, BandDelayL) == 5120 && offsetof(SurroundState, BandPass) == 5248);
static_assert(offsetof(SurroundState, CompParams) == 6528 && sizeof(SurroundState) == 9056);

// The runs of per-band parameters go left, right, left, right; but the DSP has band 2 the other way round.
constexpr ParamId SurroundBandParam(ParamId first, int32_t band, int32_t channel) {
    constexpr int32_t kCrossedBand = 2;
    return first + kChannels * band + (band == kCrossedBand ? 1 - channel : channel);
}

void Surround_Initialize(EffectComponent& component);
inline void Surround_Free(EffectComponent&) {}
void Surround_SetDefaults(EffectComponent& component);
void Surround_Reset(EffectComponent& component);
SetParameterOp Surround_SetParameter;
inline void Surround_ReadWriteData(EffectComponent&, int32_t, ByteCursor&, ReplyCursor&) {}
ProcessOp Surround_Process;

}  // namespace qxdsp
