// The exports that fill, empty and visit the component slots.
#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "api/instance.h"
#include "params/param_queue.h"

namespace qxdsp {
namespace {

bool IsComponentType(int32_t type) { return type >= 0 && type < std::ssize(EffectTypeTable); }

// The record is raw memory from operator new, so no destructor runs: the type's own Free cleans up
// first, then the memory goes back.
void Destroy(const ComponentSlot& slot) {
    if (!slot.Component) return;
    slot.Type->Free(*slot.Component);
    operator delete(slot.Component);
}

// Empty when memory runs out.
ComponentSlot Create(Instance& instance, const EffectDescriptor& type, int32_t id, uint32_t sampleRate,
                     uint32_t recordSampleRate) {
    // The type is set from the start, because Destroy needs it if Initialize fails below.
    ComponentSlot slot{nullptr, &type};
    try {
        // RecordSize covers the effect's whole record, of which EffectComponent is only the head.
        // Zeroing takes the place of a constructor, so whatever isn't set below starts as 0.
        slot.Component =
            static_cast<EffectComponent*>(std::memset(operator new(type.RecordSize), 0, type.RecordSize));
        EffectComponent& head = *slot.Component;
        head.ComponentId = id;
        head.SampleRate = sampleRate;
        head.RecordSampleRate = recordSampleRate;
        head.Board = &instance.Board;
        head.Simulate = instance.Simulate;
        head.PresetVersion = instance.PresetVersion;
        // Initialize is given nothing but the head, so the fields above must be filled before the
        // call.
        type.Initialize(head);
        return slot;
    } catch (const std::bad_alloc&) {
        // If the allocation itself failed, the component is still null and this does nothing. If
        // Initialize failed, Free gets a record that may be only partly set up.
        Destroy(slot);
        return {};
    }
}

// Blocks pass untouched while the audio side is stopped, so nothing but the exchange itself happens then.
// Returns what the slot held.
ComponentSlot Exchange(Instance& instance, int32_t id, const ComponentSlot& slot, int32_t maxId) {
    // Both guards last until the function returns, so the caller frees the old component only
    // after it has left the slot and no hook or block is still using it.
    const AudioExclusion hooks(instance.HookStop, instance.HookBusy);
    const AudioExclusion blocks(instance.ProcessStop, instance.ProcessBusy);
    // Changed under the guards as well: it is a plain integer, and the hooks read it in
    // ForEachComponent.
    instance.DSPComponentMaxId = maxId;
    return std::exchange(instance.Components[id], slot);
}

void TraceMaxId(const Instance& instance) {
    Trace(instance.Trace, L"Resulting DSPComponentMaxId = %i.\n", instance.DSPComponentMaxId);
}

}  // namespace
}  // namespace qxdsp

using namespace qxdsp;

void QXDSPAPI_CreateComponent(DspApiContext* handle, int32_t type, int32_t id, uint32_t sampleRate,
                              uint32_t recordSampleRate) {
    RunExport(handle, [&](Instance& instance) {
        const CTraceFuncScope scope(instance.Trace, L"QXDSPAPI_CreateComponent");
        Trace(instance.Trace,
              L"ComponentType = %i, ComponentId = %i, SampleRate = %i, RecordSampleRate = %i, "
              L"DSPComponentMaxId = %i.\n",
              type, id, sampleRate, recordSampleRate, instance.DSPComponentMaxId);
        // Both values are used as array indices below, so they are checked before anything is
        // created.
        if (!IsComponentType(type) || !Instance::IsSlot(id)) return;

        // A creation that runs out of memory still empties the slot, but leaves the highest id as it was.
        const ComponentSlot slot = Create(instance, EffectTypeTable[type], id, sampleRate, recordSampleRate);
        const int32_t maxId = instance.DSPComponentMaxId;
        // The new component is complete before the old one leaves, so both exist for a moment.
        // With a highest id of 2, filling slot 5 raises it to 5, while filling slot 1 leaves it at
        // 2.
        Destroy(Exchange(instance, id, slot, slot.Component ? std::max(maxId, id) : maxId));
        if (slot.Component) TraceMaxId(instance);
    });
}

void QXDSPAPI_DisposeComponent(DspApiContext* handle, int32_t type, int32_t id) {
    RunExport(handle, [&](Instance& instance) {
        const CTraceFuncScope scope(instance.Trace, L"QXDSPAPI_DisposeComponent");
        Trace(instance.Trace, L"ComponentType = %i, ComponentId = %i, DSPComponentMaxId = %i.\n", type, id,
              instance.DSPComponentMaxId);
        // The type is only checked for its range; the slot's own descriptor decides which Free is
        // called.
        if (IsComponentType(type) && instance.ComponentAt(id)) {
            // Lowered by one only, even when the slots below are empty too.
            const int32_t maxId = instance.DSPComponentMaxId;
            // With a highest id of 3, disposing of 3 gives 2 and disposing of 1 leaves 3. Empty
            // slots below the highest id do no harm, as ForEachComponent skips them.
            Destroy(Exchange(instance, id, {}, id >= maxId ? id - 1 : maxId));
            TraceMaxId(instance);
        } else {
            Trace(instance.Trace, L"Failed to dispose component!\n");
        }
    });
}

void QXDSPAPI_Clear(DspApiContext* handle, int32_t id) {
    RunExport(handle, [&](const Instance& instance) {
        const CTraceFuncScope scope(instance.Trace, L"QXDSPAPI_Clear");
        if (id == ComponentId_All) {
            // Only a request is left in the component; the audio side isn't stopped for it, unlike
            // for an exchange.
            instance.ForEachComponent([](EffectComponent& component) { component.ResetRequest = 1; });
        } else if (EffectComponent* component = instance.ComponentAt(id)) {
            component->ResetRequest = 1;
        }
    });
}

void QXDSPAPI_OnIdle(DspApiContext* handle) {
    RunExport(handle, [](Instance& instance) {
        instance.ForEachComponent([](EffectComponent& component) {
            if (component.OnIdle) component.OnIdle(component);
        });
        HiFi2_Board_UpdateSendRate(instance.Board);
    });
}
