#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "dsp/design/biquad_design.h"
#include "dsp/design/cascade_design.h"
#include "effects/scal/scal_params.h"

namespace qxdsp {
namespace {

using Switches = PerChannel<SCalState::Switch>;

struct BaseCurveField {
    static BaseCurveField Read(ByteCursor& in) {
        BaseCurveField curve{ByteCursor_ReadU16(in), {}};
        in.RefuseUnless(curve.Count <= kBaseCurveRoom);
        for (int32_t i = 0; i < curve.Count && !in.Refused(); ++i) curve.Values[i] = ReadCurveValue(in);
        return curve;
    }

    int32_t Count;
    BaseCurveValues Values;
};

struct CurveFitField {
    static CurveFitField Read(ByteCursor& in) {
        constexpr uint32_t kValuesPerFilter = 3;
        CurveFitField fit{ByteCursor_ReadU16(in) / kValuesPerFilter, {}};
        in.RefuseUnless(fit.Count <= kCurveFitFilters);
        for (uint32_t i = 0; i < fit.Count && !in.Refused(); ++i) fit.Filters[i] = in.Read<BellSettings>();
        return fit;
    }

    uint32_t Count;
    std::array<BellSettings, kCurveFitFilters> Filters;
};

void SCal_SendFirTaps(ParamSetter& set, const SCalState& state, int32_t channel) {
    const FirTaps& block = state.FirBlock[channel];
    set.Queue(block.Shift, ParamId_SCalFirShiftL + channel);
    set.Queue(block.Count, ParamId_SCalFirTapCountL + channel);

    std::vector<uint32_t> words(block.FixedTaps, block.FixedTaps + block.Count);
    // A place of fixed size takes nothing but a value of that size.
    if (set.Version().HasFixedBuffers()) words.resize(kFirMaxTaps);
    set.QueueWords(words, ParamId_SCalFirTapsL + channel);
}

bool HasOldPreset(const SCalState& state) { return SCal_IsOldPresetVersion(state.Head.PresetVersion); }

// A design beyond single precision has overflowed at its peak at least. No shift brings such a tap into a
// word, and without it the FIR is silent or saturates at every sample. Whatever single precision holds is
// converted as it is, however loud.
bool HoldsEveryTap(std::span<const float> taps) {
    return std::all_of(taps.begin(), taps.end(), [](float tap) { return std::isfinite(tap); });
}

// Designs the channels' FIRs into `trial` as a rebuild would with `record`, and tells whether every channel
// that has a FIR can take its design. Each call that designs judges on a copy first, so that one which would
// silence a channel is refused with the curves, the record, the FIRs and the DSP as they were.
bool DesignsWithinRange(SCalFirDesign& trial, const SCalState& state, const SCalCurveRecord& record,
                        std::initializer_list<int32_t> channels, int32_t sampleRate) {
    const auto build = HasOldPreset(state) ? SCal_BuildFirLegacy : SCal_BuildFir;
    for (const int32_t c : channels) {
        build(trial, record, c, sampleRate);
        if (!HoldsEveryTap(std::span(trial.DesignedTaps[c]).first(trial.TapCount[c]))) return false;
    }
    return true;
}

void ConvertAndSendFir(ParamSetter& set, SCalState& state, int32_t channel, WordFormat format) {
    const auto setTaps = format == WordFormat::Old ? FirFilter::SetTapsLegacy : FirFilter::SetTaps;
    setTaps(std::span(state.FirDesign.DesignedTaps[channel]).first<kFirMaxTaps>(),
            state.FirDesign.TapCount[channel], state.FirBlock[channel]);
    SCal_SendFirTaps(set, state, channel);
}

// Puts `record` in force and sends both channels' FIRs as designed with it.
void RebuildBothFirs(ParamSetter& set, SCalState& state, const SCalCurveRecord& record) {
    const auto trial = std::make_unique<SCalFirDesign>(state.FirDesign);
    set.Payload.RefuseUnless(DesignsWithinRange(*trial, state, record, {0, 1}, set.SignedRate()));
    if (set.Payload.Refused()) return;

    state.Curve = record;
    state.FirDesign = *trial;
    for (int32_t c = 0; c < kChannels; ++c) ConvertAndSendFir(set, state, c, set.Version().Format());
}

void StoreBaseCurve(SCalFirDesign& design, int32_t channel, const BaseCurveField& curve) {
    design.BaseCurveCount[channel] = curve.Count;
    design.BaseCurve[channel] = curve.Values;
}

void SetBaseCurve(ParamSetter& set, SCalState& state, int32_t channel) {
    set.Take([&](const BaseCurveField& curve, uint16_t requestedTaps) {
        SCalFirDesign& design = state.FirDesign;

        // A curve that is only stored is judged with the channel's tap count as it is, as the next rebuild
        // would design it.
        const bool designs = requestedTaps > 0 && requestedTaps <= kFirTapRoom;
        const auto trial = std::make_unique<SCalFirDesign>(design);
        StoreBaseCurve(*trial, channel, curve);
        if (designs) trial->TapCount[channel] = std::min<int32_t>(requestedTaps, kFirMaxTaps);
        set.Payload.RefuseUnless(DesignsWithinRange(*trial, state, state.Curve, {channel}, set.SignedRate()));
        if (set.Payload.Refused()) return;

        // Too many taps are reported as a refusal, but the curve stays for the next design.
        set.Payload.RefuseUnless(requestedTaps <= kFirTapRoom);
        if (!designs) return StoreBaseCurve(design, channel, curve);

        const int32_t taps = trial->TapCount[channel];
        std::optional<AudioExclusion<uint32_t>> exclusion;
        if (taps != design.TapCount[channel]) exclusion.emplace(state.FirUpdate, state.Head.Busy);
        StoreBaseCurve(design, channel, curve);
        design.TapCount[channel] = taps;
        design.DesignedTaps[channel] = trial->DesignedTaps[channel];

        // Here the preset chooses the tap format, not the module: old tunings were made by ear with that
        // order.
        ConvertAndSendFir(set, state, channel, HasOldPreset(state) ? WordFormat::Old : WordFormat::New);
    });
}

void SetCurveEnabled(ParamSetter& set, SCalState& state) {
    set.Take([&](bool on) {
        SCalCurveRecord record = state.Curve;
        record.CurveEnabled = on;
        RebuildBothFirs(set, state, record);
    });
}

void SetCurveFit(ParamSetter& set, SCalState& state, int32_t channel) {
    set.Take([&](const CurveFitField& fit) {
        std::optional<AudioExclusion<uint32_t>> exclusion;
        if (fit.Count != state.CurveFitCount[channel])
            exclusion.emplace(state.CurveFitUpdate, state.Head.Busy);
        set.Store(state.CurveFitCount[channel], fit.Count, ParamId_SCalCurveFitFiltCountL + channel);

        const ParamId first = channel == 0 ? ParamId_SCalCurveFitFiltL : ParamId_SCalCurveFitFiltR;
        for (uint32_t i = 0; i < fit.Count; ++i) {
            BiquadCoeffBlock& block = state.CurveFitCoeffs[channel][i];
            set.Convert(block, set.Design(BiquadSetPeak, fit.Filters[i]), WordFormat::New);
            set.Queue(block, first + i);
        }
    });
}

// A fixed filter has one parameter for the switches of both channels; its sections follow that in the map,
// the left channel's first.
void StoreFixedFilter(ParamSetter& set, Switches& enable, ParamId enableId, int32_t channel, bool on,
                      std::span<BiquadCoeffBlock> blocks, std::span<const BiquadDesign> sections) {
    for (size_t s = 0; s < blocks.size(); ++s) set.Convert(blocks[s], sections[s]);
    enable[channel] = on;

    if (set.IsAvailable(enableId)) set.Queue(enable, enableId);
    for (size_t s = 0; s < blocks.size(); ++s)
        set.Queue(blocks[s], enableId + 1 + channel * blocks.size() + s);
}

void SetHighPass(ParamSetter& set, SCalState& state, int32_t channel) {
    set.Take([&](bool on, float cutoff) {
        std::array<BiquadCoeffs, SCalState::kHPassSections> sections{};
        DesignButterworthHighPass(sections, 2 * SCalState::kHPassSections, cutoff, set.SampleRate);
        std::array<BiquadDesign, SCalState::kHPassSections> designs{};
        for (size_t s = 0; s < designs.size(); ++s) designs[s] = Designed(sections[s], kPassingStandIn);
        StoreFixedFilter(set, state.EnableHPass, ParamId_SCalEnableHPass, channel, on,
                         state.HPassCoeffs[channel], designs);
    });
}

void SetCut(ParamSetter& set, Switches& enable, PerChannel<BiquadCoeffBlock>& blocks, ParamId enableId,
            int32_t channel) {
    set.Take([&](bool on, BellSettings bell) {
        const BiquadDesign section = set.Design(BiquadSetPeak, bell, on);
        StoreFixedFilter(set, enable, enableId, channel, on, {&blocks[channel], 1}, {&section, 1});
    });
}

}  // namespace

bool SCal_SetFilterParameter(ParamSetter& set, SCalState& state, int32_t leftId, int32_t channel) {
    // clang-format off
    switch (leftId) {
    case SCalParam_ChannelBypassL:  set.Switch(state.ChannelBypass[channel], kHostOnly); break;
    case SCalParam_HPassL:          SetHighPass(set, state, channel); break;
    case SCalParam_LowCutL:         SetCut(set, state.EnableLowCut, state.LowCutCoeffs, ParamId_SCalEnableLowCut, channel); break;
    case SCalParam_MidCutL:         SetCut(set, state.EnableMidCut, state.MidCutCoeffs, ParamId_SCalEnableMidCut, channel); break;
    case SCalParam_EdgeCutL:        SetCut(set, state.EnableEdgeCut, state.EdgeCutCoeffs, ParamId_SCalEnableEdgeCut, channel); break;
    case SCalParam_SibCutL:         SetCut(set, state.EnableSibCut, state.SibCutCoeffs, ParamId_SCalEnableSibCut, channel); break;
    case SCalParam_BaseCurveL:      SetBaseCurve(set, state, channel); break;
    case SCalParam_EnableCurveL:    SetCurveEnabled(set, state); break;
    case SCalParam_EnableCurveFitL: set.Switch(state.EnableCurveFit[channel], ParamId_SCalEnableCurveFitL + channel); break;
    case SCalParam_CurveFitL:       SetCurveFit(set, state, channel); break;
    default:                        return false;
    }
    // clang-format on
    return true;
}

void SCal_SetCurveRecord(ParamSetter& set, SCalState& state) {
    // The parser has a copy of the cursor, so the host is told of no bytes taken.
    SCalCurveRecord record = state.Curve;
    if (SCal_ParseCurve(record, set.Payload)) RebuildBothFirs(set, state, record);
}

}  // namespace qxdsp
