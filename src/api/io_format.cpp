#include "api/io_format.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>

namespace qxdsp {
namespace {

// The host shares both records by pointer.
static_assert(sizeof(IoFormat) == 32 && offsetof(IoFormat, SampleRate) == 12 &&
              offsetof(IoFormat, ChannelSlot) == 16 && offsetof(IoFormat, SpeakerNumber) == 24);
static_assert(sizeof(ChannelBuffers) == 24 && offsetof(ChannelBuffers, ChannelCount) == 8 &&
              offsetof(ChannelBuffers, Status) == 16);

// The slot that each bit of a channel mask stands for.
// clang-format off
constexpr std::array<SpeakerSlot, 32> kSlotOfBit{
    kFrontLeft,   kFrontRight,  kFrontCentre,
    kLowFrequency,
    kBackLeft,    kBackRight,
    kFrontLeft,   kFrontRight,                // left and right of centre
    kFrontCentre,                             // back centre
    kSideLeft,    kSideRight,
    kFrontCentre,                             // top centre
    kFrontLeft,   kFrontCentre, kFrontRight,  // top front
    kBackLeft,    kFrontCentre, kBackRight,   // top back; all higher bits are front left
};
// clang-format on

constexpr std::array<uint32_t, kSpeakerSlots> kDefaultMasks{0x4, 0x3, 0x7, 0x603, 0x607, 0x60F, 0x607, 0x63F};

}  // namespace

void IoFormat_SetChannelMask(IoFormat& format, uint32_t mask) {
    format.ChannelMask = mask;
    std::fill_n(format.ChannelSlot, kSpeakerSlots, 0);
    std::fill_n(format.SpeakerNumber, kSpeakerSlots, 0);
    for (int channel = 0; channel < kSpeakerSlots && mask != 0; ++channel, mask &= mask - 1) {
        const int bit = std::countr_zero(mask);
        format.ChannelSlot[channel] = kSlotOfBit[bit];
        format.SpeakerNumber[kSlotOfBit[bit]] = static_cast<uint8_t>(bit + 1);
    }
}

void IoFormat_Set(IoFormat& format, uint32_t channelCount, uint32_t mask, uint32_t frameCount,
                  uint32_t sampleRate) {
    format.ChannelCount = channelCount;
    format.FrameCount = frameCount;
    format.SampleRate = sampleRate;
    IoFormat_SetChannelMask(format, mask);
}

void IoFormat_ApplyDefaultChannelMask(IoFormat& format) {
    const uint32_t count = format.ChannelCount;
    if (count < 1 || count > kSpeakerSlots || std::popcount(format.ChannelMask) == static_cast<int>(count))
        return;
    IoFormat_SetChannelMask(format, kDefaultMasks[count - 1]);
}

}  // namespace qxdsp
