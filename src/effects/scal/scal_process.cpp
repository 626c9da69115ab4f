/*
 * Runs one block of audio through SCal in place. A mute, a test signal or an analysis signal may
 * first replace the input; then come the filter section, the equaliser, the dynamics and the
 * output level, each changing the same planes. The filter, detector, compressor and limiter banks
 * only collect work when something is added, and do it in Run, so the place of each Run call
 * decides what the next stage hears. notEnabled selects the second of two sets of switches and
 * dynamics settings.
 */
#include "dsp/gain_mix.h"
#include "dsp/rms_detector.h"
#include "effects/scal/scal.h"
#include "effects/scal/scal_tones.h"

namespace qxdsp {
namespace {

// Where an RMS compressor that is left out keeps its gain, and starts from when it is switched on: one half.
constexpr int32_t kParkedGain = 0xFFFFF;

// A section that one channel may run without the other.
using ChannelMask = PerChannel<bool>;

// Adds the filters without running them. A section needs both the channel's mask and its own
// switch; one switch per channel governs all its high-pass sections.
void AddHighPassAndCuts(SCalState& state, const StereoBlock& block, const ChannelMask& runs,
                        BiquadBank& filters) {
    const auto add = [&](const PerChannel<SCalState::Switch>& enable, FixedBiquad& left, FixedBiquad& right) {
        if (runs[0] && enable[0]) filters.Add(left, block.Planes[0]);
        if (runs[1] && enable[1]) filters.Add(right, block.Planes[1]);
    };
    for (int32_t s = 0; s < SCalState::kHPassSections; ++s)
        add(state.EnableHPass, state.HPass[0][s], state.HPass[1][s]);
    add(state.EnableLowCut, state.LowCut[0], state.LowCut[1]);
    add(state.EnableMidCut, state.MidCut[0], state.MidCut[1]);
    add(state.EnableEdgeCut, state.EdgeCut[0], state.EdgeCut[1]);
    add(state.EnableSibCut, state.SibCut[0], state.SibCut[1]);
}

void AddCurveFit(SCalState& state, const StereoBlock& block, const ChannelMask& runs, BiquadBank& filters) {
    // The counts are read once, so they stay the same for the whole block. With counts of 3 and 1
    // the order is left 0, right 0, left 1, left 2. A count above kCurveFitFilters is held back by
    // the loop.
    const PerChannel<uint32_t> count{state.CurveFitCount[0], state.CurveFitCount[1]};
    for (uint32_t i = 0; i < kCurveFitFilters; ++i) {
        for (int32_t c = 0; c < kChannels; ++c) {
            if (runs[c] && i < count[c]) filters.Add(state.CurveFit[c][i], block.Planes[c]);
        }
    }
}

void RunFilterSection(SCalState& state, const StereoBlock& block) {
    // Both masks start out false, so in a mono block the second channel's filters are not added.
    ChannelMask filtered{}, fitted{};
    for (int32_t c = 0; c < block.Channels; ++c) {
        filtered[c] = !state.ChannelBypass[c];
        fitted[c] = filtered[c] && state.EnableCurveFit[c];
    }

    BiquadBank filters(block.Frames);
    AddHighPassAndCuts(state, block, filtered, filters);
    // While CurveFitUpdate is set the fit is left out of the block. The FIR does not stand in for
    // it, since the loop below still passes over fitted channels.
    if (!state.CurveFitUpdate) AddCurveFit(state, block, fitted, filters);
    filters.Run();

    for (int32_t c = 0; c < block.Channels; ++c) {
        // The fitted biquads and the FIR are alternatives: a channel has one or the other, and a
        // bypassed channel has neither.
        if (!filtered[c] || fitted[c] || state.FirUpdate) continue;
        state.Fir[c].Process(block.Planes[c], block.Planes[c], block.Frames, state.WorkBuffer.data());
    }

    if (state.FullMono) {
        // The mix overwrites plane 0, which is then copied to plane 1. Bypassed channels take part
        // too.
        MixMid(block.Planes[0], block.Planes[1], block.Planes[0], block.Frames);
        std::copy_n(block.Planes[0], block.Frames, block.Planes[1]);
    }
}

void RunEqualiser(SCalState& state, const StereoBlock& block) {
    BiquadBank filters(block.Frames);
    for (int32_t band = 0; band < SCalState::kEQBands; ++band) {
        if (!state.EnableParametricEQBand[band]) continue;
        for (int32_t c = 0; c < block.Channels; ++c)
            filters.Add(state.ParametricEQ[c][band], block.Planes[c]);
    }
    filters.Run();
}

// The fields of one RMS compressor, in one set.
struct RmsStage {
    bool Enabled;
    int32_t Channel;
    PackedPair Smoothing;
    // These are references because the mean square and the gain must carry over from one block to
    // the next.
    PerChannel<PackedPair>& MeanSquare;
    PerChannel<PeakCompressor>& Compressor;
};

void RunRmsStage(const RmsStage& stage, const StereoBlock& block, Q23Word* work) {
    RmsBank detectors(block.Frames);
    CompressorBank compressors(block.Frames);
    for (int32_t c = 0; c < block.Channels; ++c) {
        if (stage.Enabled && (stage.Channel == SCalState::kBothChannels || stage.Channel == c)) {
            // Each channel has its own stretch of the work buffer: channel 1 begins at
            // kMaxBlockFrames. This holds because SCal_Process turns longer blocks away.
            Q23Word* const level = work + ptrdiff_t{c} * kMaxBlockFrames;
            detectors.Add({&stage.MeanSquare[c], stage.Smoothing.Low, block.Planes[c], level});
            compressors.Add({&stage.Compressor[c], level, block.Planes[c]});
        } else {
            stage.Compressor[c].Gain.Low = kParkedGain;
        }
    }
    // The detectors must run first: they measure the planes before compression and write the
    // levels that the compressors read.
    detectors.Run();
    compressors.Run();
}

void RunDynamics(SCalState& state, int32_t set, const StereoBlock& block) {
    GainBlock(block, state.LimiterInputGain[set]);
    RunRmsStage({state.EnableRMSLimiter[set] != 0, state.RMSLimiterChannel[set], state.RmsSmoothing[set],
                 state.RmsAcc[set], state.RMSLimiter[set]},
                block, state.WorkBuffer.data());
    // The second compressor measures what the first has put out. The first is finished by now, so
    // the work buffer can be used again.
    RunRmsStage({state.EnableRMS2Limiter[set] != 0, state.RMS2LimiterChannel[set], state.Rms2Smoothing[set],
                 state.Rms2Acc[set], state.RMS2Limiter[set]},
                block, state.WorkBuffer.data());

    if (state.EnableLimiter[set]) {
        LimiterBank limiters(block.Frames);
        for (int32_t c = 0; c < block.Channels; ++c) limiters.Add({&state.Limiter[set][c], block.Planes[c]});
        limiters.Run();
    }

    // Comes last in the dynamics, so its limits also hold for what the limiter lets through. The
    // output level is applied after it.
    if (state.EnableHardClipper[set]) {
        for (Q23Word* plane : block.Active())
            HardClip(plane, block.Frames, state.ClipperNegLimit[set], state.ClipperPosLimit[set]);
    }
}

}  // namespace

void SCal_Process(EffectComponent& component, ChannelBuffers& buffers, const IoFormat&, const IoFormat& out,
                  bool notEnabled) {
    auto& state = StateOf<SCalState>(component);
    // Noted before the early returns, so that a block which is turned away or skipped still
    // updates both.
    state.LastChannelCount = out.ChannelCount;
    state.LastPowerOff = notEnabled;
    if (out.FrameCount > kMaxBlockFrames) return;
    const ProcessScope scope(component, SCal_Reset);
    if (scope.Skipped()) return;
    const StereoBlock block = BlockOf(buffers, out);
    const int32_t set = notEnabled ? 1 : 0;

    if (state.InputMute) Silence(block);
    if (SCal_WantsTestSignal(state, block)) {
        // Generate leaves a plane alone when its channel has no tone, so the input has to be
        // cleared beforehand.
        Silence(block);
        buffers.Status = 0;
    }
    const bool testSignal = SCal_PlayTestSignals(state, block);
    // Both kinds of signal come before the test of Enable, and so sound even when SCal is switched
    // off. The analysis signal also gets no filtering and no output level.
    if (SCal_PlayAnalysisSignal(state, block) || !component.Enable) return;

    if (state.EnableNormalization[set]) RunFilterSection(state, block);
    // A bypassing test signal has still been through the filter section; it misses the equaliser,
    // the dynamics and the level. Just the value 1 does this.
    if (testSignal && state.ToneBypassPost == 1) return;

    if (state.EnableParametricEQ[set]) RunEqualiser(state, block);
    if (state.EnableLimiters[set]) RunDynamics(state, set, block);
    GainBlock(block, state.Level);
}

}  // namespace qxdsp
