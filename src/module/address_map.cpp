// Which field of the image each DSP parameter is stored in. The right-channel duplicates have none.
#include "module/module_memory.h"

namespace qxdsp {
namespace {

// Writes the table that leads from a parameter id to the field holding its value. Only addresses
// are stored, so the mapped memory must stay where it is; if it moved, the mapping would have to
// be done again.
class AddressMap {
public:
    explicit AddressMap(DspModuleMemory& memory) : AddressLow(memory.AddressLow) {}

    // The field is taken by reference because its address is the result. An argument that needs a
    // conversion would create a temporary, and the table would then point at something already
    // gone.
    template <class Field>
    void operator()(ParamId id, const Field& field) const {
        // Keeps the low 32 bits: an address of 0x123456780 is stored as 0x23456780. On a 64-bit
        // build, whoever reads the table has to know the upper half from elsewhere.
        AddressLow[id] = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&field));
    }

    // One parameter for each element. A stride of 2 steps over the duplicates.
    template <class Fields>
    void Each(ParamId first, const Fields& fields, int32_t stride = 1) const {
        // With a stride of 2, elements 0, 1 and 2 go to first, first + 2 and first + 4. The ids
        // between them are not written and keep what the table held.
        for (size_t i = 0; i < fields.size(); ++i) (*this)(first + i * stride, fields[i]);
    }

    // For a setting that exists twice: element 0 is the normal set and element 1 the power-off
    // set. The order in the array therefore matters.
    template <class Field>
    void Sets(ParamId normal, const PerSet<Field>& fields) const {
        (*this)(normal, fields[0]);
        (*this)(PowerOffTwin(normal), fields[1]);
    }

    // The six settings follow each other in the map, each with its duplicate.
    void Compressor(ParamId target, const PeakCompressorParams& p) const {
        // Depends on the numbering of the parameters and on the order of the list below. With two
        // channels, Target lands on `target`, EnvDecay on `target + 2`, and so on up to MaxGain on
        // `target + 10`.
        ParamId id = target;
        for (const SharedPair* pair :
             {&p.Target, &p.EnvDecay, &p.Attack, &p.Release, &p.MinGain, &p.MaxGain}) {
            (*this)(id, *pair);
            // Steps over the duplicate of the setting just mapped, which gets no address.
            id = id + kChannels;
        }
    }

    // Enable and Lock lie in the component head that each effect's state begins with, so they are
    // mapped in the same way for all effects here.
    void Head(ParamId enable, ParamId lock, const EffectComponent& head) const {
        (*this)(enable, head.Enable);
        (*this)(lock, head.Lock);
    }

private:
    // A reference, so the const methods can still write to the table, and the map must not outlive
    // the module memory.
    std::array<uint32_t, kParamCount>& AddressLow;
};

// Relies on three ids in a row for each counter: the byte count, the clock at the start and the
// clock at the end. A new parameter inserted between them would shift the later two.
void MapCounter(const AddressMap& map, ParamId bytes, const TransferCounter& counter) {
    map(bytes, counter.Bytes);
    map(bytes + 1, counter.ClockStart);
    map(bytes + 2, counter.ClockEnd);
}

void MapVoice(const AddressMap& map, const VoiceState& s) {
    map.Head(ParamId_VoiceEnable, ParamId_LockVoice, s.Head);
    map(ParamId_VoiceLevel, s.Level);
    map(ParamId_VoiceIsStereo, s.IsStereo);
    // A filter is mapped as a whole: one id leads to the start of its coefficient block, not to a
    // single coefficient.
    map(ParamId_VoiceLPassL, s.LPass);
    map(ParamId_VoiceHPassL, s.HPass);
    map(ParamId_VoiceEnableComp, s.EnableComp);
    map.Compressor(ParamId_VoiceCompTargetL, s.CompParams);
}

// Maps the settings of both ways of processing, whichever of them is switched on. The address of a
// field does not depend on its value, so nothing has to be mapped again when EnableSurround2
// changes.
void MapSurround(const AddressMap& map, const SurroundState& s) {
    map.Head(ParamId_SurroundEnable, ParamId_LockSurround, s.Head);
    map(ParamId_SurroundLevel, s.Level);
    map(ParamId_SurroundWidth, s.Width);
    map(ParamId_SurroundLSFilt1, s.LSFilt1);
    map(ParamId_SurroundLSFilt2, s.LSFilt2);
    map(ParamId_SurroundHSFilt1, s.HSFilt1);
    map(ParamId_SurroundHSFilt2, s.HSFilt2);
    map(ParamId_EnableSurroundDelay, s.EnableSurroundDelay);
    map(ParamId_SurroundDelaySize, s.DelaySize);
    map(ParamId_SurroundDelayGain, s.SurroundDelayGain);
    map(ParamId_EnableSurround2, s.EnableSurround2);
    map(ParamId_Surround2EnableComp, s.Surround2EnableComp);
    // The channels share one filter for each band, so band 3 is found at the first id + 6.
    map.Each(ParamId_Surround2BPFilt0L, s.BandPass, kChannels);
    map.Compressor(ParamId_Surround2CompTargetL, s.CompParams);
    // Unlike the band filters, the delays differ between left and right. Both ids of a band get an
    // address here, and neither is a duplicate.
    for (int32_t band = 0; band < SurroundState::kBands; ++band) {
        map(SurroundBandParam(ParamId_Surround2DelaySize0L, band, 0), s.BandDelayL[band]);
        map(SurroundBandParam(ParamId_Surround2DelaySize0L, band, 1), s.BandDelayR[band]);
    }
}

