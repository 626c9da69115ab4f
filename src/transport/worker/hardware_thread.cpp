#include "transport/worker/hardware_thread.h"

#include <exception>
#include <memory>
#include <mutex>

#include "platform/clock.h"
#include "transport/worker/send_pass.h"

namespace qxdsp {
namespace {

using Woken = platform::Event::Woken;
constexpr Woken HiFi2HardwareThread_Exit = Woken::ByFirst;
constexpr Woken HiFi2HardwareThread_SetParam = Woken::BySecond;

class Worker {
public:
    Worker(const HiFi2HardwareThreadProcParam& param, std::unique_ptr<SendPass> pass)
        : Param(param), Context(*param.Board.Context), Pass(std::move(pass)) {}

    void Run() {
        while (AwaitWork()) {
            Trace(Param.Trace, L"HiFi2HardwareThread_SetParam received.\n");
            Context.Busy = true;
            while (!GoIdleIfDrained()) RunPass();
            Context.Busy = false;
            Pass->Finish();
        }
    }

private:
    // False when the thread is to end. The exit event stays set, so it is seen again after a flush.
    bool AwaitWork() const {
        const Woken woken = platform::Event::WaitForEither(Context.ExitEvent, Context.SetParamEvent);
        if (woken == HiFi2HardwareThread_SetParam) return true;
        if (woken != HiFi2HardwareThread_Exit) {
            Trace(Param.Trace, L"HiFi2HardwareThread_Unknown received.\n");
            return false;
        }
        Trace(Param.Trace, L"HiFi2HardwareThread_Exit received.\n");
        if (NothingPending()) return false;
        Trace(Param.Trace, L"Flush parameters before exiting ...\n");
        return true;
    }

    bool NothingPending() const {
        const std::lock_guard lock(Context.Lock);
        return Param.Platform == HiFi2Platform_RTKUSB ? Context.Registers.empty() : Context.Pending.empty();
    }

    // One hold of the lock for the test and both events, or a parameter queued in between would wake nobody.
    bool GoIdleIfDrained() {
        const std::lock_guard lock(Context.Lock);
        if (!NothingPending()) return false;
        Context.SetParamEvent.Reset();
        Context.IdleEvent.Set();
        return true;
    }

    void RunPass() {
        if (Pass->CollectsFirst()) {
            Trace(Param.Trace, L"Waiting %i ms to collect more data.\n", Param.DelayMs);
            // The whole wait in every pass, the flush at shut-down included: the module gets the same pause
            // before each transfer.
            platform::SleepMs(Param.DelayMs);
        }
        {
            const std::lock_guard lock(Context.Lock);
            Pass->Take();
            if (NothingPending()) Context.IdleEvent.Set();
        }
        TimedSend();
    }

    void TimedSend() {
        const auto frequency = static_cast<double>(platform::PerformanceFrequency());
        const int64_t before = platform::PerformanceCounter();
        Pass->Send();
        const auto ticks = static_cast<double>(platform::PerformanceCounter() - before);
        Param.Board.SendSeconds = ticks / frequency / sizeof(uint32_t);
    }

    const HiFi2HardwareThreadProcParam& Param;
    HiFi2BoardContext& Context;
    std::unique_ptr<SendPass> Pass;
};

uint32_t RunThread(void* argument, decltype(MakeBatchedPass)& makeModulePass) {
    const std::unique_ptr<const HiFi2HardwareThreadProcParam> param(
        static_cast<HiFi2HardwareThreadProcParam*>(argument));
    HiFi2BoardData& board = param->Board;
    board.Context->ThreadId = platform::CurrentThreadId();
    const CTraceFuncScope scope(param->Trace, L"HiFi2HardwareThreadProc");
    try {
        if (board.Transport) board.Transport->SetTraceTarget(param->Trace);
        const bool usb = param->Platform == HiFi2Platform_RTKUSB;
        Worker(*param, usb ? MakeRegisterPass(*param) : makeModulePass(*param)).Run();
        return 0;
    } catch (const std::exception&) {
        return DspResult_OutOfMemory;
    }
}

}  // namespace

uint32_t HiFi2HardwareThreadProc(void* param) noexcept { return RunThread(param, MakeBatchedPass); }

uint32_t HiFi2HardwareThreadProcLegacy(void* param) noexcept { return RunThread(param, MakeLegacyPass); }

}  // namespace qxdsp
