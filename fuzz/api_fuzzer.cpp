// Drives an instance with any sequence of exported calls. Every buffer is exactly as long as the host says,
// so that the sanitizers see a single byte too many.
#include <fuzzer/FuzzedDataProvider.h>

#include <bit>
#include <cstdlib>

#include "support/tunings.h"

namespace qxdsp::test {
namespace {

constexpr int kMaxCalls = 48;

// Owns one instance and turns the input bytes first into its options and effects, then into calls.
// Once the input is used up, FuzzedDataProvider returns the lowest value of a range or the first
// of a list, so a call that is cut short still finishes.
class Caller {
public:
    Caller(const uint8_t* data, size_t size) : Input(data, size), Instance(PickOptions()) {}

    void Run() {
        // Effects are costly to create, so most runs work on one, tuned or fresh.
        const bool all = Rarely(), tuned = Input.ConsumeBool();
        for (int32_t slot = 0; slot <= ComponentId_SCal; ++slot) {
            // The other slots stay empty for now, though a later Create() may fill them.
            if (!all && slot != Focus) continue;
            Instance.Create(slot);
            if (tuned) kTuneEffect[slot](Instance);
        }
        EnableAtUnity(Instance);
        // Each call spends at least one byte on its choice, so a short input ends the loop by
        // itself, and kMaxCalls bounds the time of a long one.
        for (int i = 0; i < kMaxCalls && Input.remaining_bytes() > 0; ++i) Call();
        Process();
    }

private:
    // True for 16 of the 256 byte values, one in sixteen, and false once the input is used up.
    bool Rarely() { return Input.ConsumeIntegral<uint8_t>() >= 240; }

    // Mostly within the range, and now and then anything at all.
    int32_t Around(int32_t lowest, int32_t highest) {
        return Rarely() ? Input.ConsumeIntegral<int32_t>() : Input.ConsumeIntegralInRange(lowest, highest);
    }

    // About one time in 16 this leaves Focus, and one in 256 it takes a number that need not be a
    // slot at all.
    int32_t Slot() { return Rarely() ? Around(0, ComponentId_SCal) : Focus; }
    uint32_t Rate() {
        return Input.ConsumeBool() ? Around(0, 200000) : Input.PickValueInArray({48000, 44100, 8000, 0});
    }
    // Takes the bits as they are, so NaN, infinities and denormals occur too.
    float AnyFloat() { return std::bit_cast<float>(Input.ConsumeIntegral<uint32_t>()); }

    // Runs while Instance is being constructed, so it may use only members declared ahead of it.
    // Choices 0 to 3 keep the default options. MayWait is set for choice 7 alone, not for random
    // options that happen to ask for a simulation.
    HostOptions PickOptions() {
        HostOptions options;
        switch (Input.ConsumeIntegralInRange(0, 7)) {
        case 7:
            MayWait = true;
            options = HostOptions::Simulation();
            break;
        case 6: options = HostOptions::PresetManager(); break;
        case 5:
            options = {Input.ConsumeIntegral<uint8_t>(), Input.ConsumeRandomLengthString(5),
                       Input.ConsumeRandomLengthString(80), Input.ConsumeIntegralInRange(0u, 5u)};
            break;
        case 4: options.CommandLine.clear(); break;
        }
        // Has to follow the switch, because three of its cases replace the options as a whole.
        options.SampleRate = Rate();
        return options;
    }

    // Mostly in the range of levels or of frequencies.
    float Number() {
        if (Rarely()) return AnyFloat();
        return Input.ConsumeFloatingPointInRange(-1.0f, 1.0f) *
               Input.PickValueInArray({2.0f, 40.0f, 600.0f, 30000.0f});
    }

    std::vector<float> Numbers(size_t count) {
        std::vector<float> numbers(count);
        // Only the first 100 numbers cost input. Later ones repeat them, so number 250 equals
        // numbers 150 and 50, and a long curve leaves bytes for the calls after it.
        for (size_t i = 0; i < count; ++i) numbers[i] = i < 100 ? Number() : numbers[i - 100];
        return numbers;
    }

