// The effects as a module of the DSP's framework: one stereo pin in, one out.
#pragma once

#include "module/adsp_interfaces.h"
#include "module/engine.h"

namespace intel_adsp::mvaudio {

// The framework never destroys a module. Whoever else owns one must, to free its image.
class MVAudioModule final : public ProcessingModule<1, 1> {
public:
    static constexpr uint32_t kBitDepth = 32;
    static constexpr uint32_t kFrameBytes = qxdsp::kChannels * sizeof(int32_t);

    // Throws std::bad_alloc.
    explicit MVAudioModule(SystemAgentInterface& agent);

    // Any number of frames. The input's size counts for both streams.
    uint32_t Process(const InputStreamBuffer& input, const OutputStreamBuffer& output) override;

    // Clears the effects' histories and keeps their settings. Must not overlap Process.
    void Reset() override;

    void SetProcessingMode(uint32_t mode) override;
    uint32_t GetProcessingMode() override { return ProcessingMode; }

    ErrorCode SetConfiguration(uint32_t configId, uint32_t position, uint32_t dataSize,
                               const uint8_t* fragment, uint32_t fragmentSize, uint8_t* response) override;

    // Always reports one word, and leaves `fragment` alone when the parameter has none.
    ErrorCode GetConfiguration(uint32_t configId, uint32_t position, uint32_t& dataSize, uint8_t* fragment,
                               uint32_t& fragmentSize) override;

private:
    qxdsp::Setting<uint32_t> ProcessingMode = kNormalMode;
    qxdsp::PerChannel<qxdsp::Plane> In{}, Out{};
    qxdsp::DspModuleEngine Engine;
};

// The room that the framework gives a module.
struct alignas(MVAudioModule) ModuleMemory {
    std::byte Bytes[9320];
};
static_assert(sizeof(MVAudioModule) <= sizeof(ModuleMemory));

class MVAudioModuleFactory final : public ProcessingModuleFactory<MVAudioModuleFactory, MVAudioModule> {
public:
    explicit MVAudioModuleFactory(SystemAgentInterface& agent) : ProcessingModuleFactory(agent) {}

    ErrorCode GetRequirements(const void* first, const void* second, uint8_t& requirement) override;

    // Checks the settings and, if there is memory, builds a module in it.
    static ErrorCode Create(SystemAgentInterface& agent, void* memory, const ModuleSettings& settings);
    using ProcessingModuleFactory::Create;
};

// What the framework's loader calls. There is room for module 0 only.
int32_t MVAudioModuleEntry(SystemAgentInterface& agent, uint32_t moduleIndex, const ModuleSettings& settings,
                           void* context);

}  // namespace intel_adsp::mvaudio
