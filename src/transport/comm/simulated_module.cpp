/*
 * Builds the module inside the object's own Memory and forwards configuration and audio calls to
 * it. The constructor runs the module's factory with a stub as the system agent, and the
 * destructor ends the module by hand. In between, the other methods reach it through Module().
 */
#include "transport/comm/simulated_module.h"

#include <memory>
#include <new>

namespace qxdsp {
namespace {

using namespace intel_adsp;
using mvaudio::MVAudioModule;

constexpr ModuleSettings kSettings{0, 2048, 2048, 0, 48000, MVAudioModule::kBitDepth, 0, 1, 0, 0x00022002};

void StubNoOp() {}

// Needed only while the module is built.
class iSSTAgentStub final : public SystemAgentInterface {
public:
    int32_t AcceptFactory(ProcessingModuleFactoryInterface&, void*, size_t, const ModuleSettings&,
                          void*) override {
        return 0;
    }
    void AcceptModule(ProcessingModuleInterface&, void*) override {}
    const void* GetHandleRecord() override { return kHandleRecord.data(); }
    const void* GetInnerObject() override { return &Inner; }

private:
    static constexpr std::array kHandleRecord{StubNoOp};
    uintptr_t Inner = 0;
};

}  // namespace

SimulatedModule::SimulatedModule() {
    iSSTAgentStub agent;
    mvaudio::MVAudioModuleFactory::Create(agent, &Memory, kSettings);
}

// The module lives in Memory and was not allocated by itself, so its destructor is called without
// freeing anything.
SimulatedModule::~SimulatedModule() { std::destroy_at(&Module()); }

MVAudioModule& SimulatedModule::Module() { return *std::launder(reinterpret_cast<MVAudioModule*>(&Memory)); }

uint32_t SimulatedModule::Send(uint32_t id, const void* data, uint32_t bytes) {
    // The size is given twice because the whole transfer is also its only fragment.
    return Module().SetConfiguration(id, kWholeTransfer, bytes, static_cast<const uint8_t*>(data), bytes,
                                     nullptr);
}

void SimulatedModule::Receive(uint32_t id, uint8_t* data, uint32_t bytes) {
    uint32_t fragmentSize = bytes;
    Module().GetConfiguration(id, kWholeTransfer, bytes, data, fragmentSize);
}

uint32_t SimulatedModule::Process(const int32_t* in, int32_t* out, uint32_t frames) {
    // Widened before the multiplication, so that a large frame count cannot overflow 32 bits.
    const uint64_t bytes = uint64_t{frames} * MVAudioModule::kFrameBytes;
    return Module().Process({in, bytes, 0}, {out, bytes});
}

}  // namespace qxdsp
