/*
 * Gives SCalState its starting values, ties its filters and dynamics to their settings, and clears
 * their running state on a reset. SCal_Initialize calls SCal_SetDefaults and then adds the
 * loudness curve and the handlers, which the defaults leave alone. SCal_Reset touches the signal
 * history and not the settings.
 */
#include "effects/scal/scal.h"

namespace qxdsp {
namespace {

// Falls short of 0x800000 by 2683, or one part in about 3127; 3127 samples at 48000 Hz last 65 ms.
constexpr int32_t kRmsSmoothing = 0x7FF585;  // 65 ms at 48000 Hz
constexpr float kDefaultPhon = 70.0f;
constexpr float kDefaultRangeDb = 10.0f;

// Ties each filter to a coefficient block in the state. Parameter handlers later rewrite the
// block, without touching the filter.
void InitFilterSection(SCalState& state, int32_t c) {
    InitCascade(state.HPass[c], state.HPassCoeffs[c]);
    state.LowCut[c].Init(state.LowCutCoeffs[c]);
    state.MidCut[c].Init(state.MidCutCoeffs[c]);
    state.EdgeCut[c].Init(state.EdgeCutCoeffs[c]);
    state.SibCut[c].Init(state.SibCutCoeffs[c]);
    state.Fir[c].Init(state.FirBlock[c], state.FirTaps[c].data(), kFirMaxTaps, state.FirHistory[c].data());
    InitCascade(state.CurveFit[c], state.CurveFitCoeffs[c]);
}

void InitDynamics(SCalState& state, int32_t set) {
    state.RMSLimiterChannel[set] = SCalState::kBothChannels;
    state.RMS2LimiterChannel[set] = SCalState::kBothChannels;
    state.RmsSmoothing[set] = state.Rms2Smoothing[set] = PackedPair::Of(kRmsSmoothing);
    state.RmsAcc[set] = state.Rms2Acc[set] = {};
    InitCompressors(state.RMSLimiter[set], state.RMSLimiterParams[set]);
    InitCompressors(state.RMS2Limiter[set], state.RMS2LimiterParams[set]);
    for (FixedLookAheadLimiter& limiter : state.Limiter[set]) limiter.Init(state.LimiterParams[set]);
    // Each headroom bit halves the limits. The negative one lies one step further from zero, as
    // INT32_MIN does.
    state.ClipperPosLimit[set] = INT32_MAX >> kHeadroomBits;
    state.ClipperNegLimit[set] = INT32_MIN >> kHeadroomBits;
}

void InitTones(SCalState& state) {
    state.AnalyzeChannel = SCalState::kNoAnalysis;
    state.ToneUpStep = PackedPair::Of(kDefaultRiseStep);
    state.ToneDownStep = PackedPair::Of(kDefaultFallStep);
    state.TestToneLevel.Store(kUnityQ22);
    state.Pink.Init();
    state.Sine.Init();

    // As after a completed fade-out.
    state.ToneRamp.Init();
    state.ToneRamp.StartRamp(true);
    state.ToneRamp.Gain.Store(state.ToneRamp.SoftMuteMinGain.Load());
    state.ToneRamp.SoftMuteIsMuted = 1;
}

}  // namespace

void SCal_SetDefaults(EffectComponent& component) {
    auto& state = StateOf<SCalState>(component);
    state.Level = kDefaultGainWord;
    for (int32_t c = 0; c < kChannels; ++c) {
        InitFilterSection(state, c);
        // Both channels get the same coefficients, but each has filters, and so a history, of its
        // own.
        InitCascade(state.ParametricEQ[c], state.ParametricEQCoeffs);
    }
    for (int32_t set = 0; set < kSCalSets; ++set) {
        state.EnableNormalization[set] = 1;
        InitDynamics(state, set);
    }
    InitTones(state);
}

void SCal_Initialize(EffectComponent& component) {
    SCal_SetDefaults(component);
    SCalCurveRecord& curve = StateOf<SCalState>(component).Curve;
    curve.FromPhon = curve.ToPhon = kDefaultPhon;
    curve.RangeLimit = kDefaultRangeDb;
    component.SetParameter = SCal_SetParameter;
    component.ReadWriteData = SCal_ReadWriteData;
    component.Process = SCal_Process;
}

// Clears both sets, as the next block may use either. The tone generators, their ramp and their
// level are left as they are, so a test signal carries on through a reset.
void SCal_Reset(EffectComponent& component) {
    auto& state = StateOf<SCalState>(component);
    ClearFilters(state.HPass, state.LowCut, state.MidCut, state.EdgeCut, state.SibCut, state.CurveFit,
                 state.ParametricEQ);
    for (FirFilter& fir : state.Fir) fir.Clear();
    for (int32_t set = 0; set < kSCalSets; ++set) {
        ResetGains(state.RMSLimiter[set]);
        ResetGains(state.RMS2Limiter[set]);
        for (FixedLookAheadLimiter& limiter : state.Limiter[set]) limiter.Reset();
    }
    state.RmsAcc = state.Rms2Acc = {};
}

}  // namespace qxdsp
