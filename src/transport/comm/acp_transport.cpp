#include "transport/comm/acp_transport.h"

#include <qxdsp/qxdsp.h>

#include <algorithm>

#include "trace/trace.h"
#include "transport/comm/dsp_location.h"

namespace qxdsp {

AudioDspCommEx_ACP::AudioDspCommEx_ACP(const TraceTargetPtr& trace, bool /*simulate*/,
                                       const platform::Guid& moduleId, const platform::Guid& endpointId,
                                       uint32_t dataFlow, std::unique_ptr<AudioDspCommLogger> logger)
    : AudioDspCommEx(trace, std::move(logger)), ModuleId(moduleId) {
    const CTraceFuncScope scope(trace, L"AudioDspCommEx_ACP");
    KsControl = LocateDspOrThrow({moduleId, endpointId, dataFlow, SearchMode::Acp}, Log()).KsControl;
    if (!KsControl) ThrowLoadingError(Log(), "ACP was not found!");
}

uint32_t AudioDspCommEx_ACP::Process(const int32_t*, int32_t*, uint32_t) { return DspResult_Ok; }

uint32_t AudioDspCommEx_ACP::SetModuleParameter(uint32_t id, const void* data, uint32_t bytes) {
    if (bytes > kMaxBytes) {
        Trace(OwnTrace, L"Failed to send parameter to ACP. Parameter data is too big (%i bytes).\n", bytes);
        return DspResult_DataTooBig;
    }
    AcpParamDataBlock block{bytes};
    std::copy_n(static_cast<const uint8_t*>(data), bytes, block.Data);

    const KsReply reply = Exchange(KsFlag_Set, id, block);
    if (reply.Failed()) {
        Trace(OwnTrace, L"Failed to send parameter to ACP with error %i.\n", reply.Result);
    } else {
        Trace(OwnTrace, L"Sent parameter with ID %i to ACP.\n", id);
    }
    return reply.Result;
}

uint32_t AudioDspCommEx_ACP::GetModuleParameter(ParamReadBlock& block, uint32_t id, uint8_t /*flag*/) {
    if (block.Size > kMaxBytes) return DspResult_DataTooBig;

    AcpParamDataBlock answer{block.Size};
    const KsReply reply = Exchange(KsFlag_Get, id, answer);
    if (reply.Failed()) {
        Trace(OwnTrace, L"Failed to receive parameter from ACP with error %i.\n", reply.Result);
    } else {
        Trace(OwnTrace, L"Received parameter with ID %i from ACP.\n", id);
        std::copy_n(answer.Data, block.Size, block.Data);
    }
    return reply.Result;
}

KsReply AudioDspCommEx_ACP::Exchange(KsFlags direction, uint32_t id, AcpParamDataBlock& block) {
    return KsControl->Send(AcpParamRequest(AcpProperty_ParameterData, direction, ModuleId, id),
                           BytesOf(block));
}

}  // namespace qxdsp