    Bytes Payload() {
        Bytes bytes;
        for (int fields = Input.ConsumeIntegralInRange(0, 10); fields > 0; --fields) {
            switch (Input.ConsumeIntegralInRange(0, 5)) {
            case 0: Append(bytes, static_cast<uint8_t>(Around(0, 2))); break;
            case 1: Append(bytes, static_cast<uint16_t>(Around(-1, 80))); break;
            case 2: Append(bytes, Around(-1, 600)); break;
            // A spectrum request needs a power of two as its FFT size, which a random word would
            // hardly ever be.
            case 3: Append(bytes, 1u << Input.ConsumeIntegralInRange(0, 31)); break;
            default: Append(bytes, Numbers(Input.ConsumeIntegralInRange(1, 7)));
            }
        }
        return bytes;
    }

    void Set(int32_t slot, int32_t id, const Bytes& payload) {
        // The result is the number of bytes taken, so a result above the payload's size is wrong
        // even if no sanitizer saw a bad read. The abort makes the fuzzer report it.
        if (Instance.Set(slot, id, payload) > payload.size()) std::abort();
    }

    void Set() {
        // -33 is the lowest ApiParamId. 147 is the last id of SCal, and 32, the last of Bass, is
        // the highest among the other effects.
        const int32_t slot = Slot(), id = Around(-33, slot == ComponentId_SCal ? 147 : 32);
        Set(slot, id, Payload());
    }

    // Chance alone does not make the counts of these payloads fit their lengths.
    void SetCurve() {
        const int32_t slot = Slot(), channel = Input.ConsumeBool();
        // Both bounds lie just past a limit: 26 exceeds the 20 bands of a curve record and the 24
        // bells of a curve fit, and 520 the 512 values of a base curve.
        const auto count = Input.ConsumeIntegralInRange<uint16_t>(0, Rarely() ? 520 : 26);
        switch (Input.ConsumeIntegralInRange(0, 2)) {
        case 0:
            return Set(slot, SCalParam_BaseCurveL + channel,
                       Pack(count, Numbers(count), static_cast<uint16_t>(Around(0, 520))));
        case 1:
            return Set(slot, SCalParam_CurveFitL + channel,
                       Pack(static_cast<uint16_t>(3 * count), Numbers(3 * count)));
        default:
            Set(slot, SCalParam_EnableCurveL, {1});
            // For n bands, 2n floats are frequencies and positions, 2(n + 1) the levels and
            // offsets of both channels, and 2 the range and the first phon value, which makes 4n +
            // 4. With n = 20 that is 84 floats, and 4 + 336 + 1 + 8 = 349 bytes in all.
            return Set(
                slot, SCalParam_Curve,
                Pack(count, count, Numbers(4 * count + 4), Input.ConsumeIntegral<uint8_t>(), Numbers(2)));
        }
    }

    void Ask() {
        const int32_t slot = Slot(), id = Around(-44, 21);
        const Bytes request = Payload();
        // Here the host itself says how long the answer is to be, and must have the room.
        const auto words = Unpack<int32_t>(request);
        // An answer takes 4 bytes per word, so this keeps it to 16 KiB. Zero, negative counts and
        // requests too short to hold a count still go through.
        if (id == ApiDataId_StoredValues && words.size() >= 2 && words[1] > 4096) return;
        // The wait for the worker uses this counter for its marks.
        if (id == ApiDataId_SetParamBytesReceived) MayWait = false;
        Instance.Ask(slot, id, request);
    }