void MapDetail(const AddressMap& map, const DetailState& s) {
    map.Head(ParamId_DetailEnable, ParamId_LockDetail, s.Head);
    map(ParamId_DetailLevel, s.Level);
    map(ParamId_DetailLShelfL, s.LShelf);
    map(ParamId_DetailEnableComp, s.EnableComp);
    map.Compressor(ParamId_DetailCompTargetL, s.CompParams);
}

// The order of these calls carries no meaning, as each writes the entry of its own id. What
// matters is that id and field belong together, which the compiler cannot check because the
// mapping accepts a field of any type.
void MapBass(const AddressMap& map, const BassState& s) {
    map.Head(ParamId_BassEnable, ParamId_LockBass, s.Head);
    map(ParamId_BassLevel, s.Level);

    map(ParamId_BassEnableBF, s.EnableBF);
    map(ParamId_BassBFGain, s.BFGain);
    map(ParamId_BassBFGainDry, s.BFGainDry);
    map(ParamId_BassEnableBFLPPass, s.EnableBFLPPass);
    // These filters have duplicates between their ids, hence the stride. The two VB filter lists
    // below are numbered without gaps and use the default stride of 1; mixing the two up would put
    // addresses under the wrong ids.
    map.Each(ParamId_BassBFLPass0L, s.BFLPass, kChannels);
    map(ParamId_BassEnableBFHPass, s.EnableBFHPass);
    map(ParamId_BassBFHPassL, s.BFHPass);

    map(ParamId_BassEnableVB, s.EnableVB);
    map(ParamId_BassVBGain, s.VBGain);
    map(ParamId_BassVBGainDry, s.VBGainDry);
    map.Each(ParamId_BassVBLPass0L, s.VBLPass);
    map.Each(ParamId_BassVBBPass0L, s.VBBPass);
    map(ParamId_BassBypassHarmonics, s.BypassHarmonics);

    map(ParamId_BassEnableMaster, s.EnableMaster);
    map(ParamId_BassEnableLSFilt, s.EnableLSFilt);
    map(ParamId_BassLSFiltL, s.LSFilt);
    map(ParamId_BassEnablePeakFilt, s.EnablePeakFilt);
    map(ParamId_BassPeakFiltL, s.PeakFilt);
    map(ParamId_BassEnableHSFilt, s.EnableHSFilt);
    map(ParamId_BassHSFiltL, s.HSFilt);
    map(ParamId_BassEnableLPFilt, s.EnableLPFilt);
    map(ParamId_BassLPFiltL, s.LPFilt);
    map(ParamId_BassEnableHPFilt, s.EnableHPFilt);
    map(ParamId_BassHPFiltL, s.HPFilt);
    map(ParamId_BassEnableComp, s.EnableComp);
    map.Compressor(ParamId_BassCompTargetL, s.CompParams);
}

void MapAutoLevel(const AddressMap& map, const AutoLevelState& s) {
    map.Head(ParamId_AutoLevelEnable, ParamId_LockAutoLevel, s.Head);
    map(ParamId_AutoLevelLevel, s.Level);
    map(ParamId_AutoLevelEnableMBC, s.EnableMBC);
    map(ParamId_AutoLevelMBCInputLevel, s.MBCInputLevel);
    // One id covers a band's whole element, so several values of a band are reached through a
    // single address.
    map.Each(ParamId_AutoLevelMBCEnableSoloOutGainComp0, s.MBCBand);
    map.Each(ParamId_AutoLevelMBCComp0, s.MBCCompParams);
    map.Each(ParamId_AutoLevelXoverLP0, s.XoverLP);
    map.Each(ParamId_AutoLevelXoverHP0, s.XoverHP);
    map.Each(ParamId_AutoLevelXoverAP0, s.XoverAP);
    map(ParamId_AutoLevelEnableLC, s.EnableLC);
    map(ParamId_AutoLevelEnableLCFilt1, s.EnableLCFilt1);
    map(ParamId_AutoLevelLCFilt1, s.LCFilt1);
    map(ParamId_AutoLevelEnableLCFilt2, s.EnableLCFilt2);
    map(ParamId_AutoLevelLCFilt2, s.LCFilt2);
    map(ParamId_AutoLevelLCWetDry, s.LCWetDry);
}

