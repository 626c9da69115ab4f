// The system's IKsControl as an IDriverControl.
#pragma once

#include "transport/comm/driver_control.h"
#include "transport/comm/windows/core_audio.h"

namespace qxdsp {

// Passes property requests to a driver through the system's IKsControl and holds a reference to it
// for its whole lifetime. Both byte spans are handed on in place, without a copy.
class KsDriverControl final : public IDriverControl {
public:
    explicit KsDriverControl(ComPtr<IKsControl> control) : Control(std::move(control)) {}

    const void* Address() const override { return Control.Get(); }

private:
    KsReply KsProperty(std::span<std::byte> request, std::span<std::byte> data) override {
        ULONG bytesReturned = 0;
        const HRESULT result = Control->KsProperty(reinterpret_cast<KSPROPERTY*>(request.data()),
                                                   static_cast<ULONG>(request.size()), data.data(),
                                                   static_cast<ULONG>(data.size()), &bytesReturned);
        // A failure is returned and not thrown, so the caller decides whether it matters.
        return {result, bytesReturned};
    }

    ComPtr<IKsControl> Control;
};

}  // namespace qxdsp
