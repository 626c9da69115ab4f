// The audio side of an instance. Nothing here allocates, locks or traces.
#pragma once

#include "api/instance.h"

namespace qxdsp {

// Slots 0 to 3 each add their output to the live signal, then slots 4 and 5 process it in place.
void AudioGraph_Process(Instance& instance, ChannelBuffers& live, ChannelBuffers& scratch, const IoFormat& in,
                        const IoFormat& out);

// Passes the arguments to every component that has a hook.
void AudioGraph_CallComponentHooks(Instance& instance, void* first, void* second, uint32_t third);

}  // namespace qxdsp
