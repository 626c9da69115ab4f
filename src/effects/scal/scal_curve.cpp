/*
 * Turns a received curve record into gains per band, and base curves with those gains into FIR
 * taps. SCal_ParseCurve works on a copy of the record, computes BandGain there and replaces the
 * record only on success. The two FIR builders later join the band gains with straight lines, add
 * them to a copy of the channel's base curve and give the sum to a designer, which fills
 * DesignedTaps. They only read BandGain, so a changed record needs a new parse before its gains
 * count.
 */
#include "effects/scal/scal_curve.h"

#include <qxdsp/qxdsp.h>

#include <cmath>
#include <numeric>
#include <span>

#include "dsp/design/fir_design.h"
#include "dsp/design/iso226.h"

namespace qxdsp {
namespace {

constexpr int32_t kMaxBands = SCalCurveRecord::kMaxBands;
// Applied by band index, whatever the band's frequency. Values not listed are 0, so only bands 3
// to 7 change.
constexpr SCalCurveRecord::PerBand SCalCurveCorrection{0, 0, 0, -2, -3, -4, -3, -1};
constexpr int32_t kLoudnessReferenceBand = 3;

using Gains = PerChannel<std::span<float>>;

// Bands beyond those that fit are read past, so that the fields after them are found.
void ReadRecord(ByteCursor& in, SCalCurveRecord& record) {
    ByteCursor_ReadU16(in);
    const int32_t sent = ByteCursor_ReadU16(in);
    // With 24 bands sent, 20 are stored and the last 4 of each list are read and dropped.
    record.BandCount = std::min(sent, kMaxBands);
    for (int32_t i = 0; i < sent; ++i) {
        const SCalCurveRecord::Band band{ReadCurveValue(in), ReadCurveValue(in)};
        if (i < kMaxBands) record.Bands[i] = band;
    }
    for (int32_t c = 0; c < kChannels; ++c) {
        for (int32_t i = 0; i < sent; ++i) {
            const float value = ReadCurveValue(in);
            if (i < kMaxBands) record.BandValue[c][i] = value;
        }
        record.ChannelOffset[c] = ReadCurveValue(in);
    }
    record.RangeLimit = ReadCurveValue(in);
    record.FromPhon = ReadCurveValue(in);
    const uint32_t flags = ByteCursor_ReadU8(in);
    record.ApplyCorrection = flags & CurveFlag_ApplyCorrection;
    record.BaseCurveOnly = flags & CurveFlag_BaseCurveOnly;
    record.LoudnessCompensation = flags & CurveFlag_LoudnessCompensation;
    record.ToPhon = ReadCurveValue(in);
    const float balance = ReadCurveValue(in);
    // The balance lowers one channel and raises neither: +3 gives {-3, 0} and -3 gives {0, -3}.
    record.BalanceOffset = {balance > 0 ? -balance : 0.0f, balance < 0 ? balance : 0.0f};
}

void Offset(std::span<float> gains, float db) {
    for (float& gain : gains) gain += db;
}

float Mean(std::span<const float> gains) {
    return std::accumulate(gains.begin(), gains.end(), 0.0f) / static_cast<float>(gains.size());
}

float Median(std::span<const float> gains) {
    const size_t n = gains.size();
    SCalCurveRecord::PerBand sorted{};
    // Sorts into a copy, as the gains must stay in band order. With 8 gains the result is the mean
    // of sorted[3] and sorted[4].
    std::partial_sort_copy(gains.begin(), gains.end(), sorted.begin(), sorted.end());
    return n % 2 ? sorted[n / 2] : (sorted[(n - 1) / 2] + sorted[n / 2]) * 0.5f;
}

// Cuts one channel's gains to +-limit. The other channel follows by as much, but not past 0.
void LimitRange(std::span<float> gains, std::span<float> others, float limit) {
    for (size_t i = 0; i < gains.size(); ++i) {
        if (gains[i] > limit) {
            // With a limit of 6, gains of 8 and 5 become 6 and 3, while 8 and 1 become 6 and 0.
            const float excess = gains[i] - limit;
            gains[i] -= excess;
            others[i] = others[i] >= excess ? others[i] - excess : 0.0f;
        } else if (gains[i] < -limit) {
            const float excess = gains[i] + limit;
            gains[i] -= excess;
            others[i] = excess >= others[i] ? others[i] - excess : 0.0f;
        }
    }
}

// Keeps each channel within half the range of its median, and the medians within the range of each other.
void ConfineGains(const Gains& gains, float range) {
    PerChannel<float> median{Median(gains[0]), Median(gains[1])};
    for (int32_t c = 0; c < kChannels; ++c) Offset(gains[c], -median[c]);
    // The medians are out by now, so the limit applies around each channel's own.
    for (int32_t c = 0; c < kChannels; ++c) LimitRange(gains[c], gains[1 - c], range * 0.5f);

    const float spread = median[0] - median[1];
    if (std::fabs(spread) > 0 && std::fabs(spread) > range) {
        const float limited = spread * (range / std::fabs(spread));
        // With a range of 10, medians of 4 and -12 become 10 and 0. The shift common to both
        // channels drops out when ComputeBandGains subtracts the quieter mean.
        median = spread > 0 ? PerChannel<float>{limited, 0.0f} : PerChannel<float>{0.0f, -limited};
    }
    for (int32_t c = 0; c < kChannels; ++c) Offset(gains[c], median[c]);
}

float LoudnessDifference(const SCalCurveRecord& record, int32_t band) {
    // If the band lies 20 dB above the reference band at the old loudness and 30 dB at the new
    // one, it gets 10 dB. The reference band itself gets 0.
    return (record.ToSpl[band] - record.ToSpl[kLoudnessReferenceBand]) -
           (record.FromSpl[band] - record.FromSpl[kLoudnessReferenceBand]);
}

void ComputeBandGains(SCalCurveRecord& record) {
    const int32_t count = record.BandCount;
    // Mean and Median need at least one gain. Old gains may stay, since CurveToDesign ignores them
    // at a count of 0.
    if (count == 0) return;

    const Gains gains{std::span(record.BandGain[0]).first(count), std::span(record.BandGain[1]).first(count)};
    for (int32_t i = 0; i < count; ++i) {
        record.FromSpl[i] = static_cast<float>(Iso226PhonToSpl(record.FromPhon, record.Bands[i].Frequency));
        record.ToSpl[i] = static_cast<float>(Iso226PhonToSpl(record.ToPhon, record.Bands[i].Frequency));
        for (int32_t c = 0; c < kChannels; ++c) {
            gains[c][i] = record.BandValue[c][i] + record.ChannelOffset[c];
            if (record.ApplyCorrection) gains[c][i] += SCalCurveCorrection[i];
        }
    }
    ConfineGains(gains, record.RangeLimit);

    // Taken before either channel is shifted: means of -2 and 3 become 0 and 5. Loudness and
    // balance are added afterwards, so they are neither levelled out here nor confined to the
    // range.
    const float quieterMean = std::min(Mean(gains[0]), Mean(gains[1]));
    for (int32_t c = 0; c < kChannels; ++c) {
        Offset(gains[c], -quieterMean);
        if (record.LoudnessCompensation) {
            for (int32_t i = 0; i < count; ++i) gains[c][i] += LoudnessDifference(record, i);
        }
        Offset(gains[c], record.BalanceOffset[c]);
    }
}

struct CurvePoint {
    float Position, Gain;
};

// Adds a straight line in whole steps from its start, which may be fractional and may lie anywhere.
void AddSegment(BaseCurveValues& curve, CurvePoint from, CurvePoint to) {
    const float inverseWidth = 1.0f / (to.Position - from.Position);
    // Keeps the index inside the curve. The end point is left out, so a segment from 0 to 4 fills
    // 0 to 3 and the next one starts at 4.
    const float end = std::min<float>(to.Position, kBaseCurveRoom);
    float x = from.Position < 0 ? from.Position - std::trunc(from.Position) : from.Position;
    while (x < end) {
        curve[static_cast<size_t>(x)] +=
            (x - from.Position) * (to.Gain - from.Gain) * inverseWidth + from.Gain;
        x += 1.0f;
    }
}

BaseCurveValues CurveToDesign(const SCalFirDesign& design, const SCalCurveRecord& record, int32_t channel) {
    // A copy, so that repeated designs do not pile the gains onto the base curve.
    BaseCurveValues curve = design.BaseCurve[channel];
    if (!record.CurveEnabled || record.BaseCurveOnly || record.BandCount == 0) return curve;

    CurvePoint previous{0.0f, 0.0f};
    for (int32_t i = 0; i < record.BandCount; ++i) {
        const CurvePoint next{record.Bands[i].Position, record.BandGain[channel][i]};
        AddSegment(curve, previous, next);
        previous = next;
    }
    // Falls back to 0 dB at the last base value received.
    AddSegment(curve, previous, {static_cast<float>(design.BaseCurveCount[channel] - 1), 0.0f});
    return curve;
}

void BuildFir(decltype(DesignFirFromBands)* designer, SCalFirDesign& design, const SCalCurveRecord& record,
              int32_t channel, int32_t sampleRate) {
    if (design.TapCount[channel] == 0) return;
    const BaseCurveValues curve = CurveToDesign(design, record, channel);
    designer(std::span(curve).first<kFreqBandCount>(),
             std::span(design.DesignedTaps[channel]).first(design.TapCount[channel]), sampleRate);
}

}  // namespace

float ReadCurveValue(ByteCursor& payload) {
    const float value = ByteCursor_ReadF32(payload);
    // The value is returned even when refused, so callers must check Refused before using it.
    payload.RefuseUnless(std::isfinite(value));
    return value;
}

bool SCal_ParseCurve(SCalCurveRecord& record, ByteCursor payload) {
    // Starting from the old record keeps CurveEnabled, which the payload does not carry.
    SCalCurveRecord parsed = record;
    ReadRecord(payload, parsed);
    if (payload.Refused()) return false;
    ComputeBandGains(parsed);
    record = parsed;
    return true;
}

void SCal_BuildFir(SCalFirDesign& design, const SCalCurveRecord& record, int32_t channel,
                   int32_t sampleRate) {
    BuildFir(DesignFirFromBands, design, record, channel, sampleRate);
}

void SCal_BuildFirLegacy(SCalFirDesign& design, const SCalCurveRecord& record, int32_t channel,
                         int32_t sampleRate) {
    BuildFir(DesignFirFromBandsHamming, design, record, channel, sampleRate);
}

}  // namespace qxdsp
