/*
 * Turns Surround's parameters into settings in SurroundState and queues them under their ParamIds.
 * Most ids set one field, but the delay also spreads out over the eight bands, and switching on
 * the second way designs the band filters. Per-band ids are worked out by SurroundBandParam, which
 * knows about the crossed band; the compressor's id tables are built from it at compile time.
 */
#include <cmath>

#include "dsp/design/biquad_design.h"
#include "effects/param_setter.h"
#include "effects/surround/surround.h"
#include "util/portable_math.h"

namespace qxdsp {
namespace {

constexpr int32_t kBands = SurroundState::kBands;

// Older modules have a copy of each compressor setting for every channel and band.
constexpr auto CompressorIds(ParamId left, ParamId firstBand) {
    // The two channel ids come first, then sixteen band ids, eighteen in all.
    std::array<ParamId, kChannels + kChannels * kBands> ids{left, left + 1};
    // Even i is left and odd i is right. For band 2 the two change places: i = 4 gives firstBand +
    // 5, and i = 5 gives firstBand + 4.
    for (int32_t i = 0; i < kChannels * kBands; ++i)
        ids[kChannels + i] = SurroundBandParam(firstBand, i / kChannels, i % kChannels);
    return ids;
}

constexpr auto kTargetIds =
    CompressorIds(ParamId_Surround2CompTargetL, ParamId_Surround2CompTarget0L_Deprecated);
constexpr auto kEnvDecayIds =
    CompressorIds(ParamId_Surround2CompEnvDecayL, ParamId_Surround2CompEnvDecay0L_Deprecated);
constexpr auto kAttackIds =
    CompressorIds(ParamId_Surround2CompAttackL, ParamId_Surround2CompAttack0L_Deprecated);
constexpr auto kReleaseIds =
    CompressorIds(ParamId_Surround2CompReleaseL, ParamId_Surround2CompRelease0L_Deprecated);
constexpr auto kMinGainIds =
    CompressorIds(ParamId_Surround2CompMinGainL, ParamId_Surround2CompMinGain0L_Deprecated);
constexpr auto kMaxGainIds =
    CompressorIds(ParamId_Surround2CompMaxGainL, ParamId_Surround2CompMaxGain0L_Deprecated);

// The delays lie evenly in a range of three quarters of `ms` around it.
void SpreadBandDelays(SurroundState& state, float ms, uint32_t sampleRate) {
    constexpr int32_t kLongest = SurroundState::kMaxBandDelay;
    const float range = ms * 0.75f;
    // The first delay is 0.625 of ms and the steps are 0.09375 of it, so the eighth is 1.28125 of
    // ms. For 1 ms at 48000 Hz the second delay is 34.5 samples, cut to 34.
    float bandMs = ms - range * 0.5f;
    for (int32_t k = 0; k < kBands; ++k, bandMs += range / kBands) {
        const int32_t samples = TruncateWithin(bandMs * 0.001 * sampleRate, -1, kLongest);
        // The delay is stored unsigned, where a negative count would turn into a huge one; it
        // becomes the longest delay instead. The ring has room for kMaxBandDelay samples beyond a
        // full block.
        const uint32_t delay = samples < 0 ? kLongest : samples;
        // Step k goes to the band that stands k-th in the channel's order, so one band may be
        // delayed differently on the left and on the right.
        state.BandDelayL[state.BandOrderL[k]] = delay;
        state.BandDelayR[state.BandOrderR[k]] = delay;
    }
}

void SetDelay(ParamSetter& set, SurroundState& state) {
    set.Take([&](float ms) {
        // The state has a single DelaySize for both channels, so it is set through one line.
        state.DelayLines[0].SetDelayMs(ms, set.SignedRate());
        SpreadBandDelays(state, ms, set.SampleRate);
        set.Queue(state.DelaySize, ParamId_SurroundDelaySize);
        // All the band delays follow from the same ms, so all are queued again with each change,
        // whether or not the second way is on.
        for (int32_t band = 0; band < kBands; ++band) {
            set.Queue(state.BandDelayL[band], SurroundBandParam(ParamId_Surround2DelaySize0L, band, 0));
            set.Queue(state.BandDelayR[band], SurroundBandParam(ParamId_Surround2DelaySize0L, band, 1));
        }
    });
}

void DesignBands(ParamSetter& set, SurroundState& state) {
    constexpr double kLowestCentre = 100.0, kHighestCentre = 15000.0, kQ = 2.0;
    // Eight centres have seven gaps between them, hence kBands - 1. The ratio is the seventh root
    // of 150, about 2.046, which gives centres near 100, 205, 419 and 856 Hz and so on up to 15000
    // Hz.
    const double ratio = PowF64(kHighestCentre / kLowestCentre, 1.0 / (kBands - 1));
    double centre = kLowestCentre;
    for (BiquadCoeffBlock& block : state.BandPass) {
        set.Convert(block, Designed(BiquadSetBandPass, centre, kQ, set.SampleRate, true));
        centre *= ratio;
    }
    // Left and right share each band's block, so the crossed order of band 2 makes no difference
    // and plain offsets will do: band 3 is 6 after the first id.
    for (const ParamId first : WithDuplicate(ParamId_Surround2BPFilt0L)) {
        for (int32_t band = 0; band < kBands; ++band)
            set.Queue(state.BandPass[band], first + kChannels * band);
    }
}

void SetSecondWay(ParamSetter& set, SurroundState& state) {
    set.Take([&](bool on) {
        // The bands are designed before the switch is stored, so the second way has its filters
        // when it starts. The design uses the sample rate of this moment. Switching off leaves the
        // coefficients in place.
        if (on) DesignBands(set, state);
        set.Store(state.EnableSurround2, on, ParamId_EnableSurround2);
    });
}

}  // namespace

void Surround_Initialize(EffectComponent& component) {
    Surround_SetDefaults(component);
    component.SetParameter = Surround_SetParameter;
    component.ReadWriteData = Surround_ReadWriteData;
    component.Process = Surround_Process;
}

// Each id leads to one setter, and an id not listed changes nothing.
void Surround_SetParameter(EffectComponent& component, int32_t id, ByteCursor& payload) {
    auto& state = StateOf<SurroundState>(component);
    ParamSetter set(component, payload);
    // clang-format off
    switch (id) {
    case EffectParam_Enable:            return set.Switch(component.Enable, ParamId_SurroundEnable);
    case EffectParam_Lock:              return set.Switch(component.Lock, ParamId_LockSurround);
    case EffectParam_Level:             return set.Gain(state.Level, ParamId_SurroundLevel);
    // Sets the same Level, under the same ParamId, as EffectParam_Level, so whichever comes last
    // counts.
    case SurroundParam_LegacyLevel:     return set.LegacyGain(state.Level, ParamId_SurroundLevel);
    case SurroundParam_Width:           return set.GainDb(state.Width, ParamId_SurroundWidth);
    case SurroundParam_LSFilt1:         return set.Filter(state.LSFilt1, BiquadSetLowShelf, ParamId_SurroundLSFilt1);
    case SurroundParam_LSFilt2:         return set.Filter(state.LSFilt2, BiquadSetLowShelf, ParamId_SurroundLSFilt2);
    case SurroundParam_HSFilt1:         return set.Filter(state.HSFilt1, BiquadSetHighShelf, ParamId_SurroundHSFilt1);
    case SurroundParam_HSFilt2:         return set.Filter(state.HSFilt2, BiquadSetHighShelf, ParamId_SurroundHSFilt2);
    case SurroundParam_EnableDelay:     return set.Switch(state.EnableSurroundDelay, ParamId_EnableSurroundDelay);
    case SurroundParam_Delay:           return SetDelay(set, state);
    case SurroundParam_DelayGain:       return set.GainDb(state.SurroundDelayGain, ParamId_SurroundDelayGain);
    case SurroundParam_EnableSurround2: return SetSecondWay(set, state);
    case SurroundParam_EnableBandComp:  return set.Switch(state.Surround2EnableComp, ParamId_Surround2EnableComp);
    // One CompParams holds the settings for both channels and all bands; the table of ids is there
    // for modules that keep a copy for each.
    case SurroundParam_CompTarget:      return set.Target(state.CompParams, kTargetIds);
    case SurroundParam_CompEnvDecay:    return set.EnvDecay(state.CompParams, kEnvDecayIds);
    case SurroundParam_CompAttack:      return set.Attack(state.CompParams, kAttackIds);
    case SurroundParam_CompRelease:     return set.Release(state.CompParams, kReleaseIds);
    case SurroundParam_CompMinGain:     return set.MinGain(state.CompParams, kMinGainIds);
    case SurroundParam_CompMaxGain:     return set.MaxGain(state.CompParams, kMaxGainIds);
    }
    // clang-format on
}

}  // namespace qxdsp
