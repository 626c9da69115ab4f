/*
 * Turns the host's AutoLevel messages into the fixed-point settings that the audio code reads.
 * AutoLevel_SetParameter picks a helper by id; the helper takes the payload's fields through a
 * ParamSetter, writes the converted values to the state and queues them under their map ids.
 * AutoLevel_ReadWriteData answers requests for spectra and filter designs from the same state.
 * AutoLevel_Initialize has to run first, since it sets the defaults, constructs the taps and
 * installs these operations; AutoLevel_Free destroys the taps again.
 */
#include "dsp/design/biquad_design.h"
#include "effects/auto_level/auto_level.h"
#include "effects/param_setter.h"

namespace qxdsp {
namespace {

// 1 / sqrt(2). Both sections of a crossover cascade share one coefficient block, so the same
// Butterworth filter runs twice. That makes the Linkwitz-Riley response: 3 dB down at the split
// per pass, 6 dB in total.
constexpr double kButterworthQ = 0.7071067811865476;

// The two optional last fields of payloads.
struct OutputGainField {
    static OutputGainField Read(ByteCursor& in) {
        // With fewer than four bytes left the field counts as absent, and 0 dB leaves the band's
        // output gain at 1.
        return {in.Remaining() >= sizeof(float) ? in.Read<float>() : 0.0f};
    }
    float Db;
};

struct FilterTypeField {
    static FilterTypeField Read(ByteCursor& in) {
        // A payload that ends here selects the peak filter.
        return {in.Remaining() > 0 ? in.Read<int16_t>() : int16_t{LCFilterType_Peak}};
    }
    int16_t Type;
};

void AutoLevel_SetCrossoverLowPass(ParamSetter& set, AutoLevelState& state, float frequency, int32_t split) {
    set.Store(state.XoverLP[split],
              Designed(BiquadSetLowPass, frequency, kButterworthQ, set.SampleRate, true),
              ParamId_AutoLevelXoverLP0 + split);
}

void AutoLevel_SetCrossoverHighPass(ParamSetter& set, AutoLevelState& state, float frequency, int32_t split) {
    set.Store(state.XoverHP[split],
              Designed(BiquadSetHighPass, frequency, kButterworthQ, set.SampleRate, true),
              ParamId_AutoLevelXoverHP0 + split);
}

void AutoLevel_SetCrossoverAllPass(ParamSetter& set, AutoLevelState& state, float frequency, int32_t split) {
    // Frequency and Q must match those of the split's low-pass and high-pass. The two outputs of
    // such a split add up to exactly this second-order all-pass, so a band sent through it gets
    // the phase that the split gave the bands below.
    set.Store(state.XoverAP[split],
              DesignedAllPass(frequency, kButterworthQ, set.SampleRate, true, kSecondOrderAllPass),
              ParamId_AutoLevelXoverAP0 + split);
}

// Hosts send the edges of each band. The lowest has only an upper one, and a lower one is the split before.
void SetLowestSplit(ParamSetter& set, AutoLevelState& state) {
    // One frequency sets three filters, so that the low-pass, high-pass and all-pass of a split
    // stay in step.
    set.Take([&](float frequency) {
        AutoLevel_SetCrossoverLowPass(set, state, frequency, 0);
        AutoLevel_SetCrossoverHighPass(set, state, frequency, 0);
        AutoLevel_SetCrossoverAllPass(set, state, frequency, 0);
    });
}

void SetSplit(ParamSetter& set, AutoLevelState& state, int32_t split) {
    // The first field, the lower edge, is read but not used. For edges of 200 and 1000 Hz in the
    // message for split 1, split 1 moves to 1000 Hz and split 0 stays where it is.
    set.Take([&](float, float frequency) {
        AutoLevel_SetCrossoverHighPass(set, state, frequency, split);
        AutoLevel_SetCrossoverLowPass(set, state, frequency, split);
        AutoLevel_SetCrossoverAllPass(set, state, frequency, split);
    });
}

void SetInputLevel(ParamSetter& set, AutoLevelState& state) {
    set.Take([&](float db) {
        const float gain = DbToLinear(db);
        state.MBCInputLevel = set.GainWord(gain);
        // A linear input gain of 2 gives a bypass gain of 0.5, so a band without its compressor
        // returns to its former level. A gain of 0 has no inverse; the test avoids the division
        // and gives 0.
        state.MBCBypassGain = set.GainWord(gain > 0.0f ? 1.0f / gain : 0.0f);
        // Both words go out together under the first one's id, since a new input level without its
        // new inverse would change the level of bypassed bands.
        const std::array words{static_cast<uint32_t>(state.MBCInputLevel),
                               static_cast<uint32_t>(state.MBCBypassGain)};
        set.QueueWords(words, ParamId_AutoLevelMBCInputLevel);
    });
}

// The band's gain, the LC weights and the LC filters have the new format on every module.
void SetBand(ParamSetter& set, AutoLevelState& state, int32_t index) {
    // The parameters stand in the order of the payload's fields, so reordering them changes the
    // message format.
    set.Take([&](bool enableComp, bool solo, float targetDb, float decayMs, float attackMs, float releaseMs,
                 float minGainDb, float maxGainDb, OutputGainField output) {
        AutoLevelBand& band = state.MBCBand[index];
        // Both switches share one word: with compressor and solo on, it is 0x00010001.
        band.SetSwitches(enableComp, solo);
        band.OutGain = ToQ23QuarterRounded(DbToLinear(output.Db));

        PeakCompressorParams& params = state.MBCCompParams[index];
        params.Target.Store(set.TargetPair(targetDb));
        params.EnvDecay.Store(set.DecayPair(decayMs));
        params.Attack.Store(set.DecayPair(attackMs));
        params.Release.Store(set.ReleasePair(releaseMs));
        params.MinGain.Store(set.GainPair(minGainDb));
        params.MaxGain.Store(set.GainPair(maxGainDb));

        // Queued once the whole set is stored, so the compressor's six pairs travel as one item.
        // The band's gain and switches follow as a second one.
        set.Queue(params, ParamId_AutoLevelMBCComp0 + index);
        set.Queue(band, ParamId_AutoLevelMBCEnableSoloOutGainComp0 + index);
    });
}

BiquadDesign DesignLCFilter(const ParamSetter& set, const BellSettings& bell, int16_t type) {
    switch (type) {
    case LCFilterType_HighShelf: return set.Design(BiquadSetHighShelf, bell);
    case LCFilterType_HighPass:
        // The high-pass takes just the frequency and Q from the bell settings. A type without a
        // case of its own becomes a peak.
        return Designed(BiquadSetHighPass, bell.Frequency, bell.Q, set.SampleRate, true);
    default: return set.Design(BiquadSetPeak, bell);
    }
}

// The filter follows its switch in the map.
void SetLCFilter(ParamSetter& set, Setting<uint32_t>& enable, BiquadCoeffBlock& block, ParamId enableId) {
    set.Take([&](bool on, BellSettings bell, FilterTypeField filter) {
        // The new coefficients are converted before the switch is stored, so that switching the
        // filter on does not come ahead of its design. The block's map id must directly follow
        // that of the switch.
        set.Convert(block, DesignLCFilter(set, bell, filter.Type), WordFormat::New);
        set.Store(enable, on, enableId);
        set.Queue(block, enableId + 1);
    });
}

// `control` refers to either LCPivot or LCValue in the state. The weights depend on both, so a
// change of one recomputes and queues all four gain words.
void SetLCControl(ParamSetter& set, AutoLevelState& state, float& control) {
    set.Take([&](float db) {
        control = DbToLinear(db);
        AutoLevel_UpdateWetDry(state);
        set.Queue(state.LCWetDry, ParamId_AutoLevelLCWetDry);
    });
}

}  // namespace

// With a pivot of 0.8, a value of 0.9 gives Wet1 = 0.1 / 0.2 = 0.5 and Wet2 = 0, and a value of
// 0.4 gives Wet2 = 0.5 and Wet1 = 0. At the pivot both filters are fully dry. While value and
// pivot lie within 0 to 1, the comparisons also keep the divisors from being 0: a value above the
// pivot implies a pivot below 1.
AutoLevelWeights AutoLevel_ComputeWetDryWeights(float value, float pivot) {
    const float wet1 = value > pivot ? (value - pivot) / (1.0f - pivot) : 0.0f;
    const float wet2 = value < pivot ? (pivot - value) / pivot : 0.0f;
    return {.Wet2 = wet2, .Dry2 = 1.0f - wet2, .Wet1 = wet1, .Dry1 = 1.0f - wet1};
}

void AutoLevel_UpdateWetDry(AutoLevelState& state) {
    state.LCWeights = AutoLevel_ComputeWetDryWeights(state.LCValue, state.LCPivot);
    // Index 0 belongs to filter 1, although AutoLevelWeights lists filter 2 first.
    state.LCWetDry[0].Wet = ToQ23QuarterRounded(state.LCWeights.Wet1);
    state.LCWetDry[0].Dry = ToQ23QuarterRounded(state.LCWeights.Dry1);
    state.LCWetDry[1].Wet = ToQ23QuarterRounded(state.LCWeights.Wet2);
    state.LCWetDry[1].Dry = ToQ23QuarterRounded(state.LCWeights.Dry2);
}

void AutoLevel_Initialize(EffectComponent& component) {
    auto& state = StateOf<AutoLevelState>(component);
    AutoLevel_SetDefaults(component);
    for (TapSlot& tap : state.TapsA) tap.Construct(component.SampleRate);
    for (TapSlot& tap : state.TapsB) tap.Construct(component.SampleRate);
    // Installed last, when the defaults and the taps that these operations work on are in place.
    component.SetParameter = AutoLevel_SetParameter;
    component.ReadWriteData = AutoLevel_ReadWriteData;
    component.Process = AutoLevel_Process;
}

void AutoLevel_Free(EffectComponent& component) {
    auto& state = StateOf<AutoLevelState>(component);
    for (TapSlot& tap : state.TapsA) tap.Destroy();
    for (TapSlot& tap : state.TapsB) tap.Destroy();
}

void AutoLevel_SetParameter(EffectComponent& component, int32_t id, ByteCursor& payload) {
    auto& state = StateOf<AutoLevelState>(component);
    ParamSetter set(component, payload);
    // clang-format off
    switch (id) {
    case EffectParam_Enable:           return set.Switch(component.Enable, ParamId_AutoLevelEnable);
    case EffectParam_Lock:             return set.Switch(component.Lock, ParamId_LockAutoLevel);
    case EffectParam_Level:            return set.Gain(state.Level, ParamId_AutoLevelLevel);

    case AutoLevelParam_EnableMBC:     return set.Switch(state.EnableMBC, ParamId_AutoLevelEnableMBC);
    case AutoLevelParam_MBCInputLevel: return SetInputLevel(set, state);
    case AutoLevelParam_Split0:        return SetLowestSplit(set, state);
    case AutoLevelParam_Split1:
    case AutoLevelParam_Split2:
    // The offset from the first id is the split's index, so these ids must stay consecutive. The
    // bands below rely on the same.
    case AutoLevelParam_Split3:        return SetSplit(set, state, id - AutoLevelParam_Split0);
    // The top band has no split above it, so its upper edge is read and dropped.
    case AutoLevelParam_TopBandEdge:   return set.Take([](float) {});
    case AutoLevelParam_Band0:
    case AutoLevelParam_Band1:
    case AutoLevelParam_Band2:
    case AutoLevelParam_Band3:
    case AutoLevelParam_Band4:         return SetBand(set, state, id - AutoLevelParam_Band0);

    case AutoLevelParam_EnableLC:      return set.Switch(state.EnableLC, ParamId_AutoLevelEnableLC);
    case AutoLevelParam_LCFilt1:       return SetLCFilter(set, state.EnableLCFilt1, state.LCFilt1, ParamId_AutoLevelEnableLCFilt1);
    case AutoLevelParam_LCFilt2:       return SetLCFilter(set, state.EnableLCFilt2, state.LCFilt2, ParamId_AutoLevelEnableLCFilt2);
    case AutoLevelParam_LCPivot:       return SetLCControl(set, state, state.LCPivot);
    case AutoLevelParam_LCValue:       return SetLCControl(set, state, state.LCValue);
    }
    // clang-format on
}

// An id without a case leaves the reply as it came.
void AutoLevel_ReadWriteData(EffectComponent& component, int32_t id, ByteCursor& request,
                             ReplyCursor& reply) {
    auto& state = StateOf<AutoLevelState>(component);
    switch (id) {
    case AutoLevelData_EnableTapA: return EnableTap(component, state.TapGuardA, state.TapsA, request);
    case AutoLevelData_SpectrumA: return AnalyseTap(state.TapsA, request, reply);
    case AutoLevelData_EnableTapB: return EnableTap(component, state.TapGuardB, state.TapsB, request);
    case AutoLevelData_SpectrumB: return AnalyseTap(state.TapsB, request, reply);
    case AutoLevelData_LCFilt1: return WriteDesign(state.LCFilt1, reply);
    case AutoLevelData_LCFilt2: return WriteDesign(state.LCFilt2, reply);
    }
}

}  // namespace qxdsp
