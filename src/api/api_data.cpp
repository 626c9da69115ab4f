// QXDSPAPI_ReadWriteData: the instance's own requests, and the way to an effect's.
#include <initializer_list>
#include <string>

#include "api/instance.h"
#include "params/param_queue.h"

namespace qxdsp {
namespace {

static_assert(sizeof(ParameterListEntry) == 16);

// Old modules have one ramp word. An unmute is sent last, so that the sound returns with all settings in
// place.
void StartSingleRamp(Instance& instance, bool mute) {
    SoftMuteState& ramp = instance.SoftMute;
    ramp.StartRamp(mute);
    Trace(instance.Trace, L"SoftMuteTimeMs = %f, SoftMuteMinGain = %f\n", ramp.SoftMuteTimeMs,
          ramp.SoftMuteMinGain);
    Trace(instance.Trace, L"SoftMuteRamp = %f\n", ramp.SoftMuteRamp);

    constexpr ParamId kId = ParamId_SoftMuteRamp;
    const ParamAddressTable& table = *instance.Board.AddressTable;
    HiFi2_Board_QueueParameter(instance.Board, kId, table.AddressOf(kId), NameOf(kId),
                               GainToPackedQ22(ramp.SoftMuteRamp).Low, mute ? table.PriorityOf(kId) : 0);
}

void RequestMute(Instance& instance, uint8_t mute) {
    const CTraceFuncScope scope(instance.Trace, L"QXDSPAPI_ReadWriteData",
                                L"Mute = " + std::to_wstring(mute));
    if (!instance.Board.AddressTable->Version.HasUnmuteRamp()) return StartSingleRamp(instance, mute != 0);

    const SoftMuteState& ramp = instance.SoftMute;
    HiFi2_Board_QueueParameter(instance.Board, ParamId_SoftMuteRamp,
                               mute ? GainToPackedQ22(ramp.MuteStep).Low : kUnityQ22);
    HiFi2_Board_QueueParameter(instance.Board, ParamId_SoftUnmuteRamp,
                               mute ? kUnityQ22 : GainToPackedQ22(ramp.UnmuteStep).Low);
}

template <class Field>
void QueueFromRequest(HiFi2BoardData& board, ParamId id, ByteCursor& request) {
    request.Take([&](Field value) { HiFi2_Board_QueueParameter(board, id, value); });
}

void WriteDspWord(HiFi2BoardData& board, ParamId id, ReplyCursor& reply) {
    ByteCursor_WriteU32(HiFi2_Board_ReadParameter(board, id), reply);
}

void WriteDspFlag(HiFi2BoardData& board, ParamId id, ReplyCursor& reply) {
    ByteCursor_WriteU8(HiFi2_Board_ReadParameter(board, id) != 0, reply);
}

// The two clock words follow the count in the map.
void WriteDspCounter(HiFi2BoardData& board, ParamId count, ReplyCursor& reply) {
    for (const ParamId id : {count, count + 1, count + 2}) WriteDspWord(board, id, reply);
}

void WriteDspMeters(HiFi2BoardData& board, ParamId left, ReplyCursor& reply) {
    for (const ParamId id : {left, left + 1}) {
        const auto level = static_cast<int32_t>(HiFi2_Board_ReadParameter(board, id));
        ByteCursor_WriteF32(static_cast<float>(level / double{INT32_MAX}), reply);
    }
}

void ReadOrSetCounter(uint32_t& counter, ByteCursor& request, ReplyCursor& reply) {
    if (request.Exists()) {
        request.Take([&](uint32_t value) { counter = value; });
    } else {
        ByteCursor_WriteU32(counter, reply);
    }
}

void WriteStoredValues(const HiFi2BoardData& board, ByteCursor& request, ReplyCursor& reply) {
    request.Take([&](IndexField<kParamCount, uint32_t> id, int32_t count) {
        const auto stored = HiFi2_Board_GetStoredValues(board, static_cast<ParamId>(id.Value));
        for (int32_t i = 0; i < count; ++i)
            ByteCursor_WriteU32(i < std::ssize(stored) ? stored[i] : 0, reply);
    });
}

void WriteParameterList(const HiFi2BoardData& board, ByteCursor& request, ReplyCursor& reply) {
    if (request.Remaining() == 0) return ByteCursor_WriteU32(kParamCount, reply);
    request.Take([&](int32_t wanted) {
        const std::vector<ParameterListEntry> entries = HiFi2_Board_EnumerateParameters(board);
        const ptrdiff_t count = std::clamp<ptrdiff_t>(wanted, 0, std::ssize(entries));
        reply.WriteBytes(entries.data(), count * ptrdiff_t{sizeof(ParameterListEntry)});
    });
}

void ReadWriteData(Instance& instance, int32_t componentId, int32_t id, ByteCursor& request,
                   ReplyCursor& reply) {
    HiFi2BoardData& board = instance.Board;
    // clang-format off
    switch (id) {
    case ApiDataId_Mute:                  return request.Take([&](uint8_t mute) { RequestMute(instance, mute); });
    case ApiDataId_SoftMuteIsMuted:       return WriteDspFlag(board, ParamId_SoftMuteIsMuted, reply);
    case ApiDataId_ModuleVersion:         return WriteDspWord(board, ParamId_ModuleVersion, reply);
    case ApiDataId_DSPCycleCount:         return WriteDspWord(board, ParamId_DSPCycleCount, reply);
    case ApiDataId_DSPFrameCount:         return WriteDspWord(board, ParamId_DSPFrameCount, reply);
    case ApiDataId_ProcessedFirstBuffer:  return WriteDspFlag(board, ParamId_ProcessedFirstBuffer, reply);
    case ApiDataId_CaptureLevelMeters:    return QueueFromRequest<bool>(board, ParamId_CaptureLevelMeters, request);
    case ApiDataId_InputLevelMeters:      return WriteDspMeters(board, ParamId_InputLevelMeterL, reply);
    case ApiDataId_OutputLevelMeters:     return WriteDspMeters(board, ParamId_OutputLevelMeterL, reply);
    case ApiDataId_ParamBytesReceived:    return WriteDspCounter(board, ParamId_ParamBytesReceived, reply);
    case ApiDataId_ParamBytesSent:        return WriteDspCounter(board, ParamId_ParamBytesSent, reply);
    case ApiDataId_SetParamBytesReceived: return QueueFromRequest<uint32_t>(board, ParamId_ParamBytesReceived, request);
    case ApiDataId_SetParamBytesSent:     return QueueFromRequest<uint32_t>(board, ParamId_ParamBytesSent, request);
    case ApiDataId_BytesQueued:           return ReadOrSetCounter(board.BytesQueued, request, reply);
    case ApiDataId_BytesRead:             return ReadOrSetCounter(board.BytesRead, request, reply);
    case ApiDataId_SendRate:              return ByteCursor_WriteF64(board.SmoothedSendRate, reply);
    case ApiDataId_StoredValues:          return WriteStoredValues(board, request, reply);
    case ApiDataId_ParameterList:         return WriteParameterList(board, request, reply);
    }
    // clang-format on
    EffectComponent* const component = instance.ComponentAt(componentId);
    if (component && component->ReadWriteData) component->ReadWriteData(*component, id, request, reply);
}

}  // namespace
}  // namespace qxdsp

using namespace qxdsp;

uint32_t QXDSPAPI_ReadWriteData(DspApiContext* handle, int32_t componentId, int32_t id, const uint8_t* inData,
                                uint32_t inSize, uint8_t* outData) {
    return RunExport(handle, [&](Instance& instance) {
        ByteCursor request(inData, inSize);
        ReplyCursor reply(outData);
        ReadWriteData(instance, componentId, id, request, reply);
        return reply.Written();
    });
}
