// QXDSPAPI_Initialize and QXDSPAPI_Free.
#include <cstdlib>
#include <string_view>

#include "api/instance.h"
#include "trace/log.h"
#include "trace/system_info.h"
#include "transport/board.h"
#include "util/option_string.h"
#include "util/utf8.h"

namespace qxdsp {
namespace {

// One sixteenth, about -24 dB, with the headroom included.
constexpr float kDefaultInputGain = 0.0625f;
constexpr float kDefaultBulkCut = 0.57543993f;  // -4.8 dB

// Takes the place of a missing host callback, so the board is not handed a null one.
void DefaultErrorCallback(void*, int32_t, int32_t, const char*) {}

void OpenTrace(Instance& instance) {
    // The board shares the target and must have it before ReadModuleOverrides, which traces
    // through the board.
    instance.Board.Trace = instance.Trace = MakeTraceTarget();
    DBG_TRACE& trace = *instance.Trace.GetTrace();
    const bool wanted = instance.Simulate || instance.HostType == HostType_TraceLog;
    // The log is opened only when it is wanted, and tracing stays off if opening fails.
    trace.Enabled = wanted && DBG_TRACE_OpenLog(trace, L"APO", kTraceSourceName);
    DBG_TRACE_SetSource(trace, kTraceSourceName);
}

void ReadModuleOverrides(HiFi2BoardData& board) {
    if (DBG_TRACE_UsesDeviceRegistry(DBG_TRACE_GetSystemInfo(nullptr).ProductType)) return;
    const platform::RegistryKey key = platform::RegistryKey::LocalMachine().Open(kApoRegistryPath);
    const auto read = [&](const wchar_t* name, HiFi2BoardData::GuidText& text) {
        if (key.ReadText(name, text))
            Trace(board.Trace, L"%s\\%s = %s.\n", kApoRegistryPath, name, text.data());
    };
    read(L"OverrideISSTModuleGUID", board.OverrideISSTModuleGUID);
    read(L"OverrideACPModuleGUID", board.OverrideACPModuleGUID);
}

void ReadOptions(Instance& instance, std::string_view options) {
    // The value only has to contain the word; a value of 1 leaves the option off.
    instance.Board.HardwareOnly = GetOptionValueA(options, "hardwareOnly:").find("true") != std::string::npos;
    const std::string presetVersion = GetOptionValueA(options, "presetver:");
    // Text without a leading number gives 0. Only the low 32 bits are kept, so 4294967297 becomes
    // 1. Components get this value when they are created.
    instance.PresetVersion = static_cast<uint32_t>(std::strtoll(presetVersion.c_str(), nullptr, 10));
}

// Any name other than exactly iSST, the empty one included, selects the USB board. Either way the
// board ends up with an address table, which it only points to.
void ChoosePlatform(Instance& instance, std::string_view platformName) {
    HiFi2BoardData& board = instance.Board;
    if (platformName == "iSST") {
        Trace(instance.Trace, L"HiFi2Platform_iSST selected.\n");
        board.Platform = HiFi2Platform_iSST;
        instance.OwnAddressTable = std::make_unique<ParamAddressTable>();
        board.AddressTable = instance.OwnAddressTable.get();
    } else {
        Trace(instance.Trace, L"HiFi2Platform_RTKUSB selected.\n");
        board.Platform = HiFi2Platform_RTKUSB;
        board.AddressTable = &ProcessWideAddressTable();
    }
}

// Needs the address table that ChoosePlatform sets, since the table's version decides the format
// of the gain words.
void SetDefaultGains(Instance& instance) {
    const WordFormat format = instance.Board.AddressTable->Version.Format();
    instance.InputGain = ToGainWord(kDefaultInputGain, format);
    instance.OutputGain = ToGainWord(1.0f, format);
    instance.OutputLevel = ToGainWord(1.0f, format);
    instance.BulkCut = ToGainWord(kDefaultBulkCut, format);
}

// The order matters. The trace is opened first because the later steps write to it, and the
// platform is chosen before the board starts and before the gains are converted. An exception from
// here makes QXDSPAPI_Initialize return null.
void StartUp(Instance& instance, const char* platformName, const char* commandLine) {
    OpenTrace(instance);
    const CTraceFuncScope scope(instance.Trace, L"QXDSPAPI_Initialize");
    Trace(instance.Trace, L"Hardware = %i, PlatformName = %s, CommandLine = %s, HostType = %i.\n",
          instance.Hardware, platformName, commandLine, instance.HostType);

    ReadModuleOverrides(instance.Board);
    ReadOptions(instance, commandLine);
    const std::wstring endpointId = Utf8ToWide(GetOptionValueA(commandLine, "oepid:"));
    ChoosePlatform(instance, platformName);
    instance.SoftMute.Init();

    instance.Apo.Load(instance.Trace);
    // Without the hardware flag the board isn't started, but its address table still settles the
    // gain format.
    if (instance.Hardware) {
        HiFi2_Board_Initialize(instance.Board, commandLine, instance.Callback, instance.CallbackContext,
                               instance.HostType, IsTracing(instance.Trace));
    }
    instance.Apo.OpenEndpoint(instance.Trace, endpointId);

    // Last, because their format depends on the module that the board has found.
    SetDefaultGains(instance);
}

void ShutDown(Instance& instance) {
    const CTraceFuncScope scope(instance.Trace, L"QXDSPAPI_Free");
    // Called whether or not the hardware flag was set, and while the transport still exists; the
    // transport is dropped only afterwards.
    HiFi2_Board_Free(instance.Board, instance.Board.Platform, instance.Callback, instance.CallbackContext,
                     instance.HostType);
    instance.Board.Transport.reset();
    instance.Apo.Close();
}

}  // namespace
}  // namespace qxdsp

using namespace qxdsp;

DspApiContext* QXDSPAPI_Initialize(uint32_t flags, const char* platformName, const char* commandLine,
                                   HostErrorCallback callback, void* callbackContext, uint32_t hostType) try {
    // With QXDSPAPI_Free as the deleter, a failed start goes through the full shutdown, which also
    // closes the log, before null is returned.
    std::unique_ptr<DspApiContext, decltype(&QXDSPAPI_Free)> instance(new DspApiContext, QXDSPAPI_Free);
    // The instance and the board each keep a copy. These must be set before StartUp, because
    // OpenTrace already reads Simulate and HostType.
    instance->Hardware = instance->Board.Hardware = flags & InitFlag_Hardware;
    instance->Simulate = instance->Board.Simulate = flags & InitFlag_Simulate;
    instance->HostType = instance->Board.HostType = hostType;
    instance->Callback = callback ? callback : DefaultErrorCallback;
    instance->CallbackContext = callbackContext;
    // StartUp turns both texts into string views, which must not be built from null.
    StartUp(*instance, platformName ? platformName : "", commandLine ? commandLine : "");
    return instance.release();
} catch (...) {
    return nullptr;
}

void QXDSPAPI_Free(DspApiContext* handle) {
    // Holds the instance to the end of the function, so it is deleted after its log has been
    // closed. A null handle passes through without effect.
    const std::unique_ptr<DspApiContext> instance(handle);
    RunExport(handle, ShutDown);
    // Has to follow the shutdown, which still traces. The target is null if start-up failed before
    // creating it.
    if (instance && instance->Trace) DBG_TRACE_CloseLog(*instance->Trace.GetTrace());
}
