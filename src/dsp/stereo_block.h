// A block of planar samples on its way through the effects.
#pragma once

#include <array>
#include <span>

#include "dsp/fixed_point.h"

namespace qxdsp {

inline constexpr int32_t kChannels = 2;
inline constexpr int32_t kMaxBlockFrames = 512;

template <class T>
using PerChannel = std::array<T, kChannels>;

using Plane = std::array<Q23Word, kMaxBlockFrames>;

// A view. Both planes always exist, also when the stream's format counts fewer channels.
struct StereoBlock {
    std::span<Q23Word* const> Active() const { return {Planes.data(), static_cast<size_t>(Channels)}; }

    // The same block in other storage.
    StereoBlock In(PerChannel<Plane>& storage) const {
        return {{storage[0].data(), storage[1].data()}, Channels, Frames};
    }
    StereoBlock WithChannels(int32_t channels) const { return {Planes, channels, Frames}; }

    PerChannel<Q23Word*> Planes;
    int32_t Channels;  // 0 to kChannels
    int32_t Frames;    // 0 to kMaxBlockFrames
};

inline void Copy(const StereoBlock& from, const StereoBlock& to) {
    for (int32_t c = 0; c < from.Channels; ++c) std::copy_n(from.Planes[c], from.Frames, to.Planes[c]);
}

inline void Silence(const StereoBlock& block) {
    for (Q23Word* plane : block.Active()) std::fill_n(plane, block.Frames, 0);
}

inline void Interleave(const StereoBlock& block, Q23Word* frames) {
    for (int32_t i = 0; i < block.Frames; ++i) {
        for (const Q23Word* plane : block.Planes) *frames++ = plane[i];
    }
}

inline void Deinterleave(const Q23Word* frames, const StereoBlock& block) {
    for (int32_t i = 0; i < block.Frames; ++i) {
        for (Q23Word* plane : block.Planes) plane[i] = *frames++;
    }
}

}  // namespace qxdsp
