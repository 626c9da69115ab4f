/*
 * Parses the two ids, builds the transport that the caller chose and turns the expected exceptions
 * into result codes. A transport is returned only together with DspResult_Ok.
 */
#include "transport/comm/transport_factory.h"

#include <qxdsp/qxdsp.h>

#include <cstdio>
#include <stdexcept>

#include "transport/comm/acp_transport.h"
#include "transport/comm/isst_transport.h"

namespace qxdsp {
namespace {

template <class Transport>
std::unique_ptr<IAudioDspCommEx> Make(const platform::Guid& moduleId, const platform::Guid& endpointId,
                                      std::unique_ptr<AudioDspCommLogger> logger) {
    return std::make_unique<Transport>(TraceTargetPtr(), /*simulate=*/false, moduleId, endpointId,
                                       EndpointFlow_Render, std::move(logger));
}

}  // namespace

CreatedTransport CreateAudioDspComm(std::unique_ptr<AudioDspCommLogger> logger, uint32_t transport,
                                    const wchar_t* moduleGuid, const wchar_t* endpointGuid) {
    // A null module id ends as DspResult_NotFound, just like a malformed one. A null endpoint id
    // becomes the null GUID instead and passes the check.
    const auto moduleId = moduleGuid ? platform::ParseGuid(moduleGuid) : std::nullopt;
    const auto endpointId = endpointGuid ? platform::ParseGuid(endpointGuid) : platform::Guid{};
    if (!moduleId || !endpointId) return {DspResult_NotFound};

    // Only iSST is tested for, so every other number gives the ACP transport.
    const auto make = transport == DspTransport_iSST ? Make<AudioDspCommEx_iSST> : Make<AudioDspCommEx_ACP>;
    try {
        // The logger is handed over here, and the caller does not get it back after a failure.
        return {DspResult_Ok, make(*moduleId, *endpointId, std::move(logger))};
    } catch (const std::bad_alloc&) {
        return {DspResult_OutOfMemory};
    } catch (const std::runtime_error& error) {
        std::fputs(error.what(), stdout);
        std::fflush(stdout);
        return {DspResult_NotFound};
    }
}

}  // namespace qxdsp
