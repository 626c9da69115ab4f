// QXDSPAPI_SetParameter and QXDSPAPI_SetInputGain: the instance's own settings, and the way to an effect's.
#include "api/instance.h"
#include "effects/param_setter.h"
#include "params/param_queue.h"

namespace qxdsp {
namespace {

// The input gain also makes the headroom.
void SetInputGain(Instance& instance, float gain) {
    const CTraceFuncScope scope(instance.Trace, L"QXDSPAPI_SetInputGain");
    Trace(instance.Trace, L"Gain = %f.\n", gain);
    const DspModuleVersion version = instance.Board.AddressTable->Version;
    const Q23Word word = ToGainWord(gain / static_cast<float>(1 << version.HeadroomBits()), version.Format());
    instance.InputGain = word;
    Trace(instance.Trace, L"Writing input gain 0x%X.\n", word);
    HiFi2_Board_QueueParameter(instance.Board, ParamId_InputGain, word);
}

// Older modules take the headroom out again with this gain, newer ones with a shift.
void SetOutputLevel(ParamSetter& set, Instance& instance) {
    set.Take([&](float level) {
        const DspModuleVersion version = set.Version();
        if (version.HasOldDynamics()) level *= static_cast<float>(1 << version.HeadroomBits());
        set.Store(instance.OutputLevel, set.GainWord(level), ParamId_OutputLevel);
    });
}

void CleanBuffers(ParamSetter& set, Instance& instance) {
    Trace(instance.Trace, L"AudioGraph_CleanBuffers.\n");
    set.Take([&](uint32_t) { HiFi2_Board_QueueParameter(instance.Board, ParamId_CleanBuffers, 1); });
}

// The steps of the ramp reach the DSP with the next mute request, so the time queues nothing.
void SetSoftMuteTime(ParamSetter& set, Instance& instance) {
    set.Take([&](float ms) {
        SoftMuteState& mute = instance.SoftMute;
        mute.SetTimeMs(ms, set.SampleRate);
        Trace(instance.Trace, L"SoftMuteTimeMs = %f, SampleRate = %i, SoftMuteRamp = %f\n", ms,
              set.SampleRate, mute.SoftMuteRamp);
    });
}

void SetSoftMuteType(ParamSetter& set, Instance& instance) {
    set.Take([&](uint32_t type) {
        instance.SoftMute.SetType(type, set.SampleRate);
        Trace(instance.Trace, L"SoftMuteType = %i, SampleRate = %i\n", type, set.SampleRate);
        HiFi2_Board_QueueParameter(instance.Board, ParamId_SoftMuteType, type);
    });
}

void SetSoftMuteMinGain(ParamSetter& set, Instance& instance) {
    set.Take([&](float requested) {
        instance.SoftMute.SetMinGain(requested, set.SampleRate);
        const float gain = instance.SoftMute.SoftMuteMinGain;
        Trace(instance.Trace, L"SoftMuteMinGain = %f, SampleRate = %i\n", gain, set.SampleRate);
        HiFi2_Board_QueueParameter(instance.Board, ParamId_SoftMuteMinGain, GainToPackedQ22(gain).Low);
    });
}

void SetSoftMuteMaxGain(ParamSetter& set, Instance& instance) {
    set.Take([&](float gain) {
        instance.SoftMute.SetMaxGain(gain, set.SampleRate);
        Trace(instance.Trace, L"SoftMuteMaxGain = %f, SampleRate = %i\n", gain, set.SampleRate);
        HiFi2_Board_QueueParameter(instance.Board, ParamId_SoftMuteMaxGain, GainToPackedQ22(gain).Low);
    });
}

void SetParameter(Instance& instance, int32_t componentId, int32_t id, ByteCursor& payload) {
    ParamSetter set(instance.Board, payload, instance.OutputFormat.Load().SampleRate);
    // clang-format off
    switch (id) {
    case ApiParamId_IsEnabled:        return set.Switch(instance.IsEnabled, ParamId_IsEnabled);
    case ApiParamId_BypassAll:        return set.Switch(instance.BypassAll, ParamId_BypassAll);
    case ApiParamId_InputGain:        return set.Take([&](float gain) { SetInputGain(instance, gain); });
    case ApiParamId_DisableInputGain: return set.Switch(instance.DisableInputGain, ParamId_DisableInputGain);
    case ApiParamId_OutputGain:       return set.Gain(instance.OutputGain, ParamId_OutputGain);
    case ApiParamId_OutputLevel:      return SetOutputLevel(set, instance);
    case ApiParamId_BulkCut:          return set.GainDb(instance.BulkCut, ParamId_BulkCut);
    case ApiParamId_NoBulkCut:        return set.Switch(instance.NoBulkCut, ParamId_NoBulkCut);
    case ApiParamId_CleanBuffers:     return CleanBuffers(set, instance);
    case ApiParamId_SoftMuteTimeMs:   return SetSoftMuteTime(set, instance);
    case ApiParamId_SoftMuteType:     return SetSoftMuteType(set, instance);
    case ApiParamId_SoftMuteMinGain:  return SetSoftMuteMinGain(set, instance);
    case ApiParamId_SoftMuteMaxGain:  return SetSoftMuteMaxGain(set, instance);
    }
    // clang-format on
    if (EffectComponent* component = instance.ComponentAt(componentId))
        component->SetParameter(*component, id, payload);
}

}  // namespace
}  // namespace qxdsp

using namespace qxdsp;

uint32_t QXDSPAPI_SetParameter(DspApiContext* handle, int32_t componentId, int32_t id, int32_t channel,
                               const uint8_t* data, int32_t dataSize) {
    return RunExport(handle, [&](Instance& instance) {
        ByteCursor payload(data, dataSize);
        const CTraceFuncScope scope(instance.Trace, L"QXDSPAPI_SetParameter");
        Trace(instance.Trace,
              L"ComponentId = %i, ParamId = %i, Channel = %i, Data[0] = 0x%02X, DataSize = %i\n", componentId,
              id, channel, ByteCursor(payload).Read<uint8_t>(), dataSize);
        SetParameter(instance, componentId, id, payload);
        return payload.Consumed();
    });
}

void QXDSPAPI_SetInputGain(DspApiContext* handle, float gain) {
    RunExport(handle, [&](Instance& instance) { SetInputGain(instance, gain); });
}