void MapSCalTones(const AddressMap& map, const SCalState& s) {
    map(ParamId_SCalAnalyzeChannel, s.AnalyzeChannel);
    map(ParamId_SCalAnalysisTone, s.AnalysisTone);
    // The elements go to consecutive ids from the left one on, so the right channel has a field of
    // its own here.
    map.Each(ParamId_SCalPlayToneL, s.PlayTone);
    map(ParamId_SCalSineWaveStepL, s.Sine.Step);
    map(ParamId_TestToneTargetLevel, s.TestToneTargetLevel);
    map(ParamId_TestToneLevel, s.TestToneLevel);
    map(ParamId_ToneSmoothGain, s.ToneRamp.Gain);
    // Starting a tone is an unmute of its ramp and stopping it a mute, so the start ramp belongs
    // to SoftUnmuteRamp and the stop ramp to SoftMuteRamp. Swapping the two would still compile.
    map(ParamId_ToneSmoothStartRamp, s.ToneRamp.SoftUnmuteRamp);
    map(ParamId_ToneSmoothStopRamp, s.ToneRamp.SoftMuteRamp);
    map(ParamId_ToneSmoothStartStopIsMuted, s.ToneRamp.SoftMuteIsMuted);
}

void MapSCalFilters(const AddressMap& map, const SCalState& s) {
    map.Sets(ParamId_SCalEnableNormalization, s.EnableNormalization);
    map(ParamId_SCalEnableHPass, s.EnableHPass);
    // Index 0 is the left channel and index 1 the right, each with its own run of ids.
    map.Each(ParamId_SCalHPassL0, s.HPassCoeffs[0]);
    map.Each(ParamId_SCalHPassR0, s.HPassCoeffs[1]);
    map(ParamId_SCalEnableLowCut, s.EnableLowCut);
    // A stride of 1, unlike the voice and bass filters: the ids after the left one have their own
    // coefficients here and are not duplicates.
    map.Each(ParamId_SCalLowCutL, s.LowCutCoeffs);
    map(ParamId_SCalEnableMidCut, s.EnableMidCut);
    map.Each(ParamId_SCalMidCutL, s.MidCutCoeffs);
    map(ParamId_SCalEnableEdgeCut, s.EnableEdgeCut);
    map.Each(ParamId_SCalEdgeCutL, s.EdgeCutCoeffs);
    map(ParamId_SCalEnableSibCut, s.EnableSibCut);
    map.Each(ParamId_SCalSibCutL, s.SibCutCoeffs);

    map.Each(ParamId_SCalFirTapsL, s.FirTaps);
    // Shift and Count sit inside a record for each channel. Each() maps whole elements and could
    // not reach them, so the loop takes them one by one.
    for (int32_t c = 0; c < kChannels; ++c) {
        map(ParamId_SCalFirShiftL + c, s.FirBlock[c].Shift);
        map(ParamId_SCalFirTapCountL + c, s.FirBlock[c].Count);
    }
    map.Each(ParamId_SCalEnableCurveFitL, s.EnableCurveFit);
    map.Each(ParamId_SCalCurveFitFiltCountL, s.CurveFitCount);
    map.Each(ParamId_SCalCurveFitFiltL, s.CurveFitCoeffs[0]);
    map.Each(ParamId_SCalCurveFitFiltR, s.CurveFitCoeffs[1]);
    map(ParamId_SCalFullMono, s.FullMono);

    map.Sets(ParamId_SCalEnableParametricEQ, s.EnableParametricEQ);
    map.Each(ParamId_SCalEnableParametricEQ0, s.EnableParametricEQBand);
    // Back to a stride of kChannels: the equaliser bands have one coefficient block for both
    // channels, while the band switches above are numbered without gaps.
    map.Each(ParamId_SCalParametricEQ0L, s.ParametricEQCoeffs, kChannels);
}

