// The list of audio endpoints. Each function throws StepFailed when a call fails.
#pragma once

#include "transport/comm/windows/core_audio.h"

namespace qxdsp {

ComPtr<IMMDeviceEnumerator> CreateDeviceEnumerator(std::ostream& log);

struct Endpoint {
    ComPtr<IMMDevice> Device;
    platform::Guid Id;
};

// Goes through the active endpoints of one data flow, and logs each as it is reached.
class ActiveEndpoints {
public:
    ActiveEndpoints(IMMDeviceEnumerator& enumerator, uint32_t dataFlow, std::ostream& log);

    // Empty after the last one.
    std::optional<Endpoint> Next();

private:
    std::ostream& Log;
    ComPtr<IMMDeviceCollection> Devices;
    UINT Count = 0;
    UINT Index = 0;
};

uint32_t DataFlowOf(const Endpoint& endpoint, std::ostream& log);

// The connector at which the endpoint is plugged into its adapter.
ComPtr<IConnector> ConnectorOf(const Endpoint& endpoint, std::ostream& log);

}  // namespace qxdsp
