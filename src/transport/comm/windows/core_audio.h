// The system's audio device interfaces, and what the device search needs in order to call them.
#pragma once

#include <windows.h>

#include <devicetopology.h>
#include <mmdeviceapi.h>
#include <wrl/client.h>

#include <string>

#include "transport/comm/progress_log.h"
#include "util/utf8.h"

namespace qxdsp {

using Microsoft::WRL::ComPtr;

// Unwinds to whichever stage of the search has something else to try. It never leaves the search.
struct StepFailed {
    HRESULT Result;
};

// Logs a failed call as `failure` with its result, and gives up the step.
inline void Require(std::ostream& log, HRESULT result, std::string_view failure) {
    if (LogIfFailed(log, result, failure)) throw StepFailed{result};
}

// An id that the system allocates for its caller.
class IdText {
public:
    IdText() = default;
    ~IdText() { CoTaskMemFree(Text); }
    IdText(const IdText&) = delete;
    IdText& operator=(const IdText&) = delete;

    wchar_t** Receive() { return &Text; }

    // Empty when none was received.
    const wchar_t* Get() const { return Text ? Text : L""; }

private:
    wchar_t* Text = nullptr;
};

inline std::ostream& operator<<(std::ostream& log, const IdText& id) { return log << WideToUtf8(id.Get()); }

template <class Interface>
HRESULT Activate(IMMDevice& device, ComPtr<Interface>& result) {
    return device.Activate(__uuidof(Interface), CLSCTX_ALL, nullptr, &result);
}

template <class Interface>
HRESULT Activate(IPart& part, ComPtr<Interface>& result) {
    return part.Activate(CLSCTX_ALL, __uuidof(Interface), &result);
}

// MinGW-w64's header has this operation in the right slot, but under a name with one letter too many.
template <class Part>
HRESULT GetTopologyObject(Part& part, ComPtr<IDeviceTopology>& topology) {
    if constexpr (requires { &Part::GetTopologyObjects; }) {
        return part.GetTopologyObjects(&topology);
    } else {
        return part.GetTopologyObject(&topology);
    }
}

// The driver's own number for a pin or a node. The rest of a part's local id says which of the two it is.
constexpr uint32_t DriverIdOf(UINT localId) { return localId & 0xFFFF; }

}  // namespace qxdsp
