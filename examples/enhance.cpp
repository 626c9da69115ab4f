// A small host: runs raw audio through all six effects, tuned for a pair of small speakers.
//
//     enhance [--simulate] IN OUT
//
// Both files are interleaved stereo, signed 32-bit little-endian, at 48000 Hz.
#include <qxdsp/qxdsp.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

constexpr uint32_t kSampleRate = 48000;
constexpr uint32_t kBlockFrames = 480;
constexpr IoFormat kStereo{2, 0x3, kBlockFrames, kSampleRate, {0, 1}, {1, 2}};

constexpr int32_t kInstance = 0;  // the instance's own ids ignore the slot
constexpr std::array kEffectOfSlot{ComponentType_Voice, ComponentType_Surround,  ComponentType_Detail,
                                   ComponentType_Bass,  ComponentType_AutoLevel, ComponentType_SCal};

// One frame of the files.
struct Frame {
    int32_t Left, Right;
};

class Effects {
public:
    explicit Effects(bool simulate) {
        // A DSP is found by its endpoint. For the simulated one, any GUID will do.
        const char* options = "presetver:1048584 oepid:{00000000-0000-0000-0000-000000000001}";
        const uint32_t flags = simulate ? InitFlag_Hardware | InitFlag_Simulate : 0;
        Dsp = QXDSPAPI_Initialize(flags, "iSST", options, nullptr, nullptr, HostType_Default);
        if (!Dsp) throw std::bad_alloc();

        QXDSPAPI_SetIOFormat(Dsp, &kStereo, &kStereo);
        for (int32_t slot = 0; slot <= ComponentId_SCal; ++slot) {
            QXDSPAPI_CreateComponent(Dsp, kEffectOfSlot[slot], slot, kSampleRate, kSampleRate);
        }
    }

    ~Effects() {
        for (int32_t slot = 0; slot <= ComponentId_SCal; ++slot)
            QXDSPAPI_DisposeComponent(Dsp, kEffectOfSlot[slot], slot);
        QXDSPAPI_Free(Dsp);
    }

    Effects(const Effects&) = delete;
    Effects& operator=(const Effects&) = delete;

    // A payload is its fields, one after the other. A bool is the header's "on".
    template <class... Fields>
    void Set(int32_t slot, int32_t id, const Fields&... fields) {
        std::array<uint8_t, (sizeof fields + ...)> payload;
        uint8_t* end = payload.data();
        ((std::memcpy(end, &fields, sizeof fields), end += sizeof fields), ...);
        if (QXDSPAPI_SetParameter(Dsp, slot, id, 0, payload.data(), payload.size()) != payload.size()) {
            throw std::runtime_error("setting " + std::to_string(id) + " was refused");
        }
    }

    // Settings reach a DSP a moment after they are made. A live host does not care, but a file is over by
    // then. The DSP's byte count serves as a mark. It is sent first in its batch, so the arrival of a second
    // mark shows that all before the first one is there.
    void AwaitDsp() {
        for (const uint32_t mark : {1u << 24, 2u << 24}) {
            QXDSPAPI_ReadWriteData(Dsp, kInstance, ApiDataId_SetParamBytesReceived,
                                   reinterpret_cast<const uint8_t*>(&mark), sizeof mark, nullptr);
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            for (std::array<uint32_t, 3> received{}; received[0] < mark;) {
                if (std::chrono::steady_clock::now() > deadline)
                    throw std::runtime_error("the DSP does not answer");
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                QXDSPAPI_ReadWriteData(Dsp, kInstance, ApiDataId_ParamBytesReceived, nullptr, 0,
                                       reinterpret_cast<uint8_t*>(received.data()));
            }
        }
    }

    void Process(int32_t* left, int32_t* right, uint32_t frames) {
        std::array planes{left, right};
        IoFormat format = kStereo;
        format.FrameCount = frames;
        ChannelBuffers buffers{planes.data(), format.ChannelCount, frames, 0, 0};
        QXDSPAPI_Process(Dsp, &buffers, &format, &format);
    }

private:
    DspApiContext* Dsp;
};

// Each of the first four effects adds a little of something to the dry signal.
void TuneAddOns(Effects& fx) {
    // Presence for speech.
    fx.Set(ComponentId_Voice, VoiceParam_HPass, 900.0f, 0.7f, true);
    fx.Set(ComponentId_Voice, VoiceParam_LPass, 4000.0f, 0.7f, true);
    fx.Set(ComponentId_Voice, EffectParam_Level, 0.15f);

    // Width: what the channels do not have in common.
    fx.Set(ComponentId_Surround, SurroundParam_Width, 0.0f);
    fx.Set(ComponentId_Surround, EffectParam_Level, 0.3f);

    // Air: what is left above a deep shelf.
    fx.Set(ComponentId_Detail, DetailParam_LShelf, 2500.0f, 0.7f, -24.0f, true);
    fx.Set(ComponentId_Detail, EffectParam_Level, 0.2f);

    // Harmonics of the notes that are too low for the speakers.
    fx.Set(ComponentId_Bass, BassParam_VBLPass, 110.0f, 0.5f);
    fx.Set(ComponentId_Bass, BassParam_VBBPass, 110.0f, 220.0f, 0.5f);
    fx.Set(ComponentId_Bass, BassParam_VBGain, -6.0f);
    fx.Set(ComponentId_Bass, BassParam_EnableVB, true);
    fx.Set(ComponentId_Bass, EffectParam_Level, 0.4f);
}

