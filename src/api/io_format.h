// Speaker masks, and the channel maps of a stream format.
#pragma once

#include <qxdsp/qxdsp.h>

namespace qxdsp {

// The eight main speakers. Every other speaker shares the slot of one of them.
enum SpeakerSlot : uint8_t {
    kFrontLeft,
    kFrontRight,
    kFrontCentre,
    kLowFrequency,
    kBackLeft,
    kBackRight,
    kSideLeft,
    kSideRight
};

inline constexpr int kSpeakerSlots = 8;
inline constexpr uint32_t kStereoMask = 0x3;

// The bit of a main speaker in a channel mask.
constexpr uint32_t MaskOf(SpeakerSlot slot) { return 1u << (slot < kSideLeft ? slot : slot + 3); }

// Stores the mask and maps its lowest eight speakers. Where two share a slot, the higher bit has it.
void IoFormat_SetChannelMask(IoFormat& format, uint32_t mask);

void IoFormat_Set(IoFormat& format, uint32_t channelCount, uint32_t mask, uint32_t frameCount,
                  uint32_t sampleRate);

// Gives a format of 1 to 8 channels the usual mask for that count, unless its own has that many speakers.
void IoFormat_ApplyDefaultChannelMask(IoFormat& format);

}  // namespace qxdsp
