#include "transport/worker/thread_param.h"

#include "util/option_string.h"
#include "util/utf8.h"

namespace qxdsp {
namespace {

// An endpoint id reads "{0.0.0.00000000}.{GUID}"; the bare GUID is taken too.
platform::Guid DeviceIdOf(std::wstring_view endpointId) {
    constexpr std::wstring_view kSeparator = L"}.";
    const size_t position = endpointId.find(kSeparator);
    if (position != endpointId.npos) endpointId.remove_prefix(position + kSeparator.size());
    return platform::ParseGuid(endpointId).value_or(platform::Guid{});
}

}  // namespace

HiFi2HardwareThreadProcParam::HiFi2HardwareThreadProcParam(HiFi2Platform platform, const char* commandLine,
                                                           HostErrorCallback callback, void* callbackContext,
                                                           uint32_t hostType, bool debug,
                                                           HiFi2BoardData& board, uint32_t delayMs,
                                                           uint32_t maxSize)
    : Platform(platform),
      Callback(callback),
      CallbackContext(callbackContext),
      HostType(hostType),
      DelayMs(delayMs),
      MaxSize(maxSize),
      Board(board),
      Trace(MakeTraceTarget()) {
    Trace.GetTrace()->Enabled = debug;
    DBG_TRACE_SetSource(*Trace.GetTrace(), kTraceSourceName);
    const CTraceFuncScope scope(Trace, L"HiFi2HardwareThreadProcParam");
    if (!commandLine) return;

    CommandLine = Utf8ToWide(commandLine);
    InEndpointID = GetOptionValueW(CommandLine, L"iepid:");
    OutEndpointID = GetOptionValueW(CommandLine, L"oepid:");
    InDeviceID = DeviceIdOf(InEndpointID);
    OutDeviceID = DeviceIdOf(OutEndpointID);
    qxdsp::Trace(Trace, L"InEndpointID = %s, OutEndpointID = %s\n",
                 platform::CCoTaskMemString(InDeviceID).Get(), platform::CCoTaskMemString(OutDeviceID).Get());
}

}  // namespace qxdsp
