/*
 * Runs the AutoLevel chain on a block in place. RunMBC applies the input level, splits the block
 * into bands, compresses them and sums them back into the same storage; RunLC then blends in its
 * two filters one after the other, and the level comes last. Filter histories and compressor gains
 * live in the state and carry over between blocks, while the band signals exist only for the
 * current one. AutoLevel_SetDefaults has to connect the filters to their coefficient blocks before
 * any processing.
 */
#include "dsp/gain_mix.h"
#include "effects/auto_level/auto_level.h"

namespace qxdsp {
namespace {

constexpr int32_t kBands = AutoLevelState::kBands;
constexpr int32_t kTopBand = kBands - 1;
constexpr float kDefaultPivot = 0.8f;

// The bands of one block. While any band is soloed, the others do not run at all.
struct Bands {
    explicit Bands(const AutoLevelState& state) {
        for (int32_t b = 0; b < kBands; ++b) Runs[b] = state.MBCBand[b].Solo();
        // No solo at all means that every band runs.
        if (std::find(Runs.begin(), Runs.end(), true) == Runs.end()) Runs.fill(true);
    }

    std::array<bool, kBands> Runs{};
    // Not cleared, so a band's planes hold nothing usable unless Runs is set for it. It takes 5 x
    // 2 x 512 words, 20 KiB of stack.
    std::array<PerChannel<Plane>, kBands> Signal;
};

// Uses the block up: it holds what is left below each split in turn.
void SplitBands(AutoLevelState& state, const StereoBlock& rest, Bands& bands) {
    BiquadBank filters(rest.Frames);
    for (int32_t b = kTopBand; b > 0; --b) {
        if (!bands.Runs[b]) continue;
        // Split b is the upper edge of band b. For band 3, low-pass 3 first takes the top band out
        // of `rest`, then high-pass 2 extracts the band from what remains. The filters depend on
        // each other's output, so the order of the Add calls matters.
        if (b < kTopBand) filters.Add(state.XoverLPFilter[b], rest, rest);
        filters.Add(state.XoverHPFilter[b - 1], rest, rest.In(bands.Signal[b]));
    }
    if (bands.Runs[0]) filters.Add(state.XoverLPFilter[0], rest, rest.In(bands.Signal[0]));
    filters.Run();
}

void CompressBands(AutoLevelState& state, const StereoBlock& block, Bands& bands) {
    CompressorBank compressors(block.Frames);
    for (int32_t b = 0; b < kBands; ++b) {
        if (!bands.Runs[b]) continue;
        if (state.MBCBand[b].EnableComp()) {
            // Just added here; the compressors work in Run below, which has to finish before
            // SumBands reads the bands.
            compressors.Add(state.MBCComp[b], block.In(bands.Signal[b]));
        } else {
            GainBlock(block.In(bands.Signal[b]), state.MBCBypassGain);
        }
    }
    compressors.Run();
}

void SumBands(AutoLevelState& state, const StereoBlock& sum, Bands& bands) {
    // `sum` is the storage that SplitBands used up, and MixAddGain adds to what is there.
    Silence(sum);
    for (int32_t b = kTopBand; b >= 0; --b) {
        if (!bands.Runs[b]) continue;
        // Split b - 1 delays the phase of band b and those below, so the bands already summed must
        // pass its all-pass before band b joins them. Band 4 thus goes through all-passes 2, 1 and
        // 0, band 3 through 1 and 0, and band 2 through 0.
        if (b > 0 && b < kTopBand) {
            BiquadBank allPass(sum.Frames);
            allPass.Add(state.XoverAPFilter[b - 1], sum);
            allPass.Run();
        }
        MixAddGain(sum.In(bands.Signal[b]), sum, state.MBCBand[b].OutGain);
    }
}

void RunMBC(AutoLevelState& state, const StereoBlock& block) {
    Bands bands(state);
    GainBlock(block, state.MBCInputLevel);
    SplitBands(state, block, bands);
    CompressBands(state, block, bands);
    SumBands(state, block, bands);
}

void BlendFilter(PerChannel<FixedBiquad>& filter, const WetDry& gains, const StereoBlock& block,
                 const StereoBlock& wet) {
    BiquadBank filters(block.Frames);
    for (int32_t c = 0; c < block.Channels; ++c) filters.Add({&filter[c], block.Planes[c], wet.Planes[c]});
    // The filters must be done before the mix, which overwrites their input with the result.
    filters.Run();

    // Read once, so that both channels are mixed with the same gains even if the host changes them
    // meanwhile.
    const Q23Word wetGain = gains.Wet, dryGain = gains.Dry;
    for (int32_t c = 0; c < block.Channels; ++c) {
        MixWeighted(block.Planes[c], wet.Planes[c], block.Planes[c], block.Frames, dryGain, wetGain);
    }
}

void RunLC(AutoLevelState& state, const StereoBlock& block) {
    // Both filters can share this scratch space, because the first is mixed into the block before
    // the second starts. The second therefore filters the first one's result.
    const StereoBlock wet{{state.WorkX.data(), state.WorkY.data()}, block.Channels, block.Frames};
    if (state.EnableLCFilt1) BlendFilter(state.LCFilt1Filter, state.LCWetDry[0], block, wet);
    if (state.EnableLCFilt2) BlendFilter(state.LCFilt2Filter, state.LCWetDry[1], block, wet);
}

}  // namespace

void AutoLevel_SetDefaults(EffectComponent& component) {
    auto& state = StateOf<AutoLevelState>(component);
    for (auto* gain : {&state.Level, &state.MBCInputLevel, &state.MBCBypassGain}) *gain = kDefaultGainWord;
    for (int32_t b = 0; b < kBands; ++b) {
        state.MBCBand[b].OutGain = kDefaultGainWord;
        state.MBCBand[b].SetSwitches(true, false);
        InitCompressors(state.MBCComp[b], state.MBCCompParams[b]);
    }
    for (int32_t s = 0; s < AutoLevelState::kSplits; ++s) {
        for (auto& channel : state.XoverLPFilter[s]) InitFilters(channel, state.XoverLP[s]);
        for (auto& channel : state.XoverHPFilter[s]) InitFilters(channel, state.XoverHP[s]);
        InitFilters(state.XoverAPFilter[s], state.XoverAP[s]);
    }

    // Only attached: unlike all others, these two filters are silent until they are designed.
    for (FixedBiquad& filter : state.LCFilt1Filter) filter.Block = &state.LCFilt1;
    for (FixedBiquad& filter : state.LCFilt2Filter) filter.Block = &state.LCFilt2;
    // With the value at 1 and the pivot at 0.8, filter 1 starts fully wet and filter 2 fully dry.
    state.LCValue = 1.0f;
    state.LCPivot = kDefaultPivot;
    AutoLevel_UpdateWetDry(state);
}

// Clears the signal history and leaves the settings alone.
void AutoLevel_Reset(EffectComponent& component) {
    auto& state = StateOf<AutoLevelState>(component);
    ClearFilters(state.XoverLPFilter, state.XoverHPFilter, state.XoverAPFilter, state.LCFilt1Filter,
                 state.LCFilt2Filter);
    for (auto& band : state.MBCComp) ResetGains(band);
}

void AutoLevel_Process(EffectComponent& component, ChannelBuffers& buffers, const IoFormat&,
                       const IoFormat& out, bool) {
    const ProcessScope scope(component, AutoLevel_Reset);
    // Returning here leaves the block untouched and the taps unfed.
    if (scope.Skipped() || !component.Enable) return;
    auto& state = StateOf<AutoLevelState>(component);
    const StereoBlock block = BlockOf(buffers, out);

    state.TapsA[0].Feed(state.TapGuardA[0], block);
    if (state.EnableMBC) RunMBC(state, block);
    state.TapsA[1].Feed(state.TapGuardA[1], block);
    // The same signal as the tap before, but the two pairs are enabled separately, each with its
    // own guards.
    state.TapsB[0].Feed(state.TapGuardB[0], block);
    if (state.EnableLC) RunLC(state, block);
    GainBlock(block, state.Level);
    state.TapsB[1].Feed(state.TapGuardB[1], block);
}

}  // namespace qxdsp
