/*
 * Runs stereo blocks through six effects whose settings and state sit in one memory image. Init
 * builds the image and must come first, since Storage is null until then. Process copies the input
 * to the output and works there in place: headroom with input gain, the effect chain, output gain,
 * output level with the headroom taken out, then the soft mute. Parameters arrive as plain words
 * in the same image, and Process picks them up as it reads them.
 */
#include "module/engine.h"

#include <bit>
#include <new>

#include "dsp/gain_mix.h"
#include "dsp/peak_meter.h"
#include "platform/clock.h"

namespace qxdsp {
namespace {

// 420600 bytes round up to 524288, which divides 4 GB. The image begins its storage, so all its
// addresses share their upper 32 bits.
constexpr std::align_val_t kImageAlignment{std::bit_ceil(sizeof(DspModuleMemory))};
constexpr Q23Word kInitialOutputLevel = 0x1FFFC000;
constexpr uint32_t kCounterMarker = 0x7FFFFFFF;
constexpr uint32_t kSimulatedPlatform = 1;

struct Effect {
    EffectComponent& Head;
    void (*SetDefaults)(EffectComponent&);
    void (*Reset)(EffectComponent&);
    ProcessOp* Process;
};

// By component type.
std::array<Effect, 6> EffectsOf(DspModuleMemory& memory) {
    // The row order matters: RunEffectChain indexes it by component type, and ForEachEffect pairs
    // row n with mask bit n, so a mask of 0x4 picks Detail.
    return {{
        {memory.Bass.Head, Bass_SetDefaults, Bass_Reset, Bass_Process},
        {memory.Voice.Head, Voice_SetDefaults, Voice_Reset, Voice_Process},
        {memory.Detail.Head, Detail_SetDefaults, Detail_Reset, Detail_Process},
        {memory.Surround.Head, Surround_SetDefaults, Surround_Reset, Surround_Process},
        {memory.AutoLevel.Head, AutoLevel_SetDefaults, AutoLevel_Reset, AutoLevel_Process},
        {memory.SCal.Head, SCal_SetDefaults, SCal_Reset, SCal_Process},
    }};
}

template <class Visitor>
void ForEachEffect(DspModuleMemory& memory, uint32_t mask, Visitor visit) {
    for (const Effect& effect : EffectsOf(memory)) {
        if (mask & 1) visit(effect);
        mask >>= 1;
    }
}

void RunMeters(const StereoBlock& block, PerChannel<Setting<Q23Word>>& levels, PerChannel<Q23Word>& steps) {
    for (int32_t c = 0; c < kChannels; ++c) PeakMeter(block.Planes[c], levels[c], steps[c], block.Frames);
}

}  // namespace

void* DspModuleEngine::ModuleStorage::operator new(size_t size) {
    return ::operator new(size, kImageAlignment);
}
void DspModuleEngine::ModuleStorage::operator delete(void* storage) {
    ::operator delete(storage, kImageAlignment);
}

uint32_t DspModuleEngine::Clock() { return static_cast<uint32_t>(platform::PerformanceCounter()); }

void DspModuleEngine::Init() {
    // Frees the image of an earlier Init, so nothing may still run on it or hold an address in it.
    // The new one is value-initialized: BypassAll and CleanBuffers, for example, start at 0.
    Storage = std::make_unique<ModuleStorage>();
    Write = {};
    Read = {};

    DspModuleMemory& memory = Memory();
    memory.Version = std::bit_cast<uint32_t>(kNewestModuleVersion.ToBytes());
    memory.Platform = kSimulatedPlatform;
    // Holds the headroom shift as well, so that one GainBlock applies both.
    memory.InputGain = kDefaultGainWord >> kHeadroomBits;
    memory.OutputLevel = kInitialOutputLevel;
    memory.OutputGain = kDefaultGainWord;
    memory.BulkCut = kDefaultGainWord;
    memory.NoBulkCut = 1;
    memory.ScratchPlanes = {Storage->Scratch[0].data(), Storage->Scratch[1].data()};
    memory.ParamBytesReceived.Marker = memory.ParamBytesSent.Marker = kCounterMarker;
    memory.SoftMute.Init();
    memory.AddressHigh = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&memory) >> 32);
    MapEngineParameters(memory);
    Setup();

    // Last: it tells whoever polls the head that the rest is ready.
    memory.Signature = kModuleSignature;
}

void DspModuleEngine::Setup() {
    RestartParkMillerRandom();
    ForEachEffect(Memory(), kAllEffects, [](const Effect& effect) { effect.SetDefaults(effect.Head); });
    MapEffectParameters(Memory());
}