// Up to 3 dB more for quiet passages, band by band.
void TuneAutoLevel(Effects& fx) {
    fx.Set(ComponentId_AutoLevel, AutoLevelParam_Split0, 150.0f);
    fx.Set(ComponentId_AutoLevel, AutoLevelParam_Split1, 150.0f, 600.0f);
    fx.Set(ComponentId_AutoLevel, AutoLevelParam_Split2, 600.0f, 2400.0f);
    fx.Set(ComponentId_AutoLevel, AutoLevelParam_Split3, 2400.0f, 8000.0f);
    for (int32_t band = AutoLevelParam_Band0; band <= AutoLevelParam_Band4; ++band) {
        const float targetDb = -9, decayMs = 300, attackMs = 30, releaseMs = 600, minGainDb = -4,
                    maxGainDb = 3;
        fx.Set(ComponentId_AutoLevel, band, true, false, targetDb, decayMs, attackMs, releaseMs, minGainDb,
               maxGainDb);
    }
    fx.Set(ComponentId_AutoLevel, AutoLevelParam_EnableMBC, true);
}

// No rumble, a little less boom, and peaks held near -1 dB. The limiter's gain moves by a step of the excess
// rather than capping it, so the loudest peaks of music come out between -1 and -0.9 dB.
void TuneSCal(Effects& fx) {
    for (const int32_t channel : {0, 1}) {
        fx.Set(ComponentId_SCal, SCalParam_HPassL + channel, true, 40.0f);
        fx.Set(ComponentId_SCal, SCalParam_LowCutL + channel, true, 300.0f, 1.0f, -1.5f);
    }
    fx.Set(ComponentId_SCal, SCalParam_LimiterInputGain, 0.0f);
    fx.Set(ComponentId_SCal, SCalParam_LimiterDelay, 1.5f);
    fx.Set(ComponentId_SCal, SCalParam_LimiterTarget, -1.0f);
    fx.Set(ComponentId_SCal, SCalParam_LimiterEnvDecay, 400.0f);
    fx.Set(ComponentId_SCal, SCalParam_LimiterAttack, 0.1f);
    fx.Set(ComponentId_SCal, SCalParam_LimiterRelease, 20.0f);
    fx.Set(ComponentId_SCal, SCalParam_LimiterMinGain, -24.0f);
    fx.Set(ComponentId_SCal, SCalParam_EnableLimiter, true);
    fx.Set(ComponentId_SCal, SCalParam_EnableLimiters, true);
}

void Tune(Effects& fx) {
    TuneAddOns(fx);
    TuneAutoLevel(fx);
    TuneSCal(fx);
    for (int32_t slot = 0; slot <= ComponentId_SCal; ++slot) fx.Set(slot, EffectParam_Enable, true);
    for (const int32_t gain : {ApiParamId_InputGain, ApiParamId_OutputGain, ApiParamId_OutputLevel})
        fx.Set(kInstance, gain, 1.0f);
    fx.Set(kInstance, ApiParamId_IsEnabled, true);
}

std::runtime_error PartFrame(const std::string& path) {
    return std::runtime_error(path + " does not hold whole frames: a frame is " +
                              std::to_string(sizeof(Frame)) + " bytes, left then right");
}

void Run(const std::string& inPath, const std::string& outPath, bool simulate) {
    std::ifstream in(inPath, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + inPath);
    std::error_code noSuchFile;
    if (std::filesystem::equivalent(inPath, outPath, noSuchFile))
        throw std::runtime_error("the output is the input");
    // A file that ends inside a frame is not what it is taken for, and is refused before there is an output.
    // A pipe is refused only where it ends, after its whole frames.
    std::error_code notAFile;
    const uintmax_t bytes = std::filesystem::file_size(inPath, notAFile);
    if (!notAFile && bytes % sizeof(Frame) != 0) throw PartFrame(inPath);
    std::ofstream out(outPath, std::ios::binary);

    Effects fx(simulate);
    Tune(fx);
    if (simulate) fx.AwaitDsp();

    std::array<Frame, kBlockFrames> frames;
    std::array<int32_t, kBlockFrames> left, right;
    while (in && out) {
        in.read(reinterpret_cast<char*>(frames.data()), sizeof frames);
        const auto count = static_cast<uint32_t>(in.gcount() / sizeof(Frame));
        if (count * sizeof(Frame) != static_cast<size_t>(in.gcount())) throw PartFrame(inPath);
        for (uint32_t i = 0; i < count; ++i) left[i] = frames[i].Left, right[i] = frames[i].Right;
        fx.Process(left.data(), right.data(), count);
        for (uint32_t i = 0; i < count; ++i) frames[i] = {left[i], right[i]};
        out.write(reinterpret_cast<const char*>(frames.data()),
                  static_cast<std::streamsize>(count * sizeof(Frame)));
    }
    if (in.bad()) throw std::runtime_error("cannot read " + inPath);
    if (!out.flush()) throw std::runtime_error("cannot write " + outPath);
}

}  // namespace

int main(int argc, char** argv) try {
    const bool simulate = argc > 1 && std::strcmp(argv[1], "--simulate") == 0;
    if (argc != (simulate ? 4 : 3)) throw std::runtime_error("usage: enhance [--simulate] IN OUT");
    Run(argv[argc - 2], argv[argc - 1], simulate);
    return 0;
} catch (const std::exception& error) {
    std::fprintf(stderr, "enhance: %s\n", error.what());
    return 1;
}
