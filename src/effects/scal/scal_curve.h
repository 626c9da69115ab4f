// The curves behind SCal's FIR filters: a base curve per channel, and a record of up to 20 bands whose gains
// can be laid over both. All levels are in dB. Control side only.
#pragma once

#include <array>
#include <cstddef>

#include "dsp/fir.h"
#include "dsp/stereo_block.h"
#include "util/byte_cursor.h"

namespace qxdsp {

inline constexpr int32_t kBaseCurveRoom = 512;
using BaseCurveValues = std::array<float, kBaseCurveRoom>;  // by band of the FreqBandTable

struct SCalFirDesign {
    PerChannel<int32_t> BaseCurveCount;  // the values received; the rest are 0
    PerChannel<BaseCurveValues> BaseCurve;
    PerChannel<int32_t> TapCount;  // 0: the channel has no design
    PerChannel<std::array<float, kFirTapRoom>> DesignedTaps;
};
static_assert(offsetof(SCalFirDesign, TapCount) == 4104 && sizeof(SCalFirDesign) == 36880);

struct SCalCurveRecord {
    static constexpr int32_t kMaxBands = 20;
    using PerBand = std::array<float, kMaxBands>;

    struct Band {
        float Frequency;  // Hz, for the loudness contours
        float Position;   // a fractional index into the base curve
    };

    bool CurveEnabled;
    float FromPhon;
    PerBand FromSpl;
    float ToPhon;
    PerChannel<float> BalanceOffset;
    PerBand ToSpl;
    int32_t BandCount;
    PerChannel<float> ChannelOffset;
    std::array<Band, kMaxBands> Bands;
    PerChannel<PerBand> BandValue;  // as received
    PerChannel<PerBand> BandGain;   // as applied
    bool BaseCurveOnly;
    bool LoudnessCompensation;
    bool ApplyCorrection;
    float RangeLimit;
};
static_assert(offsetof(SCalCurveRecord, BandCount) == 180 && offsetof(SCalCurveRecord, BandGain) == 512);
static_assert(sizeof(SCalCurveRecord) == 680);

// A value of a curve. One that is not finite refuses the payload.
float ReadCurveValue(ByteCursor& payload);

// Reads a curve record and computes its band gains. False, with nothing changed, when the payload is refused.
bool SCal_ParseCurve(SCalCurveRecord& record, ByteCursor payload);

// Design a channel's DesignedTaps from its base curve and, where it applies, the record.
void SCal_BuildFir(SCalFirDesign& design, const SCalCurveRecord& record, int32_t channel, int32_t sampleRate);
void SCal_BuildFirLegacy(SCalFirDesign& design, const SCalCurveRecord& record, int32_t channel,
                         int32_t sampleRate);

// Such presets were tuned with the legacy design.
constexpr bool SCal_IsOldPresetVersion(uint32_t presetVersion) { return presetVersion < 0x100008; }

}  // namespace qxdsp
