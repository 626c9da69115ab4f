// The memory image of the DSP module. Setting a parameter is writing words at its address in here.
#pragma once

#include "dsp/soft_mute.h"
#include "effects/auto_level/auto_level.h"
#include "effects/bass/bass.h"
#include "effects/detail/detail.h"
#include "effects/scal/scal.h"
#include "effects/surround/surround.h"
#include "effects/voice/voice.h"
#include "params/param_id.h"

namespace qxdsp {

// Counts parameter bytes in one direction.
struct TransferCounter {
    uint32_t Marker;
    Setting<uint32_t> Bytes;
    Setting<uint32_t> ClockStart;  // when the count left 0
    Setting<uint32_t> ClockEnd;    // when it last grew after that
};

struct DspModuleMemory {
    std::array<uint32_t, 2> Signature;
    Setting<uint32_t> Version;                     // the bytes a, b, c, d
    std::array<uint32_t, kParamCount> AddressLow;  // 0: the parameter is not stored
    Reserved<4> Unused;

    Setting<uint32_t> IsEnabled;
    Setting<Q23Word> InputGain;    // gain word; includes the headroom
    Setting<Q23Word> OutputLevel;  // gain word
    Setting<Q23Word> OutputGain;   // gain word
    Setting<uint32_t> Platform;
    Setting<uint32_t> NoBulkCut;
    Setting<Q23Word> BulkCut;  // gain word
    PerChannel<Q23Word*> ScratchPlanes;
    Setting<uint32_t> BypassAll;
    Setting<uint32_t> DisableInputGain;
    Setting<uint32_t> DSPCycleCount;  // clock ticks of the last block
    Setting<uint32_t> DSPFrameCount;
    Setting<uint32_t> ProcessedFirstBuffer;
    TransferCounter ParamBytesReceived;
    TransferCounter ParamBytesSent;
    Setting<uint32_t> CaptureLevelMeters;
    PerChannel<Setting<Q23Word>> InputLevelMeter;
    PerChannel<Setting<Q23Word>> OutputLevelMeter;
    PerChannel<Q23Word> InputMeterStep;
    PerChannel<Q23Word> OutputMeterStep;
    SoftMuteFixed SoftMute;
    Setting<uint32_t> CleanBuffers;
    uint32_t AddressHigh;  // of every address in the image

    SurroundState Surround;
    DetailState Detail;
    VoiceState Voice;
    BassState Bass;
    AutoLevelState AutoLevel;
    SCalState SCal;
    PerChannel<Plane> Spare;
};
static_assert(offsetof(DspModuleMemory, AddressLow) == 12 && offsetof(DspModuleMemory, IsEnabled) == 2156);
static_assert(offsetof(DspModuleMemory, ScratchPlanes) == 2184 &&
              offsetof(DspModuleMemory, ParamBytesReceived) == 2220);
static_assert(offsetof(DspModuleMemory, SoftMute) == 2288 && offsetof(DspModuleMemory, AddressHigh) == 2356);
static_assert(offsetof(DspModuleMemory, Surround) == 2360 && offsetof(DspModuleMemory, Bass) == 14360);
static_assert(offsetof(DspModuleMemory, SCal) == 66040 && sizeof(DspModuleMemory) == 420600);

// Fill in AddressLow.
void MapEngineParameters(DspModuleMemory& memory);
void MapEffectParameters(DspModuleMemory& memory);

}  // namespace qxdsp
