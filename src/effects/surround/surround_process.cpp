/*
 * Widens a stereo block in place, in one of two ways that EnableSurround2 picks anew for each
 * block, and then applies the overall level. The first way takes a filtered mid signal out of both
 * channels and can add a delayed copy; the second cross-feeds, compresses and adds band-passed
 * copies of the signal. Both use the same delay lines, delay gain and width, so a change to one of
 * these reaches both. Filters, compressors and delay lines have to be initialised before the first
 * block.
 */
#include "dsp/gain_mix.h"
#include "effects/surround/surround.h"

namespace qxdsp {
namespace {

// Scrambled, so that neighbouring bands get unlike delays.
constexpr SurroundState::PerBand<uint32_t> kBandOrder{3, 4, 6, 2, 5, 1, 7, 0};

// Delayed bands do not depend on each other, and this many of them run side by side.
constexpr int32_t kBandsAtOnce = 4;

void RunFirstWay(SurroundState& state, const StereoBlock& block) {
    Q23Word* const mid = state.Work.data();
    MixMid(block.Planes[0], block.Planes[1], mid, block.Frames);

    BiquadBank filters(block.Frames);
    for (auto* shelf :
         {&state.HSFilt1Filter, &state.HSFilt2Filter, &state.LSFilt1Filter, &state.LSFilt2Filter}) {
        filters.Add(*shelf, mid);
    }
    filters.Run();
    GainBlock(mid, mid, block.Frames, state.Width);
    // The mid was derived from both planes, so neither may change before this point.
    for (Q23Word* plane : block.Planes) SubtractWords(mid, plane, block.Frames);

    if (!state.EnableSurroundDelay) return;
    const Q23Word gain = state.SurroundDelayGain;
    for (int32_t c = 0; c < kChannels; ++c) {
        state.DelayLines[c].ProcessAdd(block.Planes[c], block.Planes[c], block.Frames, gain);
    }
}

// Filters `signals`, which feed the bands from `firstBand` on, and adds them to the block.
void AddBands(SurroundState& state, int32_t firstBand, std::span<PerChannel<Plane>> signals,
              const StereoBlock& block) {
    // `firstBand + i` picks the band's lasting filter and compressor state, while `i` picks just
    // the scratch buffer. With firstBand 4 and i 1, band 5 works on signals[1].
    BiquadBank filters(block.Frames);
    CompressorBank compressors(block.Frames);
    for (size_t i = 0; i < signals.size(); ++i) {
        for (int32_t c = 0; c < kChannels; ++c) {
            filters.Add(state.BandPassFilter[c][firstBand + i], signals[i][c].data());
            compressors.Add(state.BandComp[c][firstBand + i], signals[i][c].data());
        }
    }
    // The compressors must see the band-passed signal, so the filters run first.
    filters.Run();
    if (state.Surround2EnableComp) compressors.Run();

    const Q23Word gain = state.SurroundDelayGain;
    for (PerChannel<Plane>& signal : signals) MixAddGain(block.In(signal), block, gain);
}

// The block is recorded before a band is added to it. The replays read the delay lines and not the
// block, so later groups of bands do not hear the earlier ones.
void AddDelayedBands(SurroundState& state, const StereoBlock& block) {
    for (int32_t c = 0; c < kChannels; ++c) state.DelayLines[c].Record(block.Planes[c], block.Frames);

    std::array<PerChannel<Plane>, kBandsAtOnce> signals;
    // The inner loop fills a whole group, so kBands has to be a multiple of kBandsAtOnce;
    // otherwise `first + i` would run past the last band.
    for (int32_t first = 0; first < SurroundState::kBands; first += kBandsAtOnce) {
        for (int32_t i = 0; i < kBandsAtOnce; ++i) {
            const PerChannel<uint32_t> delays{state.BandDelayL[first + i], state.BandDelayR[first + i]};
            for (int32_t c = 0; c < kChannels; ++c) {
                // Clamped while still unsigned: 0xFFFFFFFF becomes kMaxBandDelay, where a cast
                // made first would give -1.
                const auto delay =
                    static_cast<int32_t>(std::min<uint32_t>(delays[c], SurroundState::kMaxBandDelay));
                state.DelayLines[c].Replay(delay, signals[i][c].data(), block.Frames);
            }
        }
        AddBands(state, first, signals, block);
    }
}

// Without the delay, each band is taken from the signal with the bands before it already added.
void AddBandsInTurn(SurroundState& state, const StereoBlock& block) {
    PerChannel<Plane> signal;
    for (int32_t band = 0; band < SurroundState::kBands; ++band) {
        // AddBands filters its signal in place, so each band needs a fresh copy of the block.
        Copy(block, block.In(signal));
        AddBands(state, band, {&signal, 1}, block);
    }
}

void RunSecondWay(SurroundState& state, const StereoBlock& block) {
    CrossFeed(block.Planes[0], block.Planes[1], block.Frames, state.Width);
    Compress(state.Comp, block);
    if (state.EnableSurroundDelay) {
        AddDelayedBands(state, block);
    } else {
        AddBandsInTurn(state, block);
    }
}

}  // namespace

void Surround_SetDefaults(EffectComponent& component) {
    auto& state = StateOf<SurroundState>(component);
    state.SurroundDelayGain = kDefaultGainWord;
    state.HSFilt1Filter.Init(state.HSFilt1);
    state.HSFilt2Filter.Init(state.HSFilt2);
    state.LSFilt1Filter.Init(state.LSFilt1);
    state.LSFilt2Filter.Init(state.LSFilt2);
    InitCompressors(state.Comp, state.CompParams);
    // Both channels share the coefficients and compressor settings; what is held per channel is
    // the running state.
    for (int32_t c = 0; c < kChannels; ++c) {
        state.DelayLines[c].Init(state.DelaySize, state.DelayRing[c]);
        InitCascade(state.BandPassFilter[c], state.BandPass);
        InitCompressors(state.BandComp[c], state.CompParams);
    }
    state.BandOrderL = state.BandOrderR = kBandOrder;
}

// Clears the running state alone. Settings and coefficients stay, so no new set-up is needed
// afterwards.
void Surround_Reset(EffectComponent& component) {
    auto& state = StateOf<SurroundState>(component);
    ClearFilters(state.HSFilt1Filter, state.HSFilt2Filter, state.LSFilt1Filter, state.LSFilt2Filter,
                 state.BandPassFilter);
    ResetGains(state.Comp);
    for (int32_t c = 0; c < kChannels; ++c) {
        state.DelayLines[c].Clear();
        ResetGains(state.BandComp[c]);
    }
}

void Surround_Process(EffectComponent& component, ChannelBuffers& buffers, const IoFormat&,
                      const IoFormat& out, bool) {
    const ProcessScope scope(component, Surround_Reset);
    if (scope.Skipped()) return;
    auto& state = StateOf<SurroundState>(component);
    const StereoBlock block = BlockOf(buffers, out).WithChannels(kChannels);

    if (state.EnableSurround2) {
        RunSecondWay(state, block);
    } else {
        RunFirstWay(state, block);
    }
    // Coming last, the level scales the dry signal and the added surround alike.
    GainBlock(block, state.Level);
}

}  // namespace qxdsp
