#include "transport/comm/isst_transport.h"

#include <qxdsp/qxdsp.h>

#include "trace/trace.h"
#include "transport/comm/simulated_module.h"

namespace qxdsp {

AudioDspCommEx_iSST::AudioDspCommEx_iSST(const TraceTargetPtr& trace, bool simulate,
                                         const platform::Guid& moduleId, const platform::Guid& endpointId,
                                         uint32_t dataFlow, std::unique_ptr<AudioDspCommLogger> logger)
    : AudioDspCommEx(trace, std::move(logger)) {
    const CTraceFuncScope scope(trace, L"AudioDspCommEx_iSST");
    if (simulate) {
        Trace(trace, L"Creating DSP module simulation...\n");
        Module = std::make_unique<SimulatedModule>();
        Trace(trace, L"Done.\n");
    } else {
        Channel = std::make_unique<PPModuleChannel>(
            DspQuery{moduleId, endpointId, dataFlow, SearchMode::PpApi}, Log());
    }
}

AudioDspCommEx_iSST::~AudioDspCommEx_iSST() = default;

uint32_t AudioDspCommEx_iSST::Process(const int32_t* in, int32_t* out, uint32_t frames) {
    return Module ? Module->Process(in, out, frames) : DspResult_Ok;
}

uint32_t AudioDspCommEx_iSST::SetModuleParameter(uint32_t id, const void* data, uint32_t bytes) {
    return Module ? Module->Send(id, data, bytes) : Channel->SetParameter(id, data, bytes, 0, Log());
}

uint32_t AudioDspCommEx_iSST::GetModuleParameter(ParamReadBlock& block, uint32_t id, uint8_t flag) {
    if (!Module) return Channel->GetParameter(block, id, flag);
    Module->Receive(id, block.Data, block.Size);
    return DspResult_Ok;
}

}  // namespace qxdsp