    void Process() {
        // Waiting for the worker is slow, so it is done once.
        if (MayWait && Input.ConsumeBool()) {
            MayWait = false;
            Instance.AwaitDsp();
        }
        // -1 becomes the largest uint32_t in FrameCount while the planes are empty, so the library
        // must not touch a single sample then.
        const int32_t frames = Input.ConsumeIntegralInRange(-1, Rarely() ? 1100 : 70);
        Stereo signal = Both(Samples(std::max(frames, 0)));
        auto word = Input.ConsumeIntegral<uint32_t>();
        // Factor 1 holds one value, ~0u flips the sign at each sample (5 gives -5, 5, -5), and
        // 69069 makes noise. All wrap modulo 2^32, and the right plane goes on where the left one
        // ended.
        const auto factor = Input.PickValueInArray({1u, ~0u, 69069u});
        for (Samples& plane : signal) {
            for (int32_t& sample : plane) sample = static_cast<int32_t>(word *= factor);
        }

        std::array planes{signal[0].data(), signal[1].data()};
        ChannelBuffers buffers{planes.data(), 2, 0, 0, 0};
        IoFormat out = Instance.Format, in = Instance.Format;
        out.FrameCount = in.FrameCount = frames;
        // The planes keep the length of out.FrameCount and there are still just two, so a loop
        // that trusted in.FrameCount or a third channel would leave the buffers.
        if (Rarely()) {
            out.ChannelCount = Around(0, 3);
            in.ChannelCount = Around(0, 3);
            in.FrameCount = Around(0, 1100);
        }
        QXDSPAPI_Process(Instance.Instance, &buffers, &in, &out);
    }

    void Create() {
        const int32_t type = Around(0, 5), slot = Slot();
        Instance.Format.SampleRate = Rate();
        if (slot >= 0 && slot <= ComponentId_Last) return Instance.Create(type, slot);
        QXDSPAPI_CreateComponent(Instance.Instance, type, slot, Instance.Format.SampleRate, 0);
    }

    void Negotiate() {
        IoFormat format{
            static_cast<uint32_t>(Around(0, 8)), Input.ConsumeIntegral<uint32_t>(), 0, Rate(), {}, {}};
        // Any channel count but 2 is rewritten to stereo here, so the two calls below then get the
        // rewritten format. Instance.Format keeps its old values.
        QXDSPAPI_IsInputFormatSupported(Instance.Instance, &format);
        QXDSPAPI_IsOutputFormatSupported(Instance.Instance, &format);
        QXDSPAPI_SetIOFormat(Instance.Instance, &format, &format);
    }

    void Call() {
        switch (Input.ConsumeIntegralInRange(0, 31)) {
        case 0: return Create();
        case 1: return QXDSPAPI_DisposeComponent(Instance.Instance, Around(0, 5), Slot());
        case 2: return QXDSPAPI_Clear(Instance.Instance, Around(ComponentId_All, ComponentId_SCal));
        case 3: return Negotiate();
        case 4: return QXDSPAPI_SetInputGain(Instance.Instance, AnyFloat());
        case 5: return QXDSPAPI_OnIdle(Instance.Instance);
        case 6:
        case 7: return SetCurve();
        default:
            // Half of these picks are Set, a quarter each Ask and Process. Ask and Process fix the
            // pointer type, which selects the Set() without arguments.
            return (this->*Input.PickValueInArray(
                               {&Caller::Set, &Caller::Set, &Caller::Ask, &Caller::Process}))();
        }
    }

    // The order of these members matters: Focus draws from Input, and PickOptions(), which fills
    // Instance, draws from Input and writes MayWait. Were MayWait declared after Instance, its
    // initializer would undo that.
    FuzzedDataProvider Input;
    int32_t Focus = Input.ConsumeIntegralInRange<int32_t>(0, ComponentId_SCal);
    bool MayWait = false;
    Host Instance;
};

}  // namespace
}  // namespace qxdsp::test

// The Caller is a temporary, so its Host is destroyed before the return and the next input begins
// with a new one.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qxdsp::test::Caller(data, size).Run();
    return 0;
}
