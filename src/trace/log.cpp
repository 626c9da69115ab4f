#include "trace/log.h"

#include <utility>

#include "platform/registry.h"
#include "trace/system_info.h"

namespace qxdsp {
namespace {

constexpr int kLogPipeCount = 10;
constexpr size_t kNameSize = 512;

platform::PipeHandle ConnectFirstLogPipe() {
    for (int number = 0; number < kLogPipeCount; ++number) {
        wchar_t name[kNameSize];
        TextWriter(name).Format(LR"(\\.\pipe\{68327F92-4C65-4484-860D-DA80B61FCDBA}.Halvorn_Log_%i)", number);
        if (const platform::PipeHandle pipe = platform::ConnectPipe(name)) return pipe;
    }
    return nullptr;
}

bool IsSwitchedOnInRegistry(const wchar_t* subkey, const wchar_t* valueName) {
    if (DBG_TRACE_UsesDeviceRegistry(DBG_TRACE_GetSystemInfo(nullptr).ProductType)) return false;
    wchar_t path[kNameSize];
    TextWriter(path).Format(LR"(Software\Halvorn\Logging\%s)", subkey);
    return platform::RegistryKey::LocalMachine().Open(path).ReadDword(valueName).value_or(0) != 0;
}

}  // namespace

bool DBG_TRACE_OpenLog(DBG_TRACE& trace, const wchar_t* subkey, const wchar_t* valueName) {
    if (!trace.LogPipe) {
        trace.LogPipe = ConnectFirstLogPipe();
        if (trace.LogPipe) return true;
    }
    return IsSwitchedOnInRegistry(subkey, valueName);
}

void DBG_TRACE_CloseLog(DBG_TRACE& trace) {
    if (trace.LogPipe) platform::ClosePipe(std::exchange(trace.LogPipe, nullptr));
}

}  // namespace qxdsp
