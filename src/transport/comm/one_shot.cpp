// The two exports that reach a DSP module without an instance.
#include <qxdsp/qxdsp.h>

#include <new>

#include "transport/comm/pp_api_records.h"
#include "transport/comm/transport_factory.h"

namespace qxdsp {
namespace {

template <class Operation>
uint32_t WithTransport(uint32_t transport, const wchar_t* moduleGuid, const wchar_t* endpointGuid,
                       uint32_t bytes, const Operation& operation) try {
    if (bytes > kMaxPpParamBytes) return DspResult_DataTooBig;

    // A trace sink without a target drops the progress lines, and leaves an instance's log file alone.
    auto logger = std::make_unique<AudioDspCommLogger>(TraceTargetPtr(), HostType_TraceLog);
    CreatedTransport created = CreateAudioDspComm(std::move(logger), transport, moduleGuid, endpointGuid);
    if (!created.Transport) return created.Result;

    const uint32_t result = operation(*created.Transport);
    DeleteAudioDspComm(std::move(created.Transport));
    return result;
} catch (const std::bad_alloc&) {
    return DspResult_OutOfMemory;
}

}  // namespace
}  // namespace qxdsp

using qxdsp::IAudioDspCommEx;
using qxdsp::WithTransport;

uint32_t DSPUAPI_SendParameterData(uint32_t transport, const wchar_t* moduleGuid, const wchar_t* endpointGuid,
                                   uint32_t paramId, const uint8_t* data, uint32_t bytes) {
    return WithTransport(transport, moduleGuid, endpointGuid, bytes,
                         [=](IAudioDspCommEx& dsp) { return dsp.SetParameters(paramId, data, bytes); });
}

uint32_t DSPUAPI_ReceiveParameterData(uint32_t transport, const wchar_t* moduleGuid,
                                      const wchar_t* endpointGuid, uint32_t paramId, uint8_t* data,
                                      uint32_t bytes) {
    return WithTransport(transport, moduleGuid, endpointGuid, bytes,
                         [=](IAudioDspCommEx& dsp) { return dsp.GetParameters(paramId, data, bytes); });
}
