// The settings of the parameterization thread. Start-up completes them; the thread then owns them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

#include "params/board_data.h"
#include "platform/guid.h"

namespace qxdsp {

// The room in which the thread gathers the words of one transfer.
inline constexpr uint32_t kStagingAreaBytes = 131072;

struct HiFi2HardwareThreadProcParam {
    // `commandLine` may be null. `debug` switches the thread's own trace stream on.
    HiFi2HardwareThreadProcParam(HiFi2Platform platform, const char* commandLine, HostErrorCallback callback,
                                 void* callbackContext, uint32_t hostType, bool debug, HiFi2BoardData& board,
                                 uint32_t delayMs, uint32_t maxSize);

    // MaxSize in whole words, as far as the staging area goes.
    int32_t Capacity() const {
        return static_cast<int32_t>(std::min(MaxSize, kStagingAreaBytes) / sizeof(uint32_t));
    }

    HiFi2Platform Platform;
    std::wstring CommandLine;
    std::wstring InEndpointID;    // the option "iepid:"
    std::wstring OutEndpointID;   // the option "oepid:"
    platform::Guid InDeviceID{};  // null when the endpoint id holds no GUID
    platform::Guid OutDeviceID{};
    HostErrorCallback Callback;
    void* CallbackContext;
    uint32_t HostType;
    uint32_t DelayMs;  // how long to wait for more changes before sending
    uint32_t MaxSize;  // of one transfer, in bytes
    HiFi2BoardData& Board;
    TraceTargetPtr Trace;
};

}  // namespace qxdsp
