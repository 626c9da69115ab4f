/*
 * Turns calls on the channel into driver requests for one fixed module. The constructor takes the
 * control, pin and module type that the device search found, and Request() joins them with the
 * module and stream ids into the address that starts each request. The public methods add their
 * own fields, send the request and hand back what the driver says. OpenHandle is the only state
 * that changes after construction: Open sets it and the destructor uses it.
 */
#include "transport/comm/pp_module_channel.h"

#include <qxdsp/qxdsp.h>

#include <algorithm>

#include "transport/comm/progress_log.h"

namespace qxdsp {
namespace {

// A send logs its module with the last eight bytes in one group.
std::string SendLogText(const platform::Guid& moduleId) {
    std::string text = GuidToString(moduleId);
    // Only the last dash goes, so "-b301-8e39d17c0981" is logged as "-b3018e39d17c0981".
    text.erase(text.rfind('-'), 1);
    return text;
}

}  // namespace

// The search runs before any member is built, so when it throws there is no channel to destroy.
PPModuleChannel::PPModuleChannel(const DspQuery& query, std::ostream& log)
    : PPModuleChannel(query.ModuleId, LocateDspOrThrow(query, log)) {}

PPModuleChannel::PPModuleChannel(const platform::Guid& moduleId, DspLocation location)
    : KsControl(std::move(location.KsControl)),
      PinId(location.PinId),
      ModuleId(moduleId),
      ModuleType(location.ModuleType),
      StreamId(location.DataFlow == EndpointFlow_Capture ? kPpCaptureStreamGuid : kPpRenderStreamGuid),
      ModuleIdText(SendLogText(moduleId)) {}

PPModuleChannel::~PPModuleChannel() {
    // Zero means that there is nothing to close; a failed Open leaves it at zero.
    if (OpenHandle != 0) Close(OpenHandle);
}

HResult PPModuleChannel::SetParameter(uint32_t id, const void* data, uint32_t bytes, uint8_t selector,
                                      std::ostream& log) {
    // The limit itself passes: 64000 bytes are sent, while 64001 are refused before anything is
    // allocated or logged.
    if (bytes > kMaxPpParamBytes) return DspResult_DataTooBig;
    const auto block = PpParamDataBlock::Allocate(bytes);
    if (!block) return DspResult_OutOfMemory;
    std::copy_n(static_cast<const uint8_t*>(data), bytes, block->Data);

    LogLine(log, "Setting parameter data...");
    LogLine(log, id, ", ", bytes, ", ", PinId, ", ", ModuleType, ", ", uint32_t{selector});
    LogLine(log, ModuleIdText);
    LogLine(log, KsControl->Address());

    const PpParamRequest request{Request(PpApiProperty_ParameterData, KsFlag_Set), id, selector};
    // The block is passed whole, however little was copied in; Size says how many of its bytes
    // count.
    return KsControl->Send(request, BytesOf(*block)).Result;
}

HResult PPModuleChannel::GetParameter(PpParamDataBlock& block, uint32_t id, uint8_t selector) {
    const PpParamRequest request{Request(PpApiProperty_ParameterData, KsFlag_Get), id, selector};
    return KsControl->Send(request, BytesOf(block)).Result;
}

bool PPModuleChannel::IsInstantiated() {
    uint8_t answer = 0;
    const KsReply reply = KsControl->Send(Request(PpApiProperty_Instantiated, KsFlag_Get), BytesOf(answer));
    return !reply.Failed() && answer != 0;
}

HResult PPModuleChannel::Open(uint64_t handle) {
    if (OpenHandle != 0) return kAlreadyOpen;
    // The data span is writable, so the driver gets a copy and OpenHandle records the caller's own
    // number.
    uint64_t data = handle;
    const KsReply reply = KsControl->Send(Request(PpApiProperty_Open, KsFlag_Set), BytesOf(data));
    if (!reply.Failed()) OpenHandle = handle;
    return reply.Result;
}

HResult PPModuleChannel::Close(uint64_t handle) {
    return KsControl->Send(Request(PpApiProperty_Close, KsFlag_Set), BytesOf(handle)).Result;
}

PPModuleChannel::FlagAnswer PPModuleChannel::GetFlag(uint8_t selector) {
    uint8_t value = 0;
    const PpFlagRequest request{Request(PpApiProperty_Flag, KsFlag_Get), selector};
    const KsReply reply = KsControl->Send(request, BytesOf(value));
    return {reply.Result, reply.Failed() ? uint8_t{0} : value};
}

HResult PPModuleChannel::SetFlag(uint8_t value, uint8_t selector) {
    const PpFlagRequest request{Request(PpApiProperty_Flag, KsFlag_Set), selector};
    return KsControl->Send(request, BytesOf(value)).Result;
}

PpApiRequest PPModuleChannel::Request(PpApiProperty property, KsFlags flags) const {
    return {{property, flags, PinId}, StreamId, ModuleType, ModuleId};
}

}  // namespace qxdsp
