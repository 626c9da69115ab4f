// Sends the DSP module any configuration in any fragments, and runs it on whatever that leaves in its image.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>

#include "module/engine.h"
#include "params/packed_record.h"
#include "support/host.h"

namespace qxdsp::test {
namespace {

constexpr int kMaxSteps = 200;

// Half of the words are arbitrary, the others come from a list of small counts and edges of the
// number ranges. Read as signed, the last three are the largest value, the smallest and -1.
uint32_t PickWord(FuzzedDataProvider& input) {
    if (input.ConsumeBool()) return input.ConsumeIntegral<uint32_t>();
    return input.PickValueInArray<uint32_t>(
        {1, 0, 4, 24, 48, 512, 560, 961, 0x200000, 0x7FFFFF, 0x7FFFFFFF, 0x80000000, ~0u});
}

// Valid ids are below kParamCount, so the top two values of this range are just past the end.
uint32_t PickId(FuzzedDataProvider& input) {
    return input.ConsumeIntegralInRange<uint32_t>(0, kParamCount + 1);
}

// The sanitizer cannot see a write that stays inside the image, so the address map stands guard for those.
void Send(DspModuleEngine& engine, uint32_t id, const Bytes& bytes, uint32_t size, bool newTransfer) {
    const auto addresses = engine.Memory().AddressLow;
    // The announced size and the length of this fragment are separate arguments, so a transfer can
    // claim more or less than arrives.
    engine.SetConfiguration(id, bytes.data(), size, static_cast<uint32_t>(bytes.size()), newTransfer);
    // No configuration, valid or not, may alter the address map or the signature.
    if (engine.Memory().AddressLow != addresses || engine.Memory().Signature != kModuleSignature)
        std::abort();
}

void SendParameter(DspModuleEngine& engine, FuzzedDataProvider& input) {
    const uint32_t id = PickId(input);
    std::vector<uint32_t> words(input.ConsumeIntegralInRange(1, 13));
    for (uint32_t& word : words) word = PickWord(input);
    const auto count = static_cast<uint32_t>(words.size());
    // A complete transfer in one fragment: 3 words give a size of 12 and 12 bytes.
    if (input.ConsumeBool()) return Send(engine, id, Pack(words), count * sizeof(uint32_t), true);
    // The last field holds the true number of words half of the time, and otherwise a picked word
    // that the data need not match.
    const PackedParamRecord header{static_cast<uint16_t>(id), input.ConsumeIntegral<uint8_t>(),
                                   input.ConsumeBool() ? count : PickWord(input)};
    Send(engine, ParamBufferIdBase, Pack(header, words), 0, true);
}

void SendAnything(DspModuleEngine& engine, FuzzedDataProvider& input) {
    const uint32_t id = input.ConsumeBool() ? PickId(input) : input.ConsumeIntegral<uint32_t>();
    const uint32_t size = PickWord(input);
    const bool newTransfer = input.ConsumeBool();
    // Up to 255 bytes, possibly none. With newTransfer false, a fragment can claim to continue a
    // transfer that was never begun.
    Send(engine, id, input.ConsumeBytes<uint8_t>(input.ConsumeIntegral<uint8_t>()), size, newTransfer);
}

void Receive(DspModuleEngine& engine, FuzzedDataProvider& input) {
    // The room is at most 8 bytes whatever size says, so an answer written by size alone would
    // overrun it and be seen by the sanitizer.
    Bytes room(input.ConsumeIntegralInRange(0, 8));
    const uint32_t id = PickId(input), size = PickWord(input);
    engine.GetConfiguration(id, room.data(), size, static_cast<uint32_t>(room.size()), input.ConsumeBool());
}

void Process(DspModuleEngine& engine, FuzzedDataProvider& input) {
    const int32_t frames =
        input.ConsumeIntegralInRange(0, input.ConsumeIntegral<uint8_t>() > 240 ? kMaxBlockFrames : 40);
    Stereo in = Both(Samples(frames, static_cast<int32_t>(PickWord(input)))), out = in;
    // The left channel stays constant while the right one alternates between a word and its
    // complement. Unlike a minus sign, this cannot overflow: 0x80000000 becomes 0x7FFFFFFF.
    for (int32_t i = 0; i < frames; i += 2) in[1][i] = ~in[1][i];
    engine.Process({{in[0].data(), in[1].data()}, kChannels, frames},
                   {{out[0].data(), out[1].data()}, kChannels, frames});
}

// With every switch on, a random word has a good chance of being computed with.
void SwitchEverythingOn(DspModuleEngine& engine) {
    for (ParamId id{}; id < kParamCount; id = id + 1) {
        // Switches are recognised by their names, so a parameter without "Enable" in its name
        // keeps the value it has after Init().
        if (std::string_view(NameOf(id)).find("Enable") == std::string_view::npos) continue;
        for (uint32_t i = 0; i < WordsOf(id); ++i) engine.WriteParamWord(id, i, 1);
    }
}

}  // namespace
}  // namespace qxdsp::test

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace qxdsp::test;
    FuzzedDataProvider input(data, size);
    qxdsp::DspModuleEngine engine;
    engine.Init();
    if (input.ConsumeBool()) SwitchEverythingOn(engine);
    for (int i = 0; i < kMaxSteps && input.remaining_bytes() > 0; ++i) {
        // Three of the six entries are SendParameter, so half of the steps send a parameter that
        // is at least nearly well formed.
        input.PickValueInArray({SendParameter, SendParameter, SendParameter, SendAnything, Receive, Process})(
            engine, input);
    }
    Process(engine, input);
    return 0;
}
