// The record behind the host's handle.
#pragma once

#include <qxdsp/qxdsp.h>

#include <array>
#include <memory>
#include <type_traits>

#include "api/apo_com.h"
#include "dsp/soft_mute.h"
#include "effects/effect_types.h"
#include "params/board_data.h"

namespace qxdsp {

// The control side stores the format; each block brings its frame count up to date.
class StoredFormat {
public:
    IoFormat Load() const {
        IoFormat format = Format;
        format.FrameCount = FrameCount;
        return format;
    }
    void Store(const IoFormat& format) {
        Format = format;
        FrameCount = format.FrameCount;
    }

    Setting<uint32_t> FrameCount = 0;

private:
    IoFormat Format{};
};

// The host owns the component until it disposes of it.
struct ComponentSlot {
    EffectComponent* Component = nullptr;
    const EffectDescriptor* Type = nullptr;
};

struct Instance {
    static constexpr int32_t kSlots = ComponentId_Last + 1;
    static constexpr bool IsSlot(int32_t id) { return id >= 0 && id < kSlots; }

    // Null for an empty slot, and for an id that is none.
    EffectComponent* ComponentAt(int32_t id) const { return IsSlot(id) ? Components[id].Component : nullptr; }

    template <class Visitor>
    void ForEachComponent(Visitor visit) const {
        for (int32_t id = 0; id <= DSPComponentMaxId; ++id) {
            if (EffectComponent* component = ComponentAt(id)) visit(*component);
        }
    }

    // A slot changes only while both stop flags are raised and both busy flags clear.
    Flag<uint8_t> HookBusy = 0;
    Flag<uint8_t> HookStop = 0;
    Flag<uint8_t> ProcessBusy = 0;
    Flag<uint8_t> ProcessStop = 0;
    std::array<ComponentSlot, kSlots> Components;
    int32_t DSPComponentMaxId = -1;  // no slot above it is in use

    StoredFormat InputFormat;
    StoredFormat OutputFormat;
    SoftMuteState SoftMute{};

    Setting<uint32_t> IsEnabled = 1;
    Setting<uint32_t> BypassAll = 0;
    Setting<uint32_t> NoBulkCut = 0;
    Setting<uint32_t> DisableInputGain = 0;  // for the DSP only

    // Gain words. The input gain includes the headroom.
    Setting<Q23Word> InputGain = 0;
    Setting<Q23Word> OutputLevel = 0;  // for the DSP only
    Setting<Q23Word> OutputGain = 0;
    Setting<Q23Word> BulkCut = 0;

    // Audio side.
    PerChannel<Plane> ScratchPlane{};
    PerChannel<Q23Word*> ScratchPlanes{ScratchPlane[0].data(), ScratchPlane[1].data()};
    std::array<Q23Word, size_t{kChannels} * kMaxBlockFrames> InterleavedIn{}, InterleavedOut{};

    bool Hardware = false;
    bool Simulate = false;
    uint32_t PresetVersion = 0;
    HostErrorCallback Callback = nullptr;
    void* CallbackContext = nullptr;
    uint32_t HostType = 0;

    std::unique_ptr<ParamAddressTable> OwnAddressTable;  // none on the USB board, whose table is shared
    HiFi2BoardData Board;
    ApoCom Apo;
    TraceTargetPtr Trace;
};

}  // namespace qxdsp

struct DspApiContext : qxdsp::Instance {};

namespace qxdsp {

// Runs the body of an export. The host is written in C for all we know, so no exception may reach it: a call
// that runs out of memory, like one without an instance, gives the result 0.
template <class Body>
auto RunExport(DspApiContext* instance, Body body) noexcept -> std::invoke_result_t<Body, Instance&> {
    using Result = std::invoke_result_t<Body, Instance&>;
    try {
        return instance ? body(*instance) : Result();
    } catch (...) {
        return Result();
    }
}

}  // namespace qxdsp
