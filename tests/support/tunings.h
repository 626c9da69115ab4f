// Tunings that between them use every setting that reaches the DSP.
#pragma once

#include "support/host.h"

namespace qxdsp::test {

// Makes a setting that must be taken whole.
template <class... Fields>
void Tune(Host& host, int32_t slot, int32_t id, const Fields&... fields) {
    const Bytes payload = Pack(fields...);
    if (host.Set(slot, id, payload) != payload.size())
        throw std::logic_error("setting " + std::to_string(id) + " was not taken");
}

inline void SwitchOn(Host& host, int32_t slot, std::initializer_list<int32_t> ids) {
    for (const int32_t id : ids) Tune(host, slot, id, true);
}

// Target dB, decay, attack and release ms, lowest and highest gain dB.
using CompressorSettings = std::array<float, 6>;

constexpr CompressorSettings Compressor(float targetDb) {
    return {targetDb, 20.0f, 2.0f, 15.0f, -18.0f, 3.0f};
}

// SCal's ids of one set are two apart.
inline void TuneCompressor(Host& host, int32_t slot, int32_t targetId, const CompressorSettings& settings) {
    const int32_t stride = slot == ComponentId_SCal ? 2 : 1;
    for (int32_t i = 0; i < std::ssize(settings); ++i) Tune(host, slot, targetId + i * stride, settings[i]);
}

inline void TuneVoice(Host& host) {
    constexpr int32_t kSlot = ComponentId_Voice;
    SwitchOn(host, kSlot, {EffectParam_Enable, VoiceParam_IsStereo, VoiceParam_EnableComp});
    Tune(host, kSlot, EffectParam_Level, 0.4f);
    Tune(host, kSlot, VoiceParam_LPass, 3500.0f, 0.7f, true);
    Tune(host, kSlot, VoiceParam_HPass, 300.0f, 0.8f, true);
    TuneCompressor(host, kSlot, VoiceParam_CompTarget, Compressor(-30));
}

inline void TuneSurround(Host& host) {
    constexpr int32_t kSlot = ComponentId_Surround;
    SwitchOn(host, kSlot,
             {EffectParam_Enable, SurroundParam_EnableSurround2, SurroundParam_EnableDelay,
              SurroundParam_EnableBandComp});
    Tune(host, kSlot, EffectParam_Level, 0.25f);
    Tune(host, kSlot, SurroundParam_Width, -12.0f);
    Tune(host, kSlot, SurroundParam_Delay, 0.7f);
    Tune(host, kSlot, SurroundParam_DelayGain, -6.0f);
    Tune(host, kSlot, SurroundParam_LSFilt1, 100.0f, 0.7f, -6.0f);
    Tune(host, kSlot, SurroundParam_LSFilt2, 400.0f, 0.9f, 2.0f);
    Tune(host, kSlot, SurroundParam_HSFilt1, 3000.0f, 1.0f, 3.0f);
    Tune(host, kSlot, SurroundParam_HSFilt2, 9000.0f, 0.6f, -4.0f);
    TuneCompressor(host, kSlot, SurroundParam_CompTarget, Compressor(-24));
}

inline void TuneDetail(Host& host) {
    constexpr int32_t kSlot = ComponentId_Detail;
    SwitchOn(host, kSlot, {EffectParam_Enable, DetailParam_EnableComp});
    Tune(host, kSlot, EffectParam_Level, 0.3f);
    Tune(host, kSlot, DetailParam_LShelf, 2000.0f, 0.7f, -18.0f, true);
    TuneCompressor(host, kSlot, DetailParam_CompTarget, Compressor(-20));
}

inline void TuneBass(Host& host) {
    constexpr int32_t kSlot = ComponentId_Bass;
    SwitchOn(host, kSlot,
             {EffectParam_Enable, BassParam_EnableBF, BassParam_EnableBFLPass, BassParam_EnableBFHPass,
              BassParam_EnableVB, BassParam_EnableMaster, BassParam_EnableLSFilt, BassParam_EnablePeakFilt,
              BassParam_EnableHSFilt, BassParam_EnableLPFilt, BassParam_EnableHPFilt, BassParam_EnableComp});
    Tune(host, kSlot, EffectParam_Level, 0.5f);
    Tune(host, kSlot, BassParam_BFGain, -9.0f);
    Tune(host, kSlot, BassParam_BFLPass, 150.0f, 0.5f);
    Tune(host, kSlot, BassParam_BFHPass, 30.0f, 0.7f);
    Tune(host, kSlot, BassParam_VBGain, -4.0f);
    Tune(host, kSlot, BassParam_VBLPass, 120.0f, 1.0f);
    Tune(host, kSlot, BassParam_VBBPass, 100.0f, 250.0f, 1.0f);
    Tune(host, kSlot, BassParam_LSFilt, 60.0f, 0.7f, 3.0f);
    Tune(host, kSlot, BassParam_PeakFilt, 140.0f, 1.2f, 2.0f);
    Tune(host, kSlot, BassParam_HSFilt, 800.0f, 1.0f, -6.0f);
    Tune(host, kSlot, BassParam_LPFilt, 500.0f, 0.7f);
    Tune(host, kSlot, BassParam_HPFilt, 45.0f, 0.7f);
    TuneCompressor(host, kSlot, BassParam_CompTarget, Compressor(-14));
}

inline void TuneCrossover(Host& host) {
    constexpr int32_t kSlot = ComponentId_AutoLevel;
    SwitchOn(host, kSlot, {EffectParam_Enable, AutoLevelParam_EnableMBC});
    Tune(host, kSlot, AutoLevelParam_Split0, 150.0f);
    Tune(host, kSlot, AutoLevelParam_Split1, 150.0f, 600.0f);
    Tune(host, kSlot, AutoLevelParam_Split2, 600.0f, 2400.0f);
    Tune(host, kSlot, AutoLevelParam_Split3, 2400.0f, 8000.0f);
}

inline void TuneAutoLevel(Host& host) {
    constexpr int32_t kSlot = ComponentId_AutoLevel;
    TuneCrossover(host);
    Tune(host, kSlot, EffectParam_Level, 0.9f);
    Tune(host, kSlot, AutoLevelParam_MBCInputLevel, 2.0f);
    for (int32_t band = 0; band < 5; ++band) {
        const auto b = static_cast<float>(band);
        Tune(host, kSlot, AutoLevelParam_Band0 + band, true, false, Compressor(-12 - 3 * b), 1 - b / 2);
    }
    Tune(host, kSlot, AutoLevelParam_EnableLC, true);
    Tune(host, kSlot, AutoLevelParam_LCFilt1, true, 80.0f, 0.7f, 0.0f, int16_t{LCFilterType_HighPass});
    Tune(host, kSlot, AutoLevelParam_LCFilt2, true, 5000.0f, 1.0f, 4.0f, int16_t{LCFilterType_HighShelf});
    Tune(host, kSlot, AutoLevelParam_LCPivot, -3.0f);
    Tune(host, kSlot, AutoLevelParam_LCValue, -8.0f);
}

inline std::vector<float> WavyCurve(float depthDb) {
    std::vector<float> curve(265);
    for (size_t k = 0; k < curve.size(); ++k) curve[k] = depthDb * std::sin(static_cast<float>(k) / 20);
    return curve;
}

inline void TuneFir(Host& host, int32_t channel, const std::vector<float>& curve, uint16_t taps) {
    Tune(host, ComponentId_SCal, SCalParam_BaseCurveL + channel, static_cast<uint16_t>(curve.size()), curve,
         taps);
}

inline void TuneCurveFit(Host& host, int32_t channel, int32_t filters) {
    std::vector<float> bells;
    for (int32_t i = 0; i < filters; ++i) {
        bells.insert(bells.end(),
                     {static_cast<float>(200 + 600 * i + 90 * channel), 3.0f, i % 2 ? 1.5f : -2.0f});
    }
    Tune(host, ComponentId_SCal, SCalParam_CurveFitL + channel, static_cast<uint16_t>(bells.size()), bells);
    Tune(host, ComponentId_SCal, SCalParam_EnableCurveFitL + channel, true);
}

// `set` is 0, or 1 for the PowerOff settings.
inline void TuneSCalDynamics(Host& host, int32_t set) {
    constexpr int32_t kSlot = ComponentId_SCal;
    for (const int32_t id :
         {SCalParam_EnableNormalization, SCalParam_EnableEQ, SCalParam_EnableLimiters, SCalParam_EnableRMS,
          SCalParam_EnableRMS2, SCalParam_EnableLimiter, SCalParam_EnableClipper}) {
        Tune(host, kSlot, id + set, true);
    }
    Tune(host, kSlot, SCalParam_LimiterInputGain + set, 4.0f);
    TuneCompressor(host, kSlot, SCalParam_RMSTarget + set, Compressor(-19));
    TuneCompressor(host, kSlot, SCalParam_RMS2Target + set, Compressor(-22));
    TuneCompressor(host, kSlot, SCalParam_LimiterTarget + set, {-12.0f, 50.0f, 0.3f, 30.0f, -20.0f, 0.0f});
    Tune(host, kSlot, SCalParam_LimiterDelay + set, 2.0f);
    Tune(host, kSlot, SCalParam_ClipperLimit + set, -12.5f);
}

inline void TuneSCal(Host& host) {
    constexpr int32_t kSlot = ComponentId_SCal;
    Tune(host, kSlot, EffectParam_Enable, true);
    Tune(host, kSlot, EffectParam_Level, 0.95f);
    for (const int32_t c : {0, 1}) {
        const float side = c == 0 ? 1.0f : 1.1f;
        Tune(host, kSlot, SCalParam_HPassL + c, true, 40 * side);
        Tune(host, kSlot, SCalParam_LowCutL + c, true, 220 * side, 2.0f, -3.0f);
        Tune(host, kSlot, SCalParam_MidCutL + c, true, 900 * side, 1.5f, -2.0f);
        Tune(host, kSlot, SCalParam_EdgeCutL + c, true, 3200 * side, 2.5f, -4.0f);
        Tune(host, kSlot, SCalParam_SibCutL + c, true, 7000 * side, 3.0f, -5.0f);
        TuneFir(host, c, WavyCurve(3 * side), 512);
    }
    for (int32_t band = 0; band < 10; ++band) {
        Tune(host, kSlot, SCalParam_EQBand0 + band, true, static_cast<float>(31 << band), 1.4f,
             band % 2 ? -1.5f : 2.0f);
    }
    TuneSCalDynamics(host, 0);
}

// By slot.
inline constexpr std::array kTuneEffect{TuneVoice, TuneSurround,  TuneDetail,
                                        TuneBass,  TuneAutoLevel, TuneSCal};

// The host path and the DSP start with different gains and switches; this makes them alike.
inline void EnableAtUnity(Host& host) {
    Tune(host, kApi, ApiParamId_IsEnabled, true);
    for (const int32_t id : {ApiParamId_InputGain, ApiParamId_OutputGain, ApiParamId_OutputLevel})
        Tune(host, kApi, id, 1.0f);
}

// All six effects, with every stage on.
inline void ApplyFullLoad(Host& host) {
    EnableAtUnity(host);
    host.CreateAll();
    for (const auto tune : kTuneEffect) tune(host);
}

}  // namespace qxdsp::test
