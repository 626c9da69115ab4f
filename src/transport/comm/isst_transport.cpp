#include "transport/comm/isst_transport.h"

#include <qxdsp/qxdsp.h>

#include "trace/trace.h"

namespace qxdsp {
namespace {

// The system's "unspecified failure".
constexpr uint32_t kNoModule = 0x80004005;

}  // namespace

AudioDspCommEx_iSST::AudioDspCommEx_iSST(const TraceTargetPtr& trace, bool simulate,
                                         const platform::Guid& moduleId, const platform::Guid& endpointId,
                                         uint32_t dataFlow, std::unique_ptr<AudioDspCommLogger> logger)
    : AudioDspCommEx(trace, std::move(logger)) {
    const CTraceFuncScope scope(trace, L"AudioDspCommEx_iSST");
    if (!simulate) {
        Channel = std::make_unique<PPModuleChannel>(
            DspQuery{moduleId, endpointId, dataFlow, SearchMode::PpApi}, Log());
    }
}

uint32_t AudioDspCommEx_iSST::Process(const int32_t*, int32_t*, uint32_t) { return DspResult_Ok; }

uint32_t AudioDspCommEx_iSST::SetModuleParameter(uint32_t id, const void* data, uint32_t bytes) {
    if (Channel) return Channel->SetParameter(id, data, bytes, 0, Log());
    return kNoModule;
}

uint32_t AudioDspCommEx_iSST::GetModuleParameter(ParamReadBlock& block, uint32_t id, uint8_t flag) {
    if (Channel) return Channel->GetParameter(block, id, flag);
    return kNoModule;
}

}  // namespace qxdsp
