/*
 * Turns a parameter id and its payload into a change of SCalState, and answers requests to read
 * that state back. SCal_SetParameter deals with single ids in its switch, then with the run of
 * equaliser bands, and offers what is left to the handlers of paired ids. A handler changes the
 * state first and then stores or queues the result under a ParamId. Reads go through
 * SCal_ReadWriteData, which leaves the state as it is and picks a writer by id; most writers first
 * take an index from the request.
 */
#include "effects/scal/scal_params.h"

#include "dsp/design/biquad_design.h"
#include "util/portable_math.h"

namespace qxdsp {
namespace {

using ChannelIndex = IndexField<kChannels>;

// A channel field that also admits kNoAnalysis, which is how a caller ends the analysis. Anything
// else outside 0 to kChannels - 1 is refused, since the number later picks a plane.
struct AnalysisChannelField {
    static AnalysisChannelField Read(ByteCursor& in) {
        const auto channel = in.Read<int16_t>();
        in.RefuseUnless(channel >= SCalState::kNoAnalysis && channel < kChannels);
        return {channel};
    }

    int32_t Channel;
};

// The two channels share the ramp and the level. Process ends the signals once they have faded out.
void SetTestSignal(ParamSetter& set, SCalState& state, SCalState::Tone tone, int32_t channel) {
    // A start puts the gain at its minimum before the unmute ramp runs, so the tone fades in; as
    // the ramp is shared, a tone on the other channel fades in again with it. The muted flag has
    // to be cleared, because SCal_PlayTestSignals ends the tones when it finds it set. The level
    // starts at its target, without a glide. A stop merely turns the ramp round and leaves
    // PlayTone alone, so the tone goes on sounding while it fades.
    set.Take([&](bool start) {
        SoftMuteFixed& ramp = state.ToneRamp;
        const PackedPair level = state.TestToneTargetLevel.Load();
        ramp.StartRamp(!start);
        if (start) {
            ramp.Gain.Store(ramp.SoftMuteMinGain.Load());
            set.Store(ramp.SoftMuteIsMuted, 0, ParamId_ToneSmoothStartStopIsMuted);
            set.Store(state.TestToneLevel, level, ParamId_TestToneLevel);
            set.Store(state.PlayTone[channel], tone, ParamId_SCalPlayToneL + channel);
        }
        set.Queue(ramp.SoftUnmuteRamp, ParamId_ToneSmoothStartRamp);
        set.Queue(ramp.SoftMuteRamp, ParamId_ToneSmoothStopRamp);
    });
}

void SetSineFrequency(ParamSetter& set, SCalState& state) {
    set.Take([&](float frequency) {
        // The frequency is cut to a whole number before the step is worked out: 440.7 plays as
        // 440.
        state.Sine.SetFrequency(TruncateWithin(frequency, INT32_MIN, INT32_MAX), set.SignedRate());
        // Both channels share one sine step, so it is queued under the left id and its duplicate.
        set.Queue(state.Sine.Step, WithDuplicate(ParamId_SCalSineWaveStepL));
    });
}

void SetTestToneLevel(ParamSetter& set, SCalState& state) {
    set.Take([&](float level) {
        // Sets the target alone; ApplyToneLevel moves the sounding level there sample by sample.
        // In the old word format one gain word is replaced and the High word stays as it was.
        const DspModuleVersion version = set.Version();
        const PackedPair word = version.Format() == WordFormat::Old
                                    ? PackedPair{set.GainWord(level), state.TestToneTargetLevel.High}
                                    : ToPackedPairShifted(level, version.HeadroomBits());
        set.Store(state.TestToneTargetLevel, word, ParamId_TestToneTargetLevel);
    });
}

void SetAnalysis(ParamSetter& set, SCalState& state) {
    set.Take([&](AnalysisChannelField analysis, uint8_t tone) {
        // SCal_PlayAnalysisSignal reads the channel and then the tone, so wait for Busy to clear
        // before changing either.
        SpinUntilClear(state.Head.Busy);
        state.AnalyzeChannel = analysis.Channel;
        state.AnalysisTone = tone;
        state.Head.Skip = 0;
        set.Queue(state.AnalyzeChannel, ParamId_SCalAnalyzeChannel);
        set.Queue(state.AnalysisTone, ParamId_SCalAnalysisTone);
    });
}

void SetEQBand(ParamSetter& set, SCalState& state, int32_t band) {
    set.Take([&](bool on, BellSettings bell) {
        BiquadCoeffBlock& block = state.ParametricEQCoeffs[band];
        // Kept as received, because WriteEQBand replies with these settings and not with the
        // coefficients.
        state.ParametricEQSettings[band] = bell;
        // The coefficients come before the switch, so that a band being turned on already has its
        // new design.
        set.Convert(block, set.Design(BiquadSetPeak, bell, on));
        set.Store(state.EnableParametricEQBand[band], on, ParamId_SCalEnableParametricEQ0 + band);
        // Left and right filters use the same block, hence the duplicate id. Bands lie kChannels
        // ids apart: band 3 begins 6 after band 0.
        set.Queue(block, WithDuplicate(ParamId_SCalParametricEQ0L + kChannels * band));
    });
}

// Returns false for an id it does not know, so that SetPairedParameter can ask the next handler.
// The sine frequency ignores the channel.
bool SetToneParameter(ParamSetter& set, SCalState& state, int32_t leftId, int32_t channel) {
    switch (leftId) {
    case SCalParam_WhiteNoiseL: SetTestSignal(set, state, SCalState::kWhiteNoise, channel); break;
    case SCalParam_PinkNoiseL: SetTestSignal(set, state, SCalState::kPinkNoise, channel); break;
    case SCalParam_SineL: SetTestSignal(set, state, SCalState::kSine, channel); break;
    case SCalParam_SineFrequencyL: SetSineFrequency(set, state); break;
    default: return false;
    }
    return true;
}

void SetPairedParameter(ParamSetter& set, SCalState& state, int32_t id) {
    // Each handler is asked twice: with the id as the first of a pair, then with id - 1 and index
    // 1. SCalParam_SineL + 1, for instance, reaches SetTestSignal as SineL with channel 1. This
    // relies on a handler that returns false having read nothing, and on no pair beginning at the
    // second id of another. An id that nobody knows is ignored.
    for (const auto handler : {SetToneParameter, SCal_SetFilterParameter, SCal_SetDynamicsParameter}) {
        if (handler(set, state, id, 0) || handler(set, state, id - 1, 1)) return;
    }
}

void WriteHighPass(const SCalState& state, ByteCursor& request, ReplyCursor& reply) {
    request.Take([&](ChannelIndex channel, uint8_t count) {
        // first() must not reach past the end of the array, so a larger count is cut to
        // kHPassSections.
        WriteDesigns(
            std::span(state.HPassCoeffs[channel]).first(std::min<size_t>(count, SCalState::kHPassSections)),
            reply);
    });
}

void WriteCut(const PerChannel<BiquadCoeffBlock>& blocks, ByteCursor& request, ReplyCursor& reply) {
    request.Take([&](ChannelIndex channel) { WriteDesign(blocks[channel], reply); });
}

template <class Dynamics>
void WriteGainsOfSet(const PerSet<PerChannel<Dynamics>>& sets, ByteCursor& request, ReplyCursor& reply) {
    // Set 0 is the normal one and set 1 is used while powered off, as SCal_Process chooses them.
    request.Take([&](IndexField<kSCalSets> which) { WriteGains(sets[which], reply); });
}

void WriteEQBand(const SCalState& state, ByteCursor& request, ReplyCursor& reply) {
    request.Take([&](IndexField<SCalState::kEQBands, uint32_t> band) {
        const BellSettings& bell = state.ParametricEQSettings[band];
        // The reply is the switch as a 32-bit word, then frequency, Q and gain as floats. A band
        // that is off still reports its last settings.
        ByteCursor_WriteU32(state.EnableParametricEQBand[band], reply);
        for (const float value : {bell.Frequency, bell.Q, bell.GainDb}) ByteCursor_WriteF32(value, reply);
    });
}

}  // namespace

void SCal_SetParameter(EffectComponent& component, int32_t id, ByteCursor& payload) {
    auto& state = StateOf<SCalState>(component);
    ParamSetter set(component, payload);
    // clang-format off
    switch (id) {
    case EffectParam_Enable:       return set.Switch(component.Enable, ParamId_SCalEnable);
    case EffectParam_Lock:         return set.Switch(component.Lock, ParamId_LockSCal);
    case EffectParam_Level:        return set.Gain(state.Level, ParamId_SCalLevel);
    case SCalParam_LegacyLevel:    return set.LegacyGain(state.Level, ParamId_SCalLevel);
    // Lives in the state alone: nothing is stored or queued under a ParamId. The same goes for
    // ToneBypassPost.
    case SCalParam_InputMute:      return set.Take([&](uint8_t mute) { state.InputMute = mute; });
    case SCalParam_FullMono:       return set.Switch(state.FullMono, ParamId_SCalFullMono);
    case SCalParam_Curve:          return SCal_SetCurveRecord(set, state);
    case SCalParam_Analyze:        return SetAnalysis(set, state);
    case SCalParam_TestToneLevel:  return SetTestToneLevel(set, state);
    case SCalParam_ToneBypassPost: return set.Take([&](int16_t bypass) { state.ToneBypassPost = bypass; });
    }
    // clang-format on
    if (id >= SCalParam_EQBand0 && id <= SCalParam_EQBand9)
        return SetEQBand(set, state, id - SCalParam_EQBand0);
    // The pair search also tries id - 1, so ids of zero and below are kept out of it.
    if (id > 0) SetPairedParameter(set, state, id);
}

void SCal_ReadWriteData(EffectComponent& component, int32_t id, ByteCursor& request, ReplyCursor& reply) {
    const auto& state = StateOf<SCalState>(component);
    switch (id) {
    case SCalData_HPassCount: return ByteCursor_WriteU8(SCalState::kHPassSections, reply);
    case SCalData_HPass: return WriteHighPass(state, request, reply);
    case SCalData_LowCut: return WriteCut(state.LowCutCoeffs, request, reply);
    case SCalData_MidCut: return WriteCut(state.MidCutCoeffs, request, reply);
    case SCalData_EdgeCut: return WriteCut(state.EdgeCutCoeffs, request, reply);
    case SCalData_SibCut: return WriteCut(state.SibCutCoeffs, request, reply);
    case SCalData_RMSGain: return WriteGainsOfSet(state.RMSLimiter, request, reply);
    case SCalData_RMS2Gain: return WriteGainsOfSet(state.RMS2Limiter, request, reply);
    case SCalData_LimiterGain: return WriteGainsOfSet(state.Limiter, request, reply);
    case SCalData_EQBand: return WriteEQBand(state, request, reply);
    }
}

}  // namespace qxdsp
