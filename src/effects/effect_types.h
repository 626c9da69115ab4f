// The six effects, as the creator of a component sees them.
#pragma once

#include <array>

#include "effects/component.h"

namespace qxdsp {

struct EffectDescriptor {
    size_t RecordSize;

    // Takes a zero-filled record whose head has its ids, rates and board. May throw std::bad_alloc.
    void (*Initialize)(EffectComponent& component);

    // Releases what Initialize acquired, also when that did not finish.
    void (*Free)(EffectComponent& component);
};

// By component type.
extern const std::array<EffectDescriptor, 6> EffectTypeTable;

}  // namespace qxdsp
