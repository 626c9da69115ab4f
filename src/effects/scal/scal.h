// SCal corrects and protects the speakers, last in the chain and in place:
//
//   test signals, in place of the input
//   filter section  high-pass -> four cuts -> FIR or curve fit -> mono fold
//   post section    equaliser -> gain -> two RMS compressors -> limiter -> clipper -> level
//
// Most switches and all dynamics exist twice. Set 0 applies while the instance is enabled, set 1 ("PowerOff")
// while it is not.
#pragma once

#include "dsp/biquad.h"
#include "dsp/compressor.h"
#include "dsp/fir.h"
#include "dsp/limiter.h"
#include "dsp/soft_mute.h"
#include "dsp/test_signals.h"
#include "effects/component.h"
#include "effects/param_setter.h"
#include "effects/scal/scal_curve.h"

namespace qxdsp {

inline constexpr int32_t kSCalSets = 2;

template <class T>
using PerSet = std::array<T, kSCalSets>;

struct SCalState {
    static constexpr int32_t kEQBands = 10;
    static constexpr int32_t kHPassSections = 2;
    static constexpr int32_t kNoAnalysis = -1;
    static constexpr int32_t kBothChannels = -1;

    // The bits of PlayTone; the highest one wins.
    enum Tone : uint32_t { kNoTone = 0, kSine = 1, kPinkNoise = 2, kWhiteNoise = 4 };

    using Switch = Setting<uint32_t>;

    EffectComponent Head;
    Setting<Q23Word> Level;  // gain word
    Setting<int32_t> AnalyzeChannel;
    Setting<uint32_t> AnalysisTone;
    PerChannel<Switch> ChannelBypass;
    PerChannel<Switch> EnableHPass;
    PerChannel<Switch> EnableLowCut;
    PerChannel<Switch> EnableMidCut;
    PerChannel<Switch> EnableEdgeCut;
    PerChannel<Switch> EnableSibCut;
    PerSet<PackedPair> RmsSmoothing;  // Q1.23
    PerChannel<std::array<Q23Word, kFirTapRoom>> FirHistory;
    PerChannel<std::array<Setting<Q23Word>, kFirTapRoom>> FirTaps;
    std::array<Q23Word, kFirTapRoom + kMaxBlockFrames> WorkBuffer;
    uint32_t LastChannelCount;
    uint32_t LastPowerOff;
    Switch InputMute;

    // Test signals. The four pairs are Q2.22.
    SoftMuteFixed ToneRamp;
    SharedPair TestToneTargetLevel;
    PackedPair ToneUpStep;
    PackedPair ToneDownStep;
    SharedPair TestToneLevel;
    PerChannel<Setting<uint32_t>> PlayTone;
    Reserved<4> Unused;
    PinkNoise Pink;
    SineOscillator Sine;

    SCalFirDesign FirDesign;
    SCalCurveRecord Curve;
    Flag<uint32_t> FirUpdate;  // raised while a tap count changes; Process then leaves the FIR out
    PerChannel<qxdsp::FirTaps> FirBlock;
    PerChannel<FirFilter> Fir;

    PerSet<Switch> EnableNormalization;         // the filter section
    PerSet<Setting<Q23Word>> LimiterInputGain;  // gain words
    PerSet<Switch> EnableLimiters;              // all of the dynamics
    Setting<int32_t> ToneBypassPost;
    PerSet<Switch> EnableLimiter;
    PerSet<qxdsp::LimiterParams> LimiterParams;
    PerSet<PerChannel<FixedLookAheadLimiter>> Limiter;

    PerSet<Switch> EnableRMSLimiter;
    PerSet<Setting<int32_t>> RMSLimiterChannel;
    PerSet<PeakCompressorParams> RMSLimiterParams;
    PerSet<PerChannel<PeakCompressor>> RMSLimiter;
    PerSet<PerChannel<PackedPair>> RmsAcc;  // mean squares, Q1.23
    PerSet<Switch> EnableRMS2Limiter;
    PerSet<Setting<int32_t>> RMS2LimiterChannel;
    PerSet<PeakCompressorParams> RMS2LimiterParams;
    PerSet<PerChannel<PeakCompressor>> RMS2Limiter;
    PerSet<PackedPair> Rms2Smoothing;
    PerSet<PerChannel<PackedPair>> Rms2Acc;

    PerSet<Switch> EnableHardClipper;
    PerSet<Setting<int32_t>> ClipperPosLimit;  // whole sample words
    PerSet<Setting<int32_t>> ClipperNegLimit;

    PerChannel<std::array<BiquadCoeffBlock, kHPassSections>> HPassCoeffs;
    StereoCascade<kHPassSections> HPass;
    PerChannel<BiquadCoeffBlock> LowCutCoeffs;
    PerChannel<FixedBiquad> LowCut;
    PerChannel<BiquadCoeffBlock> MidCutCoeffs;
    PerChannel<FixedBiquad> MidCut;
    PerChannel<BiquadCoeffBlock> EdgeCutCoeffs;
    PerChannel<FixedBiquad> EdgeCut;
    PerChannel<BiquadCoeffBlock> SibCutCoeffs;
    PerChannel<FixedBiquad> SibCut;

    PerChannel<std::array<BiquadCoeffBlock, kCurveFitFilters>> CurveFitCoeffs;
    StereoCascade<kCurveFitFilters> CurveFit;
    PerChannel<Setting<uint32_t>> CurveFitCount;
    PerChannel<Switch> EnableCurveFit;
    Flag<uint32_t> CurveFitUpdate;  // as FirUpdate, for the count of filters
    Switch FullMono;

    PerSet<Switch> EnableParametricEQ;
    std::array<Switch, kEQBands> EnableParametricEQBand;
    std::array<BiquadCoeffBlock, kEQBands> ParametricEQCoeffs;
    StereoCascade<kEQBands> ParametricEQ;
    std::array<BellSettings, kEQBands> ParametricEQSettings;
};
static_assert(offsetof(SCalState, Level) == 96 && offsetof(SCalState, EnableHPass) == 116);
static_assert(offsetof(SCalState, FirTaps) == 32940 && offsetof(SCalState, ToneRamp) == 84152);
static_assert(offsetof(SCalState, PlayTone) == 84248 && offsetof(SCalState, Sine) == 84288);
static_assert(offsetof(SCalState, FirDesign) == 84296 && offsetof(SCalState, Curve) == 121176);
static_assert(offsetof(SCalState, FirBlock) == 121864 && offsetof(SCalState, EnableNormalization) == 187464);
static_assert(offsetof(SCalState, LimiterParams) == 187500 && offsetof(SCalState, Limiter) == 187608);
static_assert(offsetof(SCalState, EnableRMSLimiter) == 341432 &&
              offsetof(SCalState, EnableRMS2Limiter) == 341672);
static_assert(offsetof(SCalState, EnableHardClipper) == 341928 && offsetof(SCalState, HPassCoeffs) == 341952);
static_assert(offsetof(SCalState, CurveFitCoeffs) == 343296 && offsetof(SCalState, CurveFitCount) == 348672);
static_assert(offsetof(SCalState, ParametricEQCoeffs) == 348744 && sizeof(SCalState) == 350464);

void SCal_Initialize(EffectComponent& component);
inline void SCal_Free(EffectComponent&) {}
void SCal_SetDefaults(EffectComponent& component);
void SCal_Reset(EffectComponent& component);
SetParameterOp SCal_SetParameter;
ReadWriteDataOp SCal_ReadWriteData;
ProcessOp SCal_Process;

}  // namespace qxdsp
