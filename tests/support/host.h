// A host for tests, benchmarks and fuzzers. It knows the library only through its exports.
#pragma once

#include <array>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "support/exports.h"
#include "support/signals.h"

namespace qxdsp::test {

using Bytes = std::vector<uint8_t>;

// Packs fields into a payload. A bool is one byte and a vector its elements.
template <class T>
void Append(Bytes& bytes, const T& field) {
    static_assert(!std::is_same_v<T, double>, "payloads hold floats");
    const auto* first = reinterpret_cast<const uint8_t*>(&field);
    for (size_t i = 0; i < sizeof field; ++i) bytes.push_back(first[i]);
}

template <class T>
void Append(Bytes& bytes, const std::vector<T>& fields) {
    for (const T& field : fields) Append(bytes, field);
}

template <class... Fields>
Bytes Pack(const Fields&... fields) {
    Bytes bytes;
    (Append(bytes, fields), ...);
    return {bytes.begin(), bytes.end()};  // without spare room, which would hide a read past the end
}

template <class T>
std::vector<T> Unpack(const Bytes& bytes) {
    std::vector<T> values(bytes.size() / sizeof(T));
    if (!values.empty()) std::memcpy(values.data(), bytes.data(), values.size() * sizeof(T));
    return values;
}

// The slot of the instance's own ids, which ignore it.
inline constexpr int32_t kApi = 0;

// By slot, in the order of the DSP.
inline constexpr std::array kEffectOfSlot{ComponentType_Voice, ComponentType_Surround,  ComponentType_Detail,
                                          ComponentType_Bass,  ComponentType_AutoLevel, ComponentType_SCal};

struct HostOptions {
    static HostOptions Simulation() {
        return {
            .Flags = InitFlag_Hardware | InitFlag_Simulate,
            .CommandLine = "presetver:1048584 oepid:{0.0.0.00000000}.{5D3C1A7E-2B64-4F08-9E11-7A0C54B2D9F3}"};
    }
    static HostOptions PresetManager() {
        return {.Flags = InitFlag_Hardware, .HostType = HostType_PresetManager};
    }

    uint32_t Flags = 0;
    std::string PlatformName = "iSST";
    std::string CommandLine = "presetver:1048584";
    uint32_t HostType = HostType_Default;
    uint32_t SampleRate = 48000;
};

class Host {
public:
    struct Error {
        bool operator==(const Error&) const = default;

        int32_t Code, Detail;
        std::string Message;  // empty for a null pointer
    };

    explicit Host(const HostOptions& options = {}, const Exports& exports = LinkedExports())
        : Api(exports), Format{2, 0x3, 0, options.SampleRate, {0, 1}, {1, 2}} {
        const auto onError = [](void* host, int32_t code, int32_t detail, const char* message) {
            static_cast<Host*>(host)->Errors.push_back({code, detail, message ? message : ""});
        };
        Instance = Api.QXDSPAPI_Initialize(options.Flags, options.PlatformName.c_str(),
                                           options.CommandLine.c_str(), onError, this, options.HostType);
        if (!Instance) throw std::bad_alloc();
        Api.QXDSPAPI_SetIOFormat(Instance, &Format, &Format);
    }

    ~Host() {
        for (int32_t slot = 0; slot <= ComponentId_Last; ++slot) {
            if (Filled[slot]) Dispose(slot);
        }
        Api.QXDSPAPI_Free(Instance);
    }

    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    void Create(int32_t type, int32_t slot) {
        Api.QXDSPAPI_CreateComponent(Instance, type, slot, Format.SampleRate, Format.SampleRate);
        Filled.at(slot) = true;
    }

    // In the slot that the DSP's order gives the effect.
    void Create(int32_t slot) { Create(kEffectOfSlot.at(slot), slot); }

    void CreateAll() {
        for (int32_t slot = 0; slot <= ComponentId_SCal; ++slot) Create(slot);
    }

    void Dispose(int32_t slot) {
        Api.QXDSPAPI_DisposeComponent(Instance, ComponentType_Bass, slot);
        Filled.at(slot) = false;
    }

    template <class... Fields>
    uint32_t Set(int32_t slot, int32_t id, const Fields&... fields) {
        const Bytes payload = Pack(fields...);
        return Api.QXDSPAPI_SetParameter(Instance, slot, id, 0, payload.data(),
                                         static_cast<int32_t>(payload.size()));
    }

    // The answer, as values of type T.
    template <class T = uint8_t, class... Fields>
    std::vector<T> Ask(int32_t slot, int32_t id, const Fields&... fields) {
        constexpr size_t kLongestAnswer = 16384;
        const Bytes request = Pack(fields...);
        Bytes answer(kLongestAnswer, 0xEE);
        answer.resize(Api.QXDSPAPI_ReadWriteData(Instance, slot, id, request.data(),
                                                 static_cast<uint32_t>(request.size()), answer.data()));
        return Unpack<T>(answer);
    }

    // In place, as one block.
    void Process(int32_t* left, int32_t* right, size_t frames) {
        std::array planes{left, right};
        IoFormat format = Format;
        format.FrameCount = static_cast<uint32_t>(frames);
        ChannelBuffers buffers{planes.data(), format.ChannelCount, format.FrameCount, 0, 0};
        Api.QXDSPAPI_Process(Instance, &buffers, &format, &format);
    }

    Stereo Process(Stereo signal, size_t blockFrames = 480) {
        for (size_t done = 0; done < signal[0].size(); done += blockFrames) {
            Process(&signal[0][done], &signal[1][done], std::min(blockFrames, signal[0].size() - done));
        }
        return signal;
    }

    // Waits until the DSP has every setting made so far. A mark travels in the first buffer of a batch, so
    // the arrival of a second one shows that the batch of the first is complete.
    void AwaitDsp() {
        constexpr uint32_t kMarkShift = 24;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        for (int i = 0; i < 2; ++i) {
            Ask(kApi, ApiDataId_SetParamBytesReceived, uint32_t{++Mark} << kMarkShift);
            while (Ask<uint32_t>(kApi, ApiDataId_ParamBytesReceived)[0] >> kMarkShift != Mark) {
                if (std::chrono::steady_clock::now() > deadline)
                    throw std::runtime_error("the DSP does not answer");
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
    }

    const Exports& Api;
    IoFormat Format;
    std::vector<Error> Errors;
    DspApiContext* Instance = nullptr;

private:
    std::array<bool, ComponentId_Last + 1> Filled{};
    uint8_t Mark = 0;
};

}  // namespace qxdsp::test
