/*
 * Connects the audio engine to the DSP framework. The entry point offers a factory and static
 * memory to the framework; the factory checks the stream's settings and builds the module in the
 * memory it is given. The module cuts interleaved audio into blocks for the engine and hands
 * configuration messages on to it.
 */
#include "module/audio_module.h"

#include <cstring>
#include <new>

namespace intel_adsp::mvaudio {
namespace {

using qxdsp::kChannels;

constexpr uint8_t kRequirement = 4;

bool BeginsTransfer(uint32_t position) { return position == kFirstFragment || position == kWholeTransfer; }

bool IsSupported(const ModuleSettings& settings) {
    const uint32_t channels = settings.StreamFormat & 0xFF;
    if (channels < kChannels || settings.BitDepth != MVAudioModule::kBitDepth) return false;
    const auto holdsWholeFrames = [&](uint32_t bytes) {
        // For 2 channels of 32 bits, 512 bytes are 4096 bits and divide by 64, while 516 bytes
        // leave 32. The checks above run first and keep the divisor from being zero.
        return bytes * 8 % (channels * settings.BitDepth) == 0;
    };
    return holdsWholeFrames(settings.InputBufferSize) && holdsWholeFrames(settings.OutputBufferSize);
}

int32_t MVAudioModule_CheckIn(SystemAgentInterface& agent, MVAudioModuleFactory& factory,
                              uint32_t moduleIndex, const ModuleSettings& settings, void* context) {
    // Static, so the memory outlives this call. It has room for one module, so index 0 is the one
    // accepted.
    static std::array<ModuleMemory, 1> modules;
    if (moduleIndex >= modules.size()) return kInvalidSettings;
    return agent.AcceptFactory(factory, &modules[moduleIndex], sizeof(ModuleMemory), settings, context);
}

}  // namespace

MVAudioModule::MVAudioModule(SystemAgentInterface& agent) : ProcessingModule(agent) { Engine.Init(); }

uint32_t MVAudioModule::Process(const InputStreamBuffer& input, const OutputStreamBuffer& output) {
    if (!input.Data || !output.Data) return kNoError;
    if (ProcessingMode == kBypassMode) {
        // memmove allows the two buffers to overlap. The size is cut to whole samples: of 10
        // bytes, 8 are copied.
        std::memmove(output.Data, input.Data, input.Size - input.Size % sizeof(int32_t));
        return kNoError;
    }

    const uint64_t frames = input.Size / kFrameBytes;
    uint64_t done = 0;
    // Runs at least once, so an input without a whole frame still calls the engine, with a length
    // of 0. An input 10 frames longer than kMaxBlockFrames takes two rounds, the second with 10
    // frames.
    do {
        const auto length = static_cast<int32_t>(std::min<uint64_t>(frames - done, qxdsp::kMaxBlockFrames));
        const qxdsp::StereoBlock piece{{}, kChannels, length};
        Deinterleave(input.Data + done * kChannels, piece.In(In));
        Engine.Process(piece.In(In), piece.In(Out));
        Interleave(piece.In(Out), output.Data + done * kChannels);
        done += length;
    } while (done < frames);
    return kNoError;
}

void MVAudioModule::Reset() {
    Engine.ResetEffects(qxdsp::DspModuleEngine::kAllEffects);
    ProcessingMode = kNormalMode;
}

void MVAudioModule::SetProcessingMode(uint32_t mode) {
    ProcessingMode = mode;
    // An unknown mode is stored but not passed on, and Process treats it like normal mode.
    if (mode == kNormalMode || mode == kBypassMode) Engine.SetProcessingMode(mode);
}

ErrorCode MVAudioModule::SetConfiguration(uint32_t configId, uint32_t position, uint32_t dataSize,
                                          const uint8_t* fragment, uint32_t fragmentSize, uint8_t*) {
    Engine.SetConfiguration(configId, fragment, dataSize, fragmentSize, BeginsTransfer(position));
    return kNoError;
}

ErrorCode MVAudioModule::GetConfiguration(uint32_t configId, uint32_t position, uint32_t& dataSize,
                                          uint8_t* fragment, uint32_t& fragmentSize) {
    // Replaces the sizes the caller sent by one word before the engine is asked.
    dataSize = fragmentSize = sizeof(uint32_t);
    Engine.GetConfiguration(configId, fragment, dataSize, fragmentSize, BeginsTransfer(position));
    return kNoError;
}

ErrorCode MVAudioModuleFactory::GetRequirements(const void*, const void*, uint8_t& requirement) {
    requirement = kRequirement;
    return kNoError;
}

ErrorCode MVAudioModuleFactory::Create(SystemAgentInterface& agent, void* memory,
                                       const ModuleSettings& settings) {
    if (!IsSupported(settings)) return kInvalidSettings;
    // Without memory this only checks the settings and still reports success.
    if (memory) new (memory) MVAudioModule(agent);
    return kNoError;
}

int32_t MVAudioModuleEntry(SystemAgentInterface& agent, uint32_t moduleIndex, const ModuleSettings& settings,
                           void* context) {
    // Lives on this call's stack, so it can serve the framework only until the check-in returns.
    MVAudioModuleFactory factory(agent);
    return MVAudioModule_CheckIn(agent, factory, moduleIndex, settings, context);
}

}  // namespace intel_adsp::mvaudio
