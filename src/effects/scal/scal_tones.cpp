/*
 * Makes the test and analysis signals that take the place of the input. Test signals pass through
 * a gliding level and then the shared fade ramp, whose end clears PlayTone; the analysis signal
 * has neither. Both draw on the same generators in SCalState, so each call to Generate moves a
 * sine or pink noise onward for whoever comes next.
 */
#include "effects/scal/scal_tones.h"

#include <bit>

namespace qxdsp {
namespace {

constexpr uint32_t kToneBits = SCalState::kSine | SCalState::kPinkNoise | SCalState::kWhiteNoise;
constexpr uint32_t kSineShift = 1;

void Generate(SCalState& state, uint32_t tone, Q23Word* plane, int32_t frames) {
    switch (tone) {
    case SCalState::kWhiteNoise: return WhiteNoise(plane, frames, kHeadroomBits);
    case SCalState::kPinkNoise: return state.Pink.Process(plane, frames, kHeadroomBits);
    case SCalState::kSine: return state.Sine.Process(plane, frames, kSineShift);
    }
}

// The level glides toward its target, and each channel takes it up where the one before left it.
void ApplyToneLevel(SCalState& state, Q23Word* plane, int32_t frames) {
    const int32_t target = state.TestToneTargetLevel.Low;
    int32_t level = state.TestToneLevel.Low;
    for (int32_t i = 0; i < frames; ++i) {
        // The sample takes the level first, and the level moves afterwards. Steps are factors, and
        // min and max stop them at the target: with a factor of 1.1 and a target of 1.0, a level
        // of 0.95 goes to 1.0 and not to 1.045.
        plane[i] = WordOf(MulQ22(ValueOf(plane[i]), level));
        if (level < target) {
            level = std::min(MulQ22(level, state.ToneUpStep.Low), target);
        } else if (level > target) {
            level = std::max(MulQ22(level, state.ToneDownStep.Low), target);
        }
    }
    state.TestToneLevel.Store(level);
}

}  // namespace

bool SCal_WantsTestSignal(const SCalState& state, const StereoBlock& block) {
    for (int32_t c = 0; c < block.Channels; ++c) {
        if (state.PlayTone[c] != SCalState::kNoTone) return true;
    }
    return false;
}

bool SCal_PlayTestSignals(SCalState& state, const StereoBlock& block) {
    PerChannel<uint32_t> tones{};
    // A channel plays one signal, so just the highest known bit counts: 6 becomes 4. If neither
    // channel has a known bit, nothing is played.
    for (int32_t c = 0; c < block.Channels; ++c) tones[c] = std::bit_floor(state.PlayTone[c] & kToneBits);
    if (tones[0] == SCalState::kNoTone && tones[1] == SCalState::kNoTone) return false;

    Generate(state, tones[0], block.Planes[0], block.Frames);
    if (tones[1] == tones[0]) {
        // Generating twice would give the right channel the stretch of signal that follows the
        // left one's.
        std::copy_n(block.Planes[0], block.Frames, block.Planes[1]);
    } else {
        Generate(state, tones[1], block.Planes[1], block.Frames);
    }

    // A silent left channel is passed over, or it would use up part of the glide before the right
    // one sounds.
    const int32_t firstSounding = tones[0] == SCalState::kNoTone ? 1 : 0;
    for (Q23Word* plane : block.Active().subspan(firstSounding)) ApplyToneLevel(state, plane, block.Frames);

    state.ToneRamp.Process(block, nullptr);
    if (state.ToneRamp.SoftMuteIsMuted) {
        // This block still counts as a test signal; the input returns with the next one.
        for (int32_t c = 0; c < block.Channels; ++c) state.PlayTone[c] = SCalState::kNoTone;
    }
    return true;
}

bool SCal_PlayAnalysisSignal(SCalState& state, const StereoBlock& block) {
    const int32_t channel = state.AnalyzeChannel;
    if (channel < 0 || channel >= kChannels) return false;

    Q23Word* const plane = block.Planes[channel];
    // A tone not listed here leaves the channel's plane as it was, while the other channel is
    // still silenced.
    switch (state.AnalysisTone) {
    case AnalysisTone_WhiteNoise: Generate(state, SCalState::kWhiteNoise, plane, block.Frames); break;
    case AnalysisTone_PinkNoise: Generate(state, SCalState::kPinkNoise, plane, block.Frames); break;
    case AnalysisTone_Silence: std::fill_n(plane, block.Frames, 0); break;
    }
    for (int32_t c = 0; c < block.Channels; ++c) {
        if (c != channel) std::fill_n(block.Planes[c], block.Frames, 0);
    }
    return true;
}

}  // namespace qxdsp
