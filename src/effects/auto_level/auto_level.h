// AutoLevel: multiband compressor (MBC) -> loudness control (LC) -> level, in place.
//
// The crossover peels the bands off from the top. Each split is a Linkwitz-Riley pair; split s lies between
// bands s and s + 1, and its all-pass gives the bands above those two the same phase.
#pragma once

#include "dsp/biquad.h"
#include "dsp/compressor.h"
#include "effects/component.h"
#include "effects/tap_slot.h"

namespace qxdsp {

struct AutoLevelBand {
    static constexpr uint32_t kSoloShift = 16;

    void SetSwitches(bool enableComp, bool solo) {
        Switches = uint32_t{enableComp} | uint32_t{solo} << kSoloShift;
    }
    bool EnableComp() const { return static_cast<uint16_t>(Switches) != 0; }
    bool Solo() const { return Switches >> kSoloShift != 0; }

    Setting<Q23Word> OutGain;    // gain word
    Setting<uint32_t> Switches;  // two 16-bit flags
};

// Linear. At most one of the two filters is blended in at a time.
struct AutoLevelWeights {
    float Wet2, Dry2, Wet1, Dry1;
};

// Gain words.
struct WetDry {
    Setting<Q23Word> Wet, Dry;
};

struct AutoLevelState {
    static constexpr int32_t kBands = 5;
    static constexpr int32_t kSplits = kBands - 1;

    EffectComponent Head;
    Setting<Q23Word> Level;  // gain word
    float LCValue;           // linear
    float LCPivot;           // linear
    AutoLevelWeights LCWeights;

    Setting<uint32_t> EnableMBC;
    std::array<AutoLevelBand, kBands> MBCBand;
    Setting<Q23Word> MBCInputLevel;  // gain word
    Setting<Q23Word> MBCBypassGain;  // its inverse, for bands without their compressor
    std::array<PeakCompressorParams, kBands> MBCCompParams;
    std::array<PerChannel<PeakCompressor>, kBands> MBCComp;
    std::array<BiquadCoeffBlock, kSplits> XoverLP;
    std::array<StereoCascade<2>, kSplits> XoverLPFilter;
    std::array<BiquadCoeffBlock, kSplits> XoverHP;
    std::array<StereoCascade<2>, kSplits> XoverHPFilter;
    std::array<BiquadCoeffBlock, kSplits> XoverAP;
    std::array<PerChannel<FixedBiquad>, kSplits> XoverAPFilter;

    Setting<uint32_t> EnableLC;
    BiquadCoeffBlock LCFilt1;
    PerChannel<FixedBiquad> LCFilt1Filter;
    Setting<uint32_t> EnableLCFilt1;
    BiquadCoeffBlock LCFilt2;
    PerChannel<FixedBiquad> LCFilt2Filter;
    Setting<uint32_t> EnableLCFilt2;
    std::array<WetDry, 2> LCWetDry;

    Plane WorkX;
    Plane WorkY;
    TapGuards TapGuardA;
    TapPair TapsA;  // before and after the MBC
    TapGuards TapGuardB;
    TapPair TapsB;  // after the MBC, and after the level
};
static_assert(offsetof(AutoLevelState, Level) == 96 && offsetof(AutoLevelState, EnableMBC) == 124);
static_assert(offsetof(AutoLevelState, MBCInputLevel) == 168 &&
              offsetof(AutoLevelState, MBCCompParams) == 176);
static_assert(offsetof(AutoLevelState, XoverLP) == 656 && offsetof(AutoLevelState, XoverHP) == 1680);
static_assert(offsetof(AutoLevelState, XoverAP) == 2704 && offsetof(AutoLevelState, EnableLC) == 3344);
static_assert(offsetof(AutoLevelState, LCFilt1) == 3352 && offsetof(AutoLevelState, LCFilt2) == 3520);
static_assert(offsetof(AutoLevelState, LCWetDry) == 3684 && offsetof(AutoLevelState, TapsA) == 7800);
static_assert(offsetof(AutoLevelState, TapsB) == 12416 && sizeof(AutoLevelState) == 17024);

void AutoLevel_Initialize(EffectComponent& component);
void AutoLevel_Free(EffectComponent& component);
void AutoLevel_SetDefaults(EffectComponent& component);
void AutoLevel_Reset(EffectComponent& component);
SetParameterOp AutoLevel_SetParameter;
ReadWriteDataOp AutoLevel_ReadWriteData;
ProcessOp AutoLevel_Process;

// Filter 1 comes in as the value rises from the pivot to 1, filter 2 as it falls from the pivot to 0.
AutoLevelWeights AutoLevel_ComputeWetDryWeights(float value, float pivot);
void AutoLevel_UpdateWetDry(AutoLevelState& state);

}  // namespace qxdsp
