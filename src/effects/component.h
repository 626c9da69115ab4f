// The frame that every effect fits into. An effect is a plain record that begins with an EffectComponent.
// The same record, at the same byte places, is the effect's state inside the DSP module.
#pragma once

#include <qxdsp/qxdsp.h>

#include <cstddef>
#include <type_traits>

#include "dsp/stereo_block.h"
#include "util/byte_cursor.h"
#include "util/shared_word.h"

namespace qxdsp {

struct EffectComponent;
struct HiFi2BoardData;

// Control side. An id that the effect does not know moves no cursor.
using SetParameterOp = void(EffectComponent& component, int32_t id, ByteCursor& payload);
using ReadWriteDataOp = void(EffectComponent& component, int32_t id, ByteCursor& request, ReplyCursor& reply);

// Audio side: one block of at most kMaxBlockFrames, in place. `notEnabled` is set while the instance is off.
using ProcessOp = void(EffectComponent& component, ChannelBuffers& buffers, const IoFormat& in,
                       const IoFormat& out, bool notEnabled);

struct EffectComponent {
    uint32_t ComponentId;
    uint32_t SampleRate;
    uint32_t RecordSampleRate;
    Reserved<4> Unused0;
    HiFi2BoardData* Board;  // null inside the DSP module
    Setting<uint32_t> ResetRequest;
    Setting<uint32_t> Enable;
    Setting<uint32_t> Lock;  // the DSP module runs the effect even while it is off itself
    uint32_t Simulate;
    uint32_t PresetVersion;
    Setting<uint32_t> Skip;
    Flag<uint32_t> Busy;  // Process is running
    Reserved<4> Unused1;
    SetParameterOp* SetParameter;
    ReadWriteDataOp* ReadWriteData;  // may be null, like the last two
    ProcessOp* Process;
    void (*Hook)(EffectComponent& component, void* first, void* second, uint32_t third);
    void (*OnIdle)(EffectComponent& component);
};
static_assert(sizeof(EffectComponent) == 96);
static_assert(offsetof(EffectComponent, Board) == 16 && offsetof(EffectComponent, Enable) == 28);
static_assert(offsetof(EffectComponent, Lock) == 32 && offsetof(EffectComponent, SetParameter) == 56);
static_assert(offsetof(EffectComponent, ResetRequest) == 24 && offsetof(EffectComponent, Skip) == 44 &&
              offsetof(EffectComponent, Busy) == 48 && offsetof(EffectComponent, Process) == 72);

// The record that a component is the head of.
template <class State>
State& StateOf(EffectComponent& component) {
    static_assert(std::is_standard_layout_v<State> && offsetof(State, Head) == 0);
    static_assert(std::is_trivially_default_constructible_v<State>, "records begin life as zeroed bytes");
    return reinterpret_cast<State&>(component);
}

// What every Process does around its own work: it is Busy meanwhile, and serves a reset request first.
class [[nodiscard]] ProcessScope {
public:
    ProcessScope(EffectComponent& component, void (*reset)(EffectComponent&));
    bool Skipped() const { return IsSkipped; }

private:
    RaisedFlag<uint32_t> Busy;
    bool IsSkipped;
};

// The planes of `buffers` with the sizes of `format`, as far as an effect can take them.
StereoBlock BlockOf(const ChannelBuffers& buffers, const IoFormat& format);

// The two ways to run an effect, if it is enabled: on the live signal, or on a copy that is then added to it.
void RunEffectInPlace(ProcessOp* process, EffectComponent& effect, ChannelBuffers& live, const IoFormat& in,
                      const IoFormat& out, bool notEnabled);
void RunEffectOnCopy(ProcessOp* process, EffectComponent& effect, ChannelBuffers& live, const IoFormat& in,
                     const IoFormat& out, ChannelBuffers& scratch, bool notEnabled);

}  // namespace qxdsp
