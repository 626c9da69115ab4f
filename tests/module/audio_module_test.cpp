/*
 * Loads the audio module through its entry function and drives it through the module interface,
 * with the fixture in the framework's place. Load leads to AcceptFactory, which lets the factory
 * build a module in the memory offered, and AcceptModule keeps the pointer that Process and Read
 * then use. A test therefore has to load before it calls either. The last test reads a parameter
 * through a transport instead.
 */
#include "module/audio_module.h"

#include <gtest/gtest.h>

#include "support/host.h"
#include "transport/comm/isst_transport.h"

namespace intel_adsp::mvaudio {
namespace {

using namespace qxdsp::test;

constexpr ModuleSettings kSettings{0, 2048, 2048, 0, 48000, 32, 0, 1, 0, 0x22002};

// Creates the module of each factory that checks in, as the framework does.
class Framework : public SystemAgentInterface, public testing::Test {
protected:
    ~Framework() override {
        // The module was built in memory that the fixture did not allocate, so it is destroyed in
        // place and not deleted.
        if (Module) std::destroy_at(static_cast<MVAudioModule*>(Module));
    }

    int32_t AcceptFactory(ProcessingModuleFactoryInterface& factory, void* placement, size_t size,
                          const ModuleSettings& settings, void*) override {
        uint8_t requirement = 0;
        factory.GetRequirements(nullptr, nullptr, requirement);
        EXPECT_EQ(requirement, 4);
        EXPECT_EQ(size, 9320u);
        return static_cast<int32_t>(factory.Create(*this, placement, settings, Pins));
    }
    void AcceptModule(ProcessingModuleInterface& module, void*) override { Module = &module; }
    const void* GetHandleRecord() override { return this; }
    const void* GetInnerObject() override { return this; }

    int32_t Load(const ModuleSettings& settings = kSettings) {
        return MVAudioModuleEntry(*this, 0, settings, nullptr);
    }

    Samples Process(const Samples& in) const {
        Samples out(in.size());
        Module->Process({in.data(), 4 * in.size(), 0}, {out.data(), 4 * out.size()});
        return out;
    }

    uint32_t Read(uint32_t id) const {
        // Both sizes start at 100 so that one left unset shows: a word of 4 bytes in a fragment of
        // 4 gives 8.
        uint32_t word = 0, dataSize = 100, fragmentSize = 100;
        Module->GetConfiguration(id, kWholeTransfer, dataSize, reinterpret_cast<uint8_t*>(&word),
                                 fragmentSize);
        EXPECT_EQ(dataSize + fragmentSize, 8u);
        return word;
    }

    ProcessingModuleInterface* Module = nullptr;
    ModulePins Pins{};
};

TEST_F(Framework, GetsAModuleOnlyForWholeFramesOf32BitStereo) {
    // Each copy breaks one condition, so a refusal has one cause. 2047 bytes is not a whole number
    // of frames of 2 * 4 bytes.
    ModuleSettings mono = kSettings, narrow = kSettings, odd = kSettings;
    mono.StreamFormat = 0x22001;
    narrow.BitDepth = 16;
    odd.OutputBufferSize = 2047;
    for (const ModuleSettings& settings : {mono, narrow, odd}) EXPECT_EQ(Load(settings), 10);
    EXPECT_EQ(MVAudioModuleFactory::Create(*this, nullptr, kSettings), kNoError);
    EXPECT_EQ(Module, nullptr);

    ASSERT_EQ(Load(), 0);
    EXPECT_TRUE(Pins.Inputs && Pins.Outputs && Pins.InputCount == 1 && Pins.OutputCount == 1);
    EXPECT_EQ(Read(qxdsp::ParamId_ModuleVersion), 0x01160101u);
}

TEST_F(Framework, ProcessesLongBlocksInPiecesOrCopiesThem) {
    Load();
    const Bytes half = Pack(0x10000000);
    // One word in two fragments, 1 byte and then 3, so the level is right only if they are joined.
    Module->SetConfiguration(qxdsp::ParamId_OutputLevel, kFirstFragment, 4, half.data(), 1, nullptr);
    Module->SetConfiguration(qxdsp::ParamId_OutputLevel, kLastFragment, 4, half.data() + 1, 3, nullptr);

    const Samples in = Noise(0.5, size_t{2} * 1300), out = Process(in);
    for (size_t i = 0; i < in.size(); ++i) ASSERT_NEAR(out[i], in[i] / 2.0, 2048) << i;
    // The counter holds the last piece alone: 1300 frames go through as 1024 and then 276.
    EXPECT_EQ(Read(qxdsp::ParamId_DSPFrameCount), 1300u - 1024);

    Module->SetProcessingMode(kBypassMode);
    EXPECT_EQ(Process(in), in);
    Module->Reset();
    EXPECT_EQ(Module->GetProcessingMode(), kNormalMode);
    // The same output as before shows that Reset keeps the level but clears what earlier audio
    // left behind.
    EXPECT_EQ(Process(in), out);
}

TEST(SimulatedTransport, ReadsOneWordAndZerosAfterIt) {
    using namespace qxdsp;
    AudioDspCommEx_iSST transport({}, true, {}, {}, 0,
                                  std::make_unique<AudioDspCommLogger>(TraceTargetPtr(), HostType_TraceLog));
    Bytes answer(7, 0xEE);
    EXPECT_EQ(transport.GetParameters(ParamId_ModuleVersion, answer.data(), 7), 0u);
    // 0x01160101 with its lowest byte first is 1, 1, 22, 1; the three bytes after it lose their
    // 0xEE and become 0.
    EXPECT_EQ(answer, (Bytes{1, 1, 22, 1, 0, 0, 0}));
}

}  // namespace
}  // namespace intel_adsp::mvaudio
