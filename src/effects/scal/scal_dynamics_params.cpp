/*
 * Stores the dynamics parameters of one set, converted from dB and milliseconds into the words the
 * DSP takes, and queues them under their parameter ids. SCal_SetDynamicsParameter picks the set's
 * fields and ids, then hands each parameter to a setter that takes the value from the payload. The
 * RMS compressors use the conversions of ParamSetter, while the look-ahead limiter has its own
 * here, some of which depend on the module's version. The equaliser's switch is handled here too
 * because it exists per set, unlike its bands.
 */
#include "dsp/time_constants.h"
#include "effects/scal/scal_params.h"
#include "util/portable_math.h"

namespace qxdsp {
namespace {

// The limiter of older modules is a compressor with a delay, and takes a compressor's words.
PackedPair LimiterTarget(const ParamSetter& set, float db) {
    // The newer form starts from the linear level, where 0 dB is 1.
    return set.Version().HasOldDynamics() ? set.TargetPair(db)
                                          : ToPackedPairNegEighth(DbToLinear(db), kHeadroomBits);
}

PackedPair LimiterEnvDecay(const ParamSetter& set, float ms) {
    // The one limiter time that is converted alike for old and new modules.
    return ToPackedPair(LimiterTimeConstant(ms, set.SignedRate()));
}

PackedPair LimiterAttack(const ParamSetter& set, float ms) {
    // Attack and release each pair their own step function with their own scaling in the newer
    // form, so the two converters cannot be swapped.
    return set.Version().HasOldDynamics() ? set.DecayPair(ms)
                                          : ToPackedPairNeg(LimiterAttackStep(ms, set.SignedRate()));
}

PackedPair LimiterRelease(const ParamSetter& set, float ms) {
    return set.Version().HasOldDynamics() ? set.ReleasePair(ms)
                                          : ToPackedPairNegDouble(LimiterReleaseStep(ms, set.SignedRate()));
}

// Gives the gain conversion the signature that SetLimiterWord expects. The minimum and the maximum
// gain share it.
PackedPair LimiterGain(const ParamSetter& set, float db) { return set.GainPair(db); }

void SetLimiterWord(ParamSetter& set, SharedPair& field, PackedPair (*convert)(const ParamSetter&, float),
                    ParamIds ids) {
    // The converter decides on the format, so this step is the same for every limiter word. Only
    // Low of the converted pair is kept, and the second word is stored as 0.
    set.Take([&](float value) { set.Store(field, {convert(set, value).Low, 0}, ids); });
}

void SetLimiterDelay(ParamSetter& set, LimiterParams& params, ParamIds ids) {
    // The delay is stored as a count of samples, so the same time gives another count at another
    // sample rate.
    set.Take([&](float ms) { set.Store(params.DelaySize, LimiterDelaySamples(ms, set.SampleRate), ids); });
}

void SetChannel(ParamSetter& set, Setting<int32_t>& field, ParamId id) {
    // The payload holds 16 signed bits. Widening keeps the sign, so a sent -1 is stored as -1, the
    // value of kBothChannels.
    set.Take([&](int16_t channel) { set.Store(field, channel, id); });
}

void SetClipperLimits(ParamSetter& set, SCalState& state, int32_t which) {
    set.Take([&](float db) {
        // One level sets both limits. At 0 dB the product is 2^31, one more than the largest
        // positive word, so the positive limit stops at INT32_MAX while the negative one reaches
        // INT32_MIN. The bounds are applied before the shift; with 4 headroom bits the limits
        // become 134217727 and -134217728.
        const float limit = DbToLinear(db) * 0x1p31f;
        const uint32_t headroom = set.Version().HeadroomBits();
        state.ClipperPosLimit[which] = TruncateWithin(limit, 0, INT32_MAX) >> headroom;
        state.ClipperNegLimit[which] = TruncateWithin(-limit, INT32_MIN, 0) >> headroom;
        // These ids are reached by adding the set's index, not through PowerOffTwin as for the
        // other parameters.
        set.Queue(state.ClipperPosLimit[which], ParamId_SCalHardClipperPosLimit + which);
        set.Queue(state.ClipperNegLimit[which], ParamId_SCalHardClipperNegLimit + which);
    });
}

}  // namespace

bool SCal_SetDynamicsParameter(ParamSetter& set, SCalState& state, int32_t normalId, int32_t which) {
    // Cases below name the ids of set 0 only; this turns them into those of the chosen set.
    const auto one = [which](ParamId normal) { return which == 0 ? normal : PowerOffTwin(normal); };
    // The twin is chosen first and then duplicated, so both ids belong to the same set.
    const auto two = [one](ParamId normal) { return WithDuplicate(one(normal)); };
    // `which` indexes the sets unchecked and must be 0 or 1.
    PeakCompressorParams& rms = state.RMSLimiterParams[which];
    PeakCompressorParams& rms2 = state.RMS2LimiterParams[which];
    PeakCompressorParams& limiter = state.LimiterParams[which].Dynamics;

    // clang-format off
    switch (normalId) {
    case SCalParam_EnableNormalization: set.Switch(state.EnableNormalization[which], one(ParamId_SCalEnableNormalization)); break;
    case SCalParam_EnableEQ:            set.Switch(state.EnableParametricEQ[which], one(ParamId_SCalEnableParametricEQ)); break;
    case SCalParam_EnableLimiters:      set.Switch(state.EnableLimiters[which], one(ParamId_SCalEnableLimiters)); break;
    case SCalParam_LimiterInputGain:    set.GainDb(state.LimiterInputGain[which], one(ParamId_SCalLimiterInputGain)); break;

    case SCalParam_EnableRMS:           set.Switch(state.EnableRMSLimiter[which], one(ParamId_SCalEnableRMSLimiter)); break;
    case SCalParam_RMSChannel:          SetChannel(set, state.RMSLimiterChannel[which], one(ParamId_SCalRMSLimiterChannel)); break;
    case SCalParam_RMSTarget:           set.Target(rms, two(ParamId_SCalRMSLimiterTargetL)); break;
    case SCalParam_RMSEnvDecay:         set.EnvDecay(rms, two(ParamId_SCalRMSLimiterEnvDecaL)); break;
    case SCalParam_RMSAttack:           set.Attack(rms, two(ParamId_SCalRMSLimiterAttackL)); break;
    case SCalParam_RMSRelease:          set.Release(rms, two(ParamId_SCalRMSLimiterReleaseL)); break;
    case SCalParam_RMSMinGain:          set.MinGain(rms, two(ParamId_SCalRMSLimiterMinGainL)); break;
    case SCalParam_RMSMaxGain:          set.MaxGain(rms, two(ParamId_SCalRMSLimiterMaxGainL)); break;

    // The second RMS compressor repeats the cases of the first with its own fields and ids. A
    // change to the handling of one usually concerns the other.
    case SCalParam_EnableRMS2:          set.Switch(state.EnableRMS2Limiter[which], one(ParamId_SCalEnableRMS2Limiter)); break;
    case SCalParam_RMS2Channel:         SetChannel(set, state.RMS2LimiterChannel[which], one(ParamId_SCalRMS2LimiterChannel)); break;
    case SCalParam_RMS2Target:          set.Target(rms2, two(ParamId_SCalRMS2LimiterTargetL)); break;
    case SCalParam_RMS2EnvDecay:        set.EnvDecay(rms2, two(ParamId_SCalRMS2LimiterEnvDecaL)); break;
    case SCalParam_RMS2Attack:          set.Attack(rms2, two(ParamId_SCalRMS2LimiterAttackL)); break;
    case SCalParam_RMS2Release:         set.Release(rms2, two(ParamId_SCalRMS2LimiterReleaseL)); break;
    case SCalParam_RMS2MinGain:         set.MinGain(rms2, two(ParamId_SCalRMS2LimiterMinGainL)); break;
    case SCalParam_RMS2MaxGain:         set.MaxGain(rms2, two(ParamId_SCalRMS2LimiterMaxGainL)); break;

    case SCalParam_EnableLimiter:       set.Switch(state.EnableLimiter[which], one(ParamId_SCalEnableLimiter)); break;
    // Takes the whole LimiterParams, since the delay lies beside Dynamics and not in it.
    case SCalParam_LimiterDelay:        SetLimiterDelay(set, state.LimiterParams[which], two(ParamId_SCalLimiterDelaySizeL)); break;
    case SCalParam_LimiterTarget:       SetLimiterWord(set, limiter.Target, LimiterTarget, two(ParamId_SCalLimiterTargetL)); break;
    case SCalParam_LimiterEnvDecay:     SetLimiterWord(set, limiter.EnvDecay, LimiterEnvDecay, two(ParamId_SCalLimiterEnvDecaL)); break;
    case SCalParam_LimiterAttack:       SetLimiterWord(set, limiter.Attack, LimiterAttack, two(ParamId_SCalLimiterAttackL)); break;
    case SCalParam_LimiterRelease:      SetLimiterWord(set, limiter.Release, LimiterRelease, two(ParamId_SCalLimiterReleaseL)); break;
    case SCalParam_LimiterMinGain:      SetLimiterWord(set, limiter.MinGain, LimiterGain, two(ParamId_SCalLimiterMinGainL)); break;
    case SCalParam_LimiterMaxGain:      SetLimiterWord(set, limiter.MaxGain, LimiterGain, two(ParamId_SCalLimiterMaxGainL)); break;

    case SCalParam_EnableClipper:       set.Switch(state.EnableHardClipper[which], one(ParamId_SCalEnableHardClipper)); break;
    // Takes the set's index in place of an id, because one value goes out under two ids.
    case SCalParam_ClipperLimit:        SetClipperLimits(set, state, which); break;
    // Nothing has been taken from the payload at this point. True means only that the id is known,
    // whatever the setter made of its value.
    default:                            return false;
    }
    // clang-format on
    return true;
}

}  // namespace qxdsp