void DspModuleEngine::ResetEffects(uint32_t mask) {
    ForEachEffect(Memory(), mask, [](const Effect& effect) { effect.Reset(effect.Head); });
}

void DspModuleEngine::RequestReset(uint32_t mask) {
    ForEachEffect(Memory(), mask, [](const Effect& effect) { effect.Head.ResetRequest = 1; });
}

bool DspModuleEngine::AnyEffectActive() const {
    const auto effects = EffectsOf(Memory());
    return std::any_of(effects.begin(), effects.end(),
                       [](const Effect& effect) { return effect.Head.Lock != 0; });
}

void DspModuleEngine::RunEffectChain(const StereoBlock& block, bool enabled) {
    constexpr uint32_t kFrontPair = 0x3, kSampleRate = 48000;
    DspModuleMemory& memory = Memory();
    const auto frames = static_cast<uint32_t>(block.Frames);
    const IoFormat format{kChannels, kFrontPair, frames, kSampleRate, {0, 1}, {1, 2}};
    PerChannel<Q23Word*> planes = block.Planes;
    ChannelBuffers live{planes.data(), kChannels, frames, 0, 0};
    ChannelBuffers scratch{memory.ScratchPlanes.data(), kChannels, frames, 0, 0};

    // The analysis mode is the host's alone.
    memory.SCal.AnalyzeChannel = SCalState::kNoAnalysis;

    const auto effects = EffectsOf(memory);
    // The list gives the processing order, which is not the type order; each effect gets the
    // result of those before it. One with its Lock set runs even while the engine is disabled, and
    // the last argument tells it so.
    for (const int type :
         {ComponentType_Voice, ComponentType_Surround, ComponentType_Detail, ComponentType_Bass}) {
        const Effect& effect = effects[type];
        if (enabled || effect.Head.Lock)
            RunEffectOnCopy(effect.Process, effect.Head, live, format, format, scratch, !enabled);
    }
    for (const int type : {ComponentType_AutoLevel, ComponentType_SCal}) {
        const Effect& effect = effects[type];
        if (enabled || effect.Head.Lock)
            RunEffectInPlace(effect.Process, effect.Head, live, format, format, !enabled);
    }
}

void DspModuleEngine::Process(const StereoBlock& in, const StereoBlock& out) {
    const uint32_t start = Clock();
    DspModuleMemory& memory = Memory();
    memory.ProcessedFirstBuffer = 1;
    if (memory.CleanBuffers) {
        // Cleared before the requests are made, so that a host setting it again meanwhile is
        // served by the next block.
        memory.CleanBuffers = 0;
        RequestResetAll();
    }

    // Read once, so that a change in mid-block cannot meter one side only.
    const bool metered = memory.CaptureLevelMeters;
    if (metered) RunMeters(in, memory.InputLevelMeter, memory.InputMeterStep);
    Copy(in, out);
    // Under BypassAll the output stays a plain copy, without output level or soft mute.
    if (!memory.BypassAll) {
        ApplyEffectsOrBulkCut(out);
        for (Q23Word* plane : out.Planes)
            GainShift(plane, plane, out.Frames, memory.OutputLevel, kHeadroomBits);
        const PerChannel<const Q23Word*> dry{in.Planes[0], in.Planes[1]};
        memory.SoftMute.Process(out, &dry);
    }
    if (metered) RunMeters(out, memory.OutputLevelMeter, memory.OutputMeterStep);

    // Unsigned subtraction stays right when the clock's low word wraps: 0x10 - 0xFFFFFFF0 is 0x20.
    memory.DSPCycleCount = Clock() - start;
    memory.DSPFrameCount = in.Frames;
}

// Either way the block comes back with the headroom in it.
void DspModuleEngine::ApplyEffectsOrBulkCut(const StereoBlock& block) {
    const DspModuleMemory& memory = Memory();
    const bool enabled = memory.IsEnabled;
    // With the engine off and no effect locked, input and output gain are skipped too. NoBulkCut
    // starts at 1, so by default only the headroom is added.
    if (!enabled && !AnyEffectActive()) {
        if (!memory.NoBulkCut) GainBlock(block, memory.BulkCut);
        AddHeadroom(block);
        return;
    }

    // InputGain already contains the headroom, so only one branch may run; both would scale the
    // block down twice.
    if (memory.DisableInputGain) {
        AddHeadroom(block);
    } else {
        GainBlock(block, memory.InputGain);
    }
    RunEffectChain(block, enabled);
    GainBlock(block, memory.OutputGain);
}

}  // namespace qxdsp
