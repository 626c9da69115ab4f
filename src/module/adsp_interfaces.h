// The interfaces between a processing module and the DSP's framework, as far as this module uses them.
// The order of the operations is part of them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace intel_adsp {

// The numbers cross the interface to the framework, so they must keep their values.
enum ErrorCode : uint32_t { kNoError = 0, kInvalidSettings = 10 };

// Where a fragment lies in its transfer.
enum FragmentPosition : uint32_t {
    // The values work as bits: 1 marks the first fragment and 2 the last, so a transfer sent in
    // one piece is both, 1 + 2 = 3.
    kMiddleFragment = 0,
    kFirstFragment = 1,
    kLastFragment = 2,
    kWholeTransfer = 3
};

enum ProcessingModeValue : uint32_t { kNormalMode = 0, kBypassMode = 1 };

// Interleaved frames. Sizes are in bytes.
struct InputStreamBuffer {
    const int32_t* Data;
    // With two channels of 32-bit samples a frame takes 8 bytes, so a Size of 512 means 64 frames.
    uint64_t Size;
    uint8_t Flags;
};

struct OutputStreamBuffer {
    int32_t* Data;
    uint64_t Size;
};

struct ModuleSettings {
    uint32_t Word0;
    uint32_t InputBufferSize;  // bytes
    uint32_t OutputBufferSize;
    uint32_t Word3;
    uint32_t SampleRate;
    uint32_t BitDepth;
    uint32_t Word6, Word7, Word8;
    // The low byte has to be masked out: 0x1202 means 2 channels.
    uint32_t StreamFormat;  // the channel count is its low byte
};

// Points at the module's own arrays of stream pointers, so it is valid only as long as the module
// exists.
struct ModulePins {
    void** Inputs;
    void** Outputs;
    uint32_t InputCount;
    uint32_t OutputCount;
};

class ProcessingModuleInterface {
public:
    virtual uint32_t Process(const InputStreamBuffer& input, const OutputStreamBuffer& output) = 0;
    virtual void Reset() = 0;
    virtual void SetProcessingMode(uint32_t mode) = 0;
    virtual uint32_t GetProcessingMode() = 0;
    virtual ErrorCode SetConfiguration(uint32_t configId, uint32_t position, uint32_t dataSize,
                                       const uint8_t* fragment, uint32_t fragmentSize, uint8_t* response) = 0;
    // Both sizes are references, so the module can report how much it has to give.
    virtual ErrorCode GetConfiguration(uint32_t configId, uint32_t position, uint32_t& dataSize,
                                       uint8_t* fragment, uint32_t& fragmentSize) = 0;

protected:
    // Protected and not virtual: the object cannot be deleted through this interface, and no
    // destructor entry joins the virtual operations, whose order is fixed.
    ~ProcessingModuleInterface() = default;
};

class ProcessingModuleFactoryInterface;

// The framework, as a module sees it.
class SystemAgentInterface {
public:
    virtual int32_t AcceptFactory(ProcessingModuleFactoryInterface& factory, void* placement, size_t size,
                                  const ModuleSettings& settings, void* context) = 0;
    virtual void AcceptModule(ProcessingModuleInterface& module, void* frameworkArea) = 0;
    virtual const void* GetHandleRecord() = 0;
    virtual const void* GetInnerObject() = 0;

protected:
    ~SystemAgentInterface() = default;
};

template <uint32_t InputPins, uint32_t OutputPins>
class ProcessingModule : public ProcessingModuleInterface {
public:
    // Without a module the pin counts are still given, with null in place of the arrays.
    static ModulePins PinsOf(ProcessingModule* module) {
        if (!module) return {nullptr, nullptr, InputPins, OutputPins};
        return {module->InputStream.data(), module->OutputStream.data(), InputPins, OutputPins};
    }

protected:
    explicit ProcessingModule(SystemAgentInterface& agent) : Handle(agent.GetHandleRecord()) {
        // The derived class is not constructed yet, so the framework can note the reference here
        // but must not call the operations. The call stands in the body because the members below
        // are zeroed before it; a later zeroing would wipe what the framework wrote to its area.
        agent.AcceptModule(*this, FrameworkArea.data());
    }
    ~ProcessingModule() = default;

    const void* Handle;

private:
    std::array<void*, InputPins> InputStream{};
    std::array<void*, OutputPins> OutputStream{};
    std::array<std::byte, 1024> FrameworkArea{};
};

class ProcessingModuleFactoryInterface {
public:
    virtual ErrorCode GetRequirements(const void* first, const void* second, uint8_t& requirement) = 0;
    virtual ErrorCode Create(SystemAgentInterface& agent, void* memory, const ModuleSettings& settings,
                             ModulePins& pins) = 0;

protected:
    ~ProcessingModuleFactoryInterface() = default;
};

// `Factory` has a Create without the pins, which builds a `Module` in the memory that it is given.
template <class Factory, class Module>
class ProcessingModuleFactory : public ProcessingModuleFactoryInterface {
public:
    ErrorCode Create(SystemAgentInterface& agent, void* memory, const ModuleSettings& settings,
                     ModulePins& pins) override {
        // Named through the class and not through an object, so the factory's own Create has to be
        // static.
        const ErrorCode result = Factory::Create(agent, memory, settings);
        // A failed Create, or one that was given no memory, yields the pin counts alone.
        pins = Module::PinsOf(result == kNoError ? static_cast<Module*>(memory) : nullptr);
        return result;
    }

protected:
    explicit ProcessingModuleFactory(SystemAgentInterface& agent)
        : HandleRecord(agent.GetHandleRecord()), InnerObject(agent.GetInnerObject()) {}
    ~ProcessingModuleFactory() = default;

    const void* HandleRecord;
    const void* InnerObject;
};

}  // namespace intel_adsp
