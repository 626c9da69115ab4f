/*
 * Makes a bass signal from a stereo block in up to three switched stages: RunBF plays the input at
 * half speed through a delay ring, RunVB derives harmonics, and RunMaster applies tone filters and
 * a compressor. RunStages keeps a dry copy of the input and mixes it in between stages.
 * Bass_Process puts a tap before and after the stages and applies the level last. Bass_SetDefaults
 * must run first, as it gives the delay rings their length.
 */
#include "dsp/gain_mix.h"
#include "dsp/harmonic_generator.h"
#include "effects/bass/bass.h"

namespace qxdsp {
namespace {

// kFullSpeed is 524287, so this is 262143: the reader moves about half a sample for each one
// written, which lowers the pitch by an octave.
constexpr uint32_t kHalfSpeed = VariableDelay::kFullSpeed / 2;

void RunBF(BassState& state, const StereoBlock& block) {
    for (int32_t c = 0; c < kChannels; ++c) state.Delay[c].Process(block.Planes[c], block.Frames, kHalfSpeed);

    BiquadBank filters(block.Frames);
    if (state.EnableBFLPPass) filters.Add(state.BFLPassFilter, block, block);
    if (state.EnableBFHPass) filters.Add(state.BFHPassFilter, block);
    filters.Run();
    GainBlock(block, state.BFGain);
}

void RunVB(BassState& state, const StereoBlock& block) {
    BiquadBank filters(block.Frames);
    if (!state.VBLPassUpdating) filters.Add(state.VBLPassFilter, block, block);
    // The low pass has to run before the harmonics are made from its output, so the second filter
    // needs a Run of its own.
    filters.Run();

    if (!state.BypassHarmonics) {
        for (Q23Word* plane : block.Planes) HarmonicGenerator(plane, block.Frames, kHeadroomBits);
    }

    if (!state.VBBPassUpdating && !state.BypassVBBPass) filters.Add(state.VBBPassFilter, block, block);
    filters.Run();
    GainBlock(block, state.VBGain);
}

void RunMaster(BassState& state, const StereoBlock& block) {
    BiquadBank filters(block.Frames);
    if (state.EnableLSFilt) filters.Add(state.LSFiltFilter, block);
    if (state.EnablePeakFilt) filters.Add(state.PeakFiltFilter, block);
    if (state.EnableHSFilt) filters.Add(state.HSFiltFilter, block);
    if (state.EnableLPFilt) filters.Add(state.LPFiltFilter, block);
    if (state.EnableHPFilt) filters.Add(state.HPFiltFilter, block);
    filters.Run();
    if (state.EnableComp) Compress(state.Comp, block);
}

void RunStages(BassState& state, const StereoBlock& block) {
    // Each switch is read once, so that stages and dry mixes agree for the whole block even if a
    // setting changes meanwhile.
    const bool bf = state.EnableBF, vb = state.EnableVB, master = state.EnableMaster;
    if (!bf && !vb && !master) return Silence(block);

    Plane dryRight;
    const StereoBlock dry{{state.Work.data(), dryRight.data()}, kChannels, block.Frames};
    Copy(block, dry);

    if (bf) RunBF(state, block);
    if (vb) {
        if (bf) MixAddGain(dry, block, state.BFGainDry);
        RunVB(state, block);
    }
    if (master) {
        // Dry signal is added only ahead of a following stage. BF alone therefore stays wet; BF
        // with master adds dry at BFGainDry here; with VB on, this mix uses VBGainDry instead.
        // With master alone the block still is the input, so nothing is added.
        if (vb || bf) MixAddGain(dry, block, vb ? state.VBGainDry : state.BFGainDry);
        RunMaster(state, block);
    }
}

}  // namespace

void Bass_SetDefaults(EffectComponent& component) {
    auto& state = StateOf<BassState>(component);
    state.VBGainDry = kDefaultGainWord;
    state.BFGainDry = kDefaultGainWord;
    InitFilters(state.LSFiltFilter, state.LSFilt);
    InitFilters(state.PeakFiltFilter, state.PeakFilt);
    InitFilters(state.HSFiltFilter, state.HSFilt);
    InitFilters(state.LPFiltFilter, state.LPFilt);
    InitFilters(state.HPFiltFilter, state.HPFilt);
    InitFilters(state.BFHPassFilter, state.BFHPass);
    for (int32_t c = 0; c < kChannels; ++c) {
        InitCascade(state.BFLPassFilter[c], state.BFLPass);
        InitCascade(state.VBLPassFilter[c], state.VBLPass);
        InitCascade(state.VBBPassFilter[c], state.VBBPass);
        state.Delay[c].Init();
    }
    InitCompressors(state.Comp, state.CompParams);
}

void Bass_Reset(EffectComponent& component) {
    auto& state = StateOf<BassState>(component);
    ClearFilters(state.LSFiltFilter, state.PeakFiltFilter, state.HSFiltFilter, state.LPFiltFilter,
                 state.HPFiltFilter, state.BFLPassFilter, state.BFHPassFilter, state.VBLPassFilter,
                 state.VBBPassFilter);
    ResetGains(state.Comp);
    for (VariableDelay& delay : state.Delay) delay.Clear();
}

void Bass_Process(EffectComponent& component, ChannelBuffers& buffers, const IoFormat&, const IoFormat& out,
                  bool) {
    const ProcessScope scope(component, Bass_Reset);
    if (scope.Skipped()) return;
    auto& state = StateOf<BassState>(component);
    const StereoBlock block = BlockOf(buffers, out);

    state.Taps[0].Feed(state.TapGuard[0], block);
    // The stages work on both planes whatever the output's channel count; the taps and the level
    // keep to the count from BlockOf.
    RunStages(state, block.WithChannels(kChannels));
    state.Taps[1].Feed(state.TapGuard[1], block);
    GainBlock(block, state.Level);
}

}  // namespace qxdsp
