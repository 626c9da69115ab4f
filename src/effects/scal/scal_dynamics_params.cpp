#include "dsp/time_constants.h"
#include "effects/scal/scal_params.h"
#include "util/portable_math.h"

namespace qxdsp {
namespace {

// The limiter of older modules is a compressor with a delay, and takes a compressor's words.
PackedPair LimiterTarget(const ParamSetter& set, float db) {
    return set.Version().HasOldDynamics() ? set.TargetPair(db)
                                          : ToPackedPairNegEighth(DbToLinear(db), kHeadroomBits);
}

PackedPair LimiterEnvDecay(const ParamSetter& set, float ms) {
    return ToPackedPair(LimiterTimeConstant(ms, set.SignedRate()));
}

PackedPair LimiterAttack(const ParamSetter& set, float ms) {
    return set.Version().HasOldDynamics() ? set.DecayPair(ms)
                                          : ToPackedPairNeg(LimiterAttackStep(ms, set.SignedRate()));
}

PackedPair LimiterRelease(const ParamSetter& set, float ms) {
    return set.Version().HasOldDynamics() ? set.ReleasePair(ms)
                                          : ToPackedPairNegDouble(LimiterReleaseStep(ms, set.SignedRate()));
}

PackedPair LimiterGain(const ParamSetter& set, float db) { return set.GainPair(db); }

void SetLimiterWord(ParamSetter& set, SharedPair& field, PackedPair (*convert)(const ParamSetter&, float),
                    ParamIds ids) {
    set.Take([&](float value) { set.Store(field, {convert(set, value).Low, 0}, ids); });
}

void SetLimiterDelay(ParamSetter& set, LimiterParams& params, ParamIds ids) {
    set.Take([&](float ms) { set.Store(params.DelaySize, LimiterDelaySamples(ms, set.SampleRate), ids); });
}

void SetChannel(ParamSetter& set, Setting<int32_t>& field, ParamId id) {
    set.Take([&](int16_t channel) { set.Store(field, channel, id); });
}

void SetClipperLimits(ParamSetter& set, SCalState& state, int32_t which) {
    set.Take([&](float db) {
        const float limit = DbToLinear(db) * 0x1p31f;
        const uint32_t headroom = set.Version().HeadroomBits();
        state.ClipperPosLimit[which] = TruncateWithin(limit, 0, INT32_MAX) >> headroom;
        state.ClipperNegLimit[which] = TruncateWithin(-limit, INT32_MIN, 0) >> headroom;
        set.Queue(state.ClipperPosLimit[which], ParamId_SCalHardClipperPosLimit + which);
        set.Queue(state.ClipperNegLimit[which], ParamId_SCalHardClipperNegLimit + which);
    });
}

}  // namespace

bool SCal_SetDynamicsParameter(ParamSetter& set, SCalState& state, int32_t normalId, int32_t which) {
    const auto one = [which](ParamId normal, ParamId powerOff) { return which == 0 ? normal : powerOff; };
    const auto two = [one](ParamId normal, ParamId powerOff) { return WithDuplicate(one(normal, powerOff)); };
    PeakCompressorParams& rms = state.RMSLimiterParams[which];
    PeakCompressorParams& rms2 = state.RMS2LimiterParams[which];
    PeakCompressorParams& limiter = state.LimiterParams[which].Dynamics;

    // clang-format off
    switch (normalId) {
    case SCalParam_EnableNormalization: set.Switch(state.EnableNormalization[which], one(ParamId_SCalEnableNormalization, ParamId_SCalEnableNormalization_PowerOff)); break;
    case SCalParam_EnableEQ:            set.Switch(state.EnableParametricEQ[which], one(ParamId_SCalEnableParametricEQ, ParamId_SCalEnableParametricEQ_PowerOff)); break;
    case SCalParam_EnableLimiters:      set.Switch(state.EnableLimiters[which], one(ParamId_SCalEnableLimiters, ParamId_SCalEnableLimiters_PowerOff)); break;
    case SCalParam_LimiterInputGain:    set.GainDb(state.LimiterInputGain[which], one(ParamId_SCalLimiterInputGain, ParamId_SCalLimiterInputGain_PowerOff)); break;

    case SCalParam_EnableRMS:           set.Switch(state.EnableRMSLimiter[which], one(ParamId_SCalEnableRMSLimiter, ParamId_SCalEnableRMSLimiter_PowerOff)); break;
    case SCalParam_RMSChannel:          SetChannel(set, state.RMSLimiterChannel[which], one(ParamId_SCalRMSLimiterChannel, ParamId_SCalRMSLimiterChannel_PowerOff)); break;
    case SCalParam_RMSTarget:           set.Target(rms, two(ParamId_SCalRMSLimiterTargetL, ParamId_SCalRMSLimiterTargetL_PowerOff)); break;
    case SCalParam_RMSEnvDecay:         set.EnvDecay(rms, two(ParamId_SCalRMSLimiterEnvDecaL, ParamId_SCalRMSLimiterEnvDecaL_PowerOff)); break;
    case SCalParam_RMSAttack:           set.Attack(rms, two(ParamId_SCalRMSLimiterAttackL, ParamId_SCalRMSLimiterAttackL_PowerOff)); break;
    case SCalParam_RMSRelease:          set.Release(rms, two(ParamId_SCalRMSLimiterReleaseL, ParamId_SCalRMSLimiterReleaseL_PowerOff)); break;
    case SCalParam_RMSMinGain:          set.MinGain(rms, two(ParamId_SCalRMSLimiterMinGainL, ParamId_SCalRMSLimiterMinGainL_PowerOff)); break;
    case SCalParam_RMSMaxGain:          set.MaxGain(rms, two(ParamId_SCalRMSLimiterMaxGainL, ParamId_SCalRMSLimiterMaxGainL_PowerOff)); break;

    case SCalParam_EnableRMS2:          set.Switch(state.EnableRMS2Limiter[which], one(ParamId_SCalEnableRMS2Limiter, ParamId_SCalEnableRMS2Limiter_PowerOff)); break;
    case SCalParam_RMS2Channel:         SetChannel(set, state.RMS2LimiterChannel[which], one(ParamId_SCalRMS2LimiterChannel, ParamId_SCalRMS2LimiterChannel_PowerOff)); break;
    case SCalParam_RMS2Target:          set.Target(rms2, two(ParamId_SCalRMS2LimiterTargetL, ParamId_SCalRMS2LimiterTargetL_PowerOff)); break;
    case SCalParam_RMS2EnvDecay:        set.EnvDecay(rms2, two(ParamId_SCalRMS2LimiterEnvDecaL, ParamId_SCalRMS2LimiterEnvDecaL_PowerOff)); break;
    case SCalParam_RMS2Attack:          set.Attack(rms2, two(ParamId_SCalRMS2LimiterAttackL, ParamId_SCalRMS2LimiterAttackL_PowerOff)); break;
    case SCalParam_RMS2Release:         set.Release(rms2, two(ParamId_SCalRMS2LimiterReleaseL, ParamId_SCalRMS2LimiterReleaseL_PowerOff)); break;
    case SCalParam_RMS2MinGain:         set.MinGain(rms2, two(ParamId_SCalRMS2LimiterMinGainL, ParamId_SCalRMS2LimiterMinGainL_PowerOff)); break;
    case SCalParam_RMS2MaxGain:         set.MaxGain(rms2, two(ParamId_SCalRMS2LimiterMaxGainL, ParamId_SCalRMS2LimiterMaxGainL_PowerOff)); break;

    case SCalParam_EnableLimiter:       set.Switch(state.EnableLimiter[which], one(ParamId_SCalEnableLimiter, ParamId_SCalEnableLimiter_PowerOff)); break;
    case SCalParam_LimiterDelay:        SetLimiterDelay(set, state.LimiterParams[which], two(ParamId_SCalLimiterDelaySizeL, ParamId_SCalLimiterDelaySizeL_PowerOff)); break;
    case SCalParam_LimiterTarget:       SetLimiterWord(set, limiter.Target, LimiterTarget, two(ParamId_SCalLimiterTargetL, ParamId_SCalLimiterTargetL_PowerOff)); break;
    case SCalParam_LimiterEnvDecay:     SetLimiterWord(set, limiter.EnvDecay, LimiterEnvDecay, two(ParamId_SCalLimiterEnvDecaL, ParamId_SCalLimiterEnvDecaL_PowerOff)); break;
    case SCalParam_LimiterAttack:       SetLimiterWord(set, limiter.Attack, LimiterAttack, two(ParamId_SCalLimiterAttackL, ParamId_SCalLimiterAttackL_PowerOff)); break;
    case SCalParam_LimiterRelease:      SetLimiterWord(set, limiter.Release, LimiterRelease, two(ParamId_SCalLimiterReleaseL, ParamId_SCalLimiterReleaseL_PowerOff)); break;
    case SCalParam_LimiterMinGain:      SetLimiterWord(set, limiter.MinGain, LimiterGain, two(ParamId_SCalLimiterMinGainL, ParamId_SCalLimiterMinGainL_PowerOff)); break;
    case SCalParam_LimiterMaxGain:      SetLimiterWord(set, limiter.MaxGain, LimiterGain, two(ParamId_SCalLimiterMaxGainL, ParamId_SCalLimiterMaxGainL_PowerOff)); break;

    case SCalParam_EnableClipper:       set.Switch(state.EnableHardClipper[which], one(ParamId_SCalEnableHardClipper, ParamId_SCalEnableHardClipper_PowerOff)); break;
    case SCalParam_ClipperLimit:        SetClipperLimits(set, state, which); break;
    default:                            return false;
    }
    // clang-format on
    return true;
}

}  // namespace qxdsp
