#include "transport/board.h"

#include <memory>
#include <new>
#include <utility>

#include "params/param_queue.h"
#include "platform/machine.h"
#include "trace/system_info.h"
#include "transport/comm/find_no_case.h"
#include "transport/host_reporter.h"
#include "transport/module_startup.h"
#include "transport/usb_board.h"
#include "transport/worker/hardware_thread.h"
#include "transport/worker/thread_param.h"
#include "util/option_string.h"

namespace qxdsp {
namespace {

constexpr uint32_t kDefaultDelayMs = 20;
// Every send and the flush at shut-down wait the delay, so a longer one would keep a host from closing.
constexpr uint32_t kMaxDelayMs = 1000;

bool IsAmdProcessor(TraceRef log) {
    const platform::VendorText vendor = platform::ProcessorVendor();
    const bool isAmd = FindNoCase(vendor.data(), "amd") != nullptr;
    Trace(log, L"CPU vendor id = %s, IsAMD = %i\n", vendor.data(), isAmd);
    return isAmd;
}

bool IsPlatformReady(HiFi2BoardData& board) {
    if (board.Platform == HiFi2Platform_RTKUSB) return OpenUsbBoard(*board.Context);
    return board.Platform == HiFi2Platform_iSST;
}

void ReadRegistryTuning(HiFi2HardwareThreadProcParam& param, bool hasCommandLine) {
    const TraceRef log = param.Board.Trace;
    const platform::RegistryKey root =
        hasCommandLine
            ? DBG_TRACE_GetAPORootRegKeyHandle(log, GetOptionValueW(param.CommandLine, L"ohid:").c_str())
            : platform::RegistryKey::LocalMachine();
    const platform::RegistryKey key = root.Open(kApoRegistryPath);
    const auto read = [&](const wchar_t* name, uint32_t& setting) {
        if (const auto value = key.ReadDword(name, setting)) {
            setting = *value;
            Trace(log, L"%s from the registry: %i\n", name, setting);
        }
    };
    read(L"DSPSetParameterDelayMs", param.DelayMs);
    if (param.DelayMs > kMaxDelayMs) {
        param.DelayMs = kMaxDelayMs;
        Trace(log, L"DSPSetParameterDelayMs is held to %i ms.\n", param.DelayMs);
    }
    read(L"DSPSetParameterMaxSize", param.MaxSize);
}

// Queued before the host can queue anything, so that these zeros never replace a value of its own.
void SilenceTestTones(HiFi2BoardData& board) {
    const auto silence = [&](ParamId id, const char* name) {
        const ParamAddressTable& table = *board.AddressTable;
        HiFi2_Board_QueueParameter(board, id, table.AddressOf(id), name, 0, table.PriorityOf(id));
    };
    silence(ParamId_SCalPlayToneL, "180");
    silence(ParamId_SCalPlayToneR, "181");
}

void StartThread(HiFi2BoardData& board, std::unique_ptr<HiFi2HardwareThreadProcParam> param) {
    Trace(board.Trace, L"Creating parameterization thread...\n");
    board.Initialized = true;
    const bool legacy = !board.AddressTable->Version.HasFixedBuffers();
    if (legacy) SilenceTestTones(board);
    if (board.Context->Thread.Start(legacy ? HiFi2HardwareThreadProcLegacy : HiFi2HardwareThreadProc,
                                    param.get())) {
        board.ThreadParam = param.release();
    }
    Trace(board.Trace, L"Done.\n");
}

void StopThread(HiFi2BoardData& board, const HostReporter& host) {
    HiFi2BoardContext& context = *board.Context;
    if (!context.Thread.Exists()) return;

    context.ExitEvent.Set();
    Trace(board.Trace, L"Exiting parameterization thread (Thread ID = %i)...\n", context.ThreadId.Load());
    if (context.Thread.Join()) {
        Trace(board.Trace, L"Done.\n");
    } else {
        const auto error = static_cast<int32_t>(platform::LastError());
        context.Thread.Terminate();
        host.StepFailed(
            "Failed to gracefully exit the HiFi2 hardware parameterization thread (current error code: %i). "
            "Thread was terminated.",
            error);
    }
    board.ThreadParam = nullptr;
}

}  // namespace

void HiFi2_Board_Initialize(HiFi2BoardData& board, const char* commandLine, HostErrorCallback callback,
                            void* callbackContext, uint32_t hostType, bool debug) {
    const CTraceFuncScope scope(board.Trace, L"HiFi2_Board_Initialize");
    Trace(board.Trace, L"Platform = %i, CommandLine = %s, HostType = %i\n", board.Platform, commandLine,
          hostType);
    if (board.Context) {
        Trace(board.Trace, L"Already initialized!\n");
        return;
    }

    const HostReporter host(callback, callbackContext, hostType, board.Trace);
    const bool isAmd = IsAmdProcessor(board.Trace);
    try {
        board.Context = std::make_unique<HiFi2BoardContext>();
        if (IsPlatformReady(board)) {
            auto param = std::make_unique<HiFi2HardwareThreadProcParam>(
                board.Platform, commandLine, callback, callbackContext, hostType, debug, board,
                kDefaultDelayMs, isAmd ? kSmallMaxSize : kDefaultMaxSize);
            OpenTransport(*param, isAmd, host);
            if (board.Platform == HiFi2Platform_iSST) {
                CheckModule(*param, host);
            } else {
                CheckUsbBoard(board, host);
            }
            ReadRegistryTuning(*param, commandLine != nullptr);
            LimitMaxSizeToTransport(*param);
            StartThread(board, std::move(param));
        }
    } catch (const std::bad_alloc&) {
        // What the board holds by now is freed at shut-down; it never becomes Initialized.
        return;
    }
    if (!board.Transport) host.NoTransport();
}

void HiFi2_Board_Free(HiFi2BoardData& board, HiFi2Platform platform, HostErrorCallback callback,
                      void* callbackContext, uint32_t hostType) {
    const CTraceFuncScope scope(board.Trace, L"HiFi2_Board_Free");
    Trace(board.Trace, L"Platform = %i, HostType = %i\n", platform, hostType);
    if (!board.Context) {
        Trace(board.Trace, L"Not initialized!\n");
        return;
    }

    board.Initialized = false;
    StopThread(board, HostReporter(callback, callbackContext, hostType, board.Trace));
    board.Context->IdleEvent.Set();
    if (platform == HiFi2Platform_RTKUSB) ReleaseUsbBoard(board);
    board.Context.reset();
}

}  // namespace qxdsp
