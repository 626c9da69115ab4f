/*
 * Turns the host's Bass messages into the settings of the three stages and answers its queries.
 * Bass_SetParameter hands simple switches, gains and filters straight to the ParamSetter; the
 * elliptic cascades and the coupled stage gains have helpers of their own here. A cascade is
 * designed in full first, then converted into the state while the audio side is kept out, and
 * queued for the map after that. Bass_Initialize sets the defaults, prepares the delays and taps
 * and installs the operations, and Bass_Free destroys the taps.
 */
#include "dsp/design/biquad_design.h"
#include "dsp/design/cascade_design.h"
#include "effects/bass/bass.h"
#include "effects/param_setter.h"

namespace qxdsp {
namespace {

// Of each cascade: all left sections, then their duplicates.
constexpr std::array kVBLPassIds{ParamId_BassVBLPass0L,
                                 ParamId_BassVBLPass1L,
                                 ParamId_BassVBLPass2L,
                                 ParamId_BassVBLPass0R_Deprecated,
                                 ParamId_BassVBLPass1R_Deprecated,
                                 ParamId_BassVBLPass2R_Deprecated};
// The order matters: StoreCascade finds the section for an id by its position, so the left ids
// must come first and in section order.
constexpr std::array kVBBPassIds{ParamId_BassVBBPass0L, ParamId_BassVBBPass1L,
                                 ParamId_BassVBBPass0R_Deprecated, ParamId_BassVBBPass1R_Deprecated};
constexpr std::array kBFLPassIds{ParamId_BassBFLPass0L, ParamId_BassBFLPass1L,
                                 ParamId_BassBFLPass0R_Deprecated, ParamId_BassBFLPass1R_Deprecated};

// Sections of two designs do not make a filter together, so the audio side is kept out while they change.
template <size_t N>
void StoreCascade(ParamSetter& set, const BassState& state, Flag<uint32_t>& updating,
                  std::array<BiquadCoeffBlock, N>& blocks, const std::array<BiquadCoeffs, N>& sections,
                  ParamIds ids) {
    {
        // The inner scope ends the exclusion before anything is queued. The sections were computed
        // by the caller, so the audio side is held off just for the conversion.
        const AudioExclusion exclusion(updating, state.Head.Busy);
        for (size_t s = 0; s < N; ++s) set.Convert(blocks[s], Designed(sections[s], kStoppingStandIn));
    }
    // The index wraps, so the duplicates get the same sections as the left ids. With three
    // sections, position 4 is the duplicate of section 1.
    for (size_t i = 0; i < ids.size(); ++i) set.Queue(blocks[i % N], ids[i]);
}

// Shared by the BF and VB low-passes. The array's size sets the order of the filter, two per
// section: the two sections of BFLPass make a fourth-order filter, the three of VBLPass a
// sixth-order one.
template <size_t N>
void SetLowPass(ParamSetter& set, BassState& state, std::array<BiquadCoeffBlock, N>& blocks, ParamIds ids) {
    set.Take([&](float cutoff, float rippleDb) {
        std::array<BiquadCoeffs, N> sections{};
        DesignEllipticLowPass(sections, 2 * N, cutoff, rippleDb, set.SampleRate);
        StoreCascade(set, state, state.VBLPassUpdating, blocks, sections, ids);
    });
}

void SetBandPass(ParamSetter& set, BassState& state) {
    set.Take([&](float lowerEdge, float width, float rippleDb) {
        std::array<BiquadCoeffs, 2> sections{};
        // Hosts send the lower edge and the width, but the design takes the centre. A lower edge
        // of 60 Hz and a width of 80 Hz give a centre of 100 Hz.
        DesignEllipticBandPass(sections, lowerEdge + width * 0.5, width, rippleDb, set.SampleRate);
        StoreCascade(set, state, state.VBBPassUpdating, state.VBBPass, sections, kVBBPassIds);
    });
}

// The dry gain makes up what the stage's gain lacks of 1, and follows it in the map.
void SetStageGain(ParamSetter& set, Setting<Q23Word>& wet, Setting<Q23Word>& dry, ParamId wetId) {
    set.Take([&](float db) {
        const float gain = DbToLinear(db);
        wet = set.GainWord(gain);
        // A linear gain of 0.25 gives a dry gain of 0.75. From a gain of 1 upward the dry signal
        // is gone; without the maximum, its gain would turn negative and invert it.
        dry = set.GainWord(std::max(0.0f, 1.0f - gain));
        set.Queue(wet, wetId);
        // The dry gain's map id has to be the one right after the wet gain's.
        set.Queue(dry, wetId + 1);
    });
}

void WriteSectionCount(std::span<const BiquadCoeffBlock> blocks, ByteCursor& request, ReplyCursor& reply) {
    // The request carries one byte, which is read but has no effect on the answer. The reply is 3
    // for the VB low-pass and 2 for the band-pass.
    request.Take([&](uint8_t) { ByteCursor_WriteU8(static_cast<uint8_t>(blocks.size()), reply); });
}

void WriteSections(std::span<const BiquadCoeffBlock> blocks, ByteCursor& request, ReplyCursor& reply) {
    // The second byte is the number of sections wanted, counted from the first section. It is
    // capped at what the cascade has: a request for 10 sections of the VB low-pass gets 3.
    request.Take([&](uint8_t, uint8_t count) {
        WriteDesigns(blocks.first(std::min<size_t>(count, blocks.size())), reply);
    });
}

}  // namespace

// The defaults go in before the delays learn the sample rate and the taps are constructed. The
// operations are installed last, when the state they work on is ready.
void Bass_Initialize(EffectComponent& component) {
    auto& state = StateOf<BassState>(component);
    Bass_SetDefaults(component);
    for (VariableDelay& delay : state.Delay) delay.SetSampleRate(static_cast<int32_t>(component.SampleRate));
    for (TapSlot& tap : state.Taps) tap.Construct(component.SampleRate);
    component.SetParameter = Bass_SetParameter;
    component.ReadWriteData = Bass_ReadWriteData;
    component.Process = Bass_Process;
}

// Undoes the tap construction in Bass_Initialize.
void Bass_Free(EffectComponent& component) {
    for (TapSlot& tap : StateOf<BassState>(component).Taps) tap.Destroy();
}

// An id without a case sets nothing.
void Bass_SetParameter(EffectComponent& component, int32_t id, ByteCursor& payload) {
    auto& state = StateOf<BassState>(component);
    ParamSetter set(component, payload);
    // clang-format off
    switch (id) {
    case EffectParam_Enable:        return set.Switch(component.Enable, ParamId_BassEnable);
    case EffectParam_Lock:          return set.Switch(component.Lock, ParamId_LockBass);
    case EffectParam_Level:         return set.Gain(state.Level, ParamId_BassLevel);
    // Writes the same word as EffectParam_Level, so whichever of the two messages arrives last
    // decides the level.
    case BassParam_LegacyLevel:     return set.LegacyGain(state.Level, ParamId_BassLevel);

    case BassParam_EnableBF:        return set.Switch(state.EnableBF, ParamId_BassEnableBF);
    // Sets the dry gain along with the stage's own. That dry gain is what the following stage gets
    // of the dry signal.
    case BassParam_BFGain:          return SetStageGain(set, state.BFGain, state.BFGainDry, ParamId_BassBFGain);
    case BassParam_EnableBFLPass:   return set.Switch(state.EnableBFLPPass, ParamId_BassEnableBFLPPass);
    case BassParam_BFLPass:         return SetLowPass(set, state, state.BFLPass, kBFLPassIds);
    case BassParam_EnableBFHPass:   return set.Switch(state.EnableBFHPass, ParamId_BassEnableBFHPass);
    // One coefficient block serves both channels, while the map has an id for each. WithDuplicate
    // therefore names both, here and for the filters and compressor settings below.
    case BassParam_BFHPass:         return set.Filter(state.BFHPass, BiquadSetHighPass, WithDuplicate(ParamId_BassBFHPassL));

    case BassParam_EnableVB:        return set.Switch(state.EnableVB, ParamId_BassEnableVB);
    case BassParam_VBGain:          return SetStageGain(set, state.VBGain, state.VBGainDry, ParamId_BassVBGain);
    case BassParam_VBLPass:         return SetLowPass(set, state, state.VBLPass, kVBLPassIds);
    case BassParam_VBBPass:         return SetBandPass(set, state);
    // The two bypass switches pass kHostOnly where the other switches pass a map id of their own.
    case BassParam_BypassVBBPass:   return set.Switch(state.BypassVBBPass, kHostOnly);
    case BassParam_BypassHarmonics: return set.Switch(state.BypassHarmonics, kHostOnly);

    case BassParam_EnableMaster:    return set.Switch(state.EnableMaster, ParamId_BassEnableMaster);
    case BassParam_EnableLSFilt:    return set.Switch(state.EnableLSFilt, ParamId_BassEnableLSFilt);
    case BassParam_LSFilt:          return set.Filter(state.LSFilt, BiquadSetLowShelf, WithDuplicate(ParamId_BassLSFiltL));
    case BassParam_EnablePeakFilt:  return set.Switch(state.EnablePeakFilt, ParamId_BassEnablePeakFilt);
    case BassParam_PeakFilt:        return set.Filter(state.PeakFilt, BiquadSetPeak, WithDuplicate(ParamId_BassPeakFiltL));
    case BassParam_EnableHSFilt:    return set.Switch(state.EnableHSFilt, ParamId_BassEnableHSFilt);
    case BassParam_HSFilt:          return set.Filter(state.HSFilt, BiquadSetHighShelf, WithDuplicate(ParamId_BassHSFiltL));
    case BassParam_EnableLPFilt:    return set.Switch(state.EnableLPFilt, ParamId_BassEnableLPFilt);
    case BassParam_LPFilt:          return set.Filter(state.LPFilt, BiquadSetLowPass, WithDuplicate(ParamId_BassLPFiltL));
    case BassParam_EnableHPFilt:    return set.Switch(state.EnableHPFilt, ParamId_BassEnableHPFilt);
    case BassParam_HPFilt:          return set.Filter(state.HPFilt, BiquadSetHighPass, WithDuplicate(ParamId_BassHPFiltL));

    case BassParam_EnableComp:      return set.Switch(state.EnableComp, ParamId_BassEnableComp);
    // Unlike the bands of AutoLevel, whose compressor settings arrive in one message, this
    // compressor gets a message per setting. Both channels share CompParams, so one message
    // changes both.
    case BassParam_CompTarget:      return set.Target(state.CompParams, WithDuplicate(ParamId_BassCompTargetL));
    case BassParam_CompEnvDecay:    return set.EnvDecay(state.CompParams, WithDuplicate(ParamId_BassCompEnvDecayL));
    case BassParam_CompAttack:      return set.Attack(state.CompParams, WithDuplicate(ParamId_BassCompAttackL));
    case BassParam_CompRelease:     return set.Release(state.CompParams, WithDuplicate(ParamId_BassCompReleaseL));
    case BassParam_CompMinGain:     return set.MinGain(state.CompParams, WithDuplicate(ParamId_BassCompMinGainL));
    case BassParam_CompMaxGain:     return set.MaxGain(state.CompParams, WithDuplicate(ParamId_BassCompMaxGainL));
    }
    // clang-format on
}

void Bass_ReadWriteData(EffectComponent& component, int32_t id, ByteCursor& request, ReplyCursor& reply) {
    auto& state = StateOf<BassState>(component);
    switch (id) {
    // A host can ask for the number of sections first and then for the sections themselves, so it
    // need not know the size of a cascade.
    case BassData_VBLPassCount: return WriteSectionCount(state.VBLPass, request, reply);
    case BassData_VBLPass: return WriteSections(state.VBLPass, request, reply);
    case BassData_VBBPassCount: return WriteSectionCount(state.VBBPass, request, reply);
    case BassData_VBBPass: return WriteSections(state.VBBPass, request, reply);
    case BassData_LSFilt: return WriteDesign(state.LSFilt, reply);
    case BassData_PeakFilt: return WriteDesign(state.PeakFilt, reply);
    case BassData_HSFilt: return WriteDesign(state.HSFilt, reply);
    case BassData_HPFilt: return WriteDesign(state.HPFilt, reply);
    case BassData_LPFilt: return WriteDesign(state.LPFilt, reply);
    // Reports the first channel's gain alone. The second channel has a compressor of its own,
    // whose gain may differ.
    case BassData_CompGain: return ByteCursor_WriteF32(state.Comp[0].CurrentGain(), reply);
    case BassData_EnableTap: return EnableTap(component, state.TapGuard, state.Taps, request);
    case BassData_Spectrum: return AnalyseTap(state.Taps, request, reply);
    }
}

}  // namespace qxdsp