// Almost all settings here exist for normal use and for power-off. Sets() handles the single
// values, while the compressor settings need one call for each set, since every call fills six
// ids.
void MapSCalDynamics(const AddressMap& map, const SCalState& s) {
    map.Sets(ParamId_SCalEnableLimiters, s.EnableLimiters);
    map.Sets(ParamId_SCalLimiterInputGain, s.LimiterInputGain);

    map.Sets(ParamId_SCalEnableRMSLimiter, s.EnableRMSLimiter);
    map.Sets(ParamId_SCalRMSLimiterChannel, s.RMSLimiterChannel);
    map.Compressor(ParamId_SCalRMSLimiterTargetL, s.RMSLimiterParams[0]);
    map.Compressor(ParamId_SCalRMSLimiterTargetL_PowerOff, s.RMSLimiterParams[1]);

    map.Sets(ParamId_SCalEnableRMS2Limiter, s.EnableRMS2Limiter);
    map.Sets(ParamId_SCalRMS2LimiterChannel, s.RMS2LimiterChannel);
    map.Compressor(ParamId_SCalRMS2LimiterTargetL, s.RMS2LimiterParams[0]);
    map.Compressor(ParamId_SCalRMS2LimiterTargetL_PowerOff, s.RMS2LimiterParams[1]);

    map.Sets(ParamId_SCalEnableLimiter, s.EnableLimiter);
    map.Compressor(ParamId_SCalLimiterTargetL, s.LimiterParams[0].Dynamics);
    map.Compressor(ParamId_SCalLimiterTargetL_PowerOff, s.LimiterParams[1].Dynamics);
    // The delay size lies beside Dynamics and not in it, so Compressor() does not cover it.
    map(ParamId_SCalLimiterDelaySizeL, s.LimiterParams[0].DelaySize);
    map(ParamId_SCalLimiterDelaySizeL_PowerOff, s.LimiterParams[1].DelaySize);

    map.Sets(ParamId_SCalEnableHardClipper, s.EnableHardClipper);
    map.Sets(ParamId_SCalHardClipperPosLimit, s.ClipperPosLimit);
    map.Sets(ParamId_SCalHardClipperNegLimit, s.ClipperNegLimit);
}

void MapSCal(const AddressMap& map, const SCalState& s) {
    map.Head(ParamId_SCalEnable, ParamId_LockSCal, s.Head);
    map(ParamId_SCalLevel, s.Level);
    MapSCalTones(map, s);
    MapSCalFilters(map, s);
    MapSCalDynamics(map, s);
}

}  // namespace

// Covers the fields of the module memory that belong to no effect. It writes just the entries
// named here, so the table is complete only once MapEffectParameters has run too; the two can run
// in either order.
void MapEngineParameters(DspModuleMemory& m) {
    const AddressMap map(m);
    map(ParamId_ModuleVersion, m.Version);
    map(ParamId_DSPPlatform, m.Platform);
    map(ParamId_IsEnabled, m.IsEnabled);
    map(ParamId_BypassAll, m.BypassAll);
    map(ParamId_InputGain, m.InputGain);
    map(ParamId_DisableInputGain, m.DisableInputGain);
    map(ParamId_OutputGain, m.OutputGain);
    map(ParamId_OutputLevel, m.OutputLevel);
    map(ParamId_BulkCut, m.BulkCut);
    map(ParamId_NoBulkCut, m.NoBulkCut);
    map(ParamId_CleanBuffers, m.CleanBuffers);

    // The ramp of the test tone uses the same field names, but it is a separate object with ids of
    // its own.
    map(ParamId_SoftMuteType, m.SoftMute.SoftMuteType);
    map(ParamId_SoftMuteMinGain, m.SoftMute.SoftMuteMinGain);
    map(ParamId_SoftMuteMaxGain, m.SoftMute.SoftMuteMaxGain);
    map(ParamId_SoftMuteRamp, m.SoftMute.SoftMuteRamp);
    map(ParamId_SoftUnmuteRamp, m.SoftMute.SoftUnmuteRamp);
    map(ParamId_SoftMuteIsMuted, m.SoftMute.SoftMuteIsMuted);

    map(ParamId_DSPCycleCount, m.DSPCycleCount);
    map(ParamId_DSPFrameCount, m.DSPFrameCount);
    map(ParamId_ProcessedFirstBuffer, m.ProcessedFirstBuffer);
    map(ParamId_CaptureLevelMeters, m.CaptureLevelMeters);
    map.Each(ParamId_InputLevelMeterL, m.InputLevelMeter);
    map.Each(ParamId_OutputLevelMeterL, m.OutputLevelMeter);
    MapCounter(map, ParamId_ParamBytesReceived, m.ParamBytesReceived);
    MapCounter(map, ParamId_ParamBytesSent, m.ParamBytesSent);
}

// The states are passed by reference out of the module memory itself. Mapping a copy of a state
// would record the address of the copy.
void MapEffectParameters(DspModuleMemory& memory) {
    const AddressMap map(memory);
    MapVoice(map, memory.Voice);
    MapSurround(map, memory.Surround);
    MapDetail(map, memory.Detail);
    MapBass(map, memory.Bass);
    MapAutoLevel(map, memory.AutoLevel);
    MapSCal(map, memory.SCal);
}

}  // namespace qxdsp
