// What a transport looks for among the audio devices, and what it finds.
#pragma once

#include <memory>
#include <ostream>

#include "transport/comm/driver_control.h"

namespace qxdsp {

// By the system's own numbers.
enum EndpointFlow : uint32_t { EndpointFlow_Render = 0, EndpointFlow_Capture = 1, EndpointFlow_Any = 2 };

enum class SearchMode { PpApi, Acp };

struct DspQuery {
    platform::Guid ModuleId;
    platform::Guid EndpointId;  // the null GUID for any endpoint
    uint32_t DataFlow;          // of the endpoints to look at
    SearchMode Mode;
};

enum class SearchStatus : int32_t { Error = -1, Found = 0, NotFound = 1 };

struct DspLocation {
    SearchStatus Status;
    uint32_t DataFlow;  // of the last endpoint that was examined, else the query's
    std::unique_ptr<IDriverControl> KsControl = nullptr;
    uint32_t PinId = 0;
    uint32_t ModuleType = 0;  // stays 0 on the ACP
};

// Runs the device search for a transport's constructor, and ends that unless the module is found.
DspLocation LocateDspOrThrow(const DspQuery& query, std::ostream& log);

// Logs the message and throws it as a std::runtime_error.
[[noreturn]] void ThrowLoadingError(std::ostream& log, const char* message);

}  // namespace qxdsp
