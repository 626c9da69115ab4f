/*
 * Tests the signal engine directly, without the module around it: parameters go in and out by id
 * as words, and short blocks of stereo samples are processed. The fixture's engine carries its
 * parameters, counters and filter state from step to step, so the order of calls inside a test
 * matters, and tests that need a clean start for each case call Init again. Stored looks into the
 * engine's memory, while Read goes through GetConfiguration and moves its byte counter.
 */
#include "module/engine.h"

#include <gmock/gmock.h>

#include "module/dsp_places.h"
#include "support/host.h"

namespace qxdsp::test {
namespace {

using Words = std::vector<uint32_t>;

// Data sent under this id is a series of records, each a header, a count of words and then those
// words.
constexpr uint32_t kBufferId = 4096;
// Header(3, 444) is 0x000301BC: the number of records still to come, this one included, above the
// id.
constexpr uint32_t Header(uint32_t remaining, uint32_t id) { return remaining << 16 | id; }

class EngineTest : public testing::Test {
protected:
    EngineTest() { Engine.Init(); }

    void Send(uint32_t id, const Words& words) {
        const Bytes bytes = Pack(words);
        const auto size = static_cast<uint32_t>(bytes.size());
        Engine.SetConfiguration(id, bytes.data(), size, size, true);
    }

    uint32_t Read(uint32_t id) {
        // Shows through when the engine answers nothing, as for id 102 below.
        uint32_t word = 0xEEEEEEEE;
        Engine.GetConfiguration(id, reinterpret_cast<uint8_t*>(&word), 4, 4, true);
        return word;
    }

    Words Stored(uint32_t id, size_t count) const {
        return {Engine.GetParamAddress(id), Engine.GetParamAddress(id) + count};
    }

    Stereo Process(Stereo in) {
        Stereo out = in;
        const auto frames = static_cast<int32_t>(in[0].size());
        Engine.Process({{in[0].data(), in[1].data()}, kChannels, frames},
                       {{out[0].data(), out[1].data()}, kChannels, frames});
        return out;
    }

    DspModuleEngine Engine;
};

TEST_F(EngineTest, EveryParameterLiesWhereTheDspHasIt) {
    const auto image = reinterpret_cast<uintptr_t>(&Engine.Memory());
    EXPECT_EQ(image >> 32, (image + sizeof(DspModuleMemory)) >> 32);
    // kParamCount itself is tried too; an id missing from kDspPlaces must give null.
    for (uint32_t id = 0; id <= kParamCount; ++id) {
        const auto place = kDspPlaces.find(id);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(Engine.GetParamAddress(id)),
                  place == kDspPlaces.end() ? 0 : image + place->second)
            << id;
    }
}

TEST_F(EngineTest, StartsWithTheDspsWords) {
    const std::pair<uint32_t, uint32_t> words[] = {
        {197, 0x01160101}, {0, 0},   {1, 0x03FFFFF8},  {121, 0x1FFFC000}, {2, 0x1FFFFFC0},
        {438, 1},          {83, 1},  {84, 0x1FFFFFC0}, {200, 4194},       {474, 192},
        {21, 512},         {469, 1}, {102, 0xEEEEEEEE}};
    for (const auto& [id, word] : words) EXPECT_EQ(Read(id), word) << id;
    // 13 reads of 4 bytes make 52, with id 102 counted too; the read of the counter itself is not
    // yet in it.
    EXPECT_EQ(Read(ParamId_ParamBytesSent), 4 * std::size(words));
    EXPECT_EQ(Engine.Memory().Signature, kModuleSignature);
}

TEST_F(EngineTest, TakesARecordBufferCutAtAnyByte) {
    const Bytes buffer =
        Pack(Words{Header(3, 444), 2, 11, 12, Header(2, 102), 3, 7, 7, 7, Header(1, 16), 1, 13});
    const auto size = static_cast<uint32_t>(buffer.size());
    // From 0 to 48 bytes, so each fragment is empty once and cuts fall inside headers, counts and
    // data.
    for (uint32_t cut = 0; cut <= size; ++cut) {
        Engine.Init();
        const Bytes first(buffer.begin(), buffer.begin() + cut), second(buffer.begin() + cut, buffer.end());
        Engine.SetConfiguration(kBufferId, first.data(), size, cut, true);
        Engine.SetConfiguration(kBufferId, second.data(), size, size - cut, false);
        EXPECT_EQ(Stored(444, 2), (Words{11, 12})) << cut;
        EXPECT_EQ(Read(16), 13u) << cut;
        // Only the data counts, not the headers and word counts: 8 + 12 + 4 = 24 bytes.
        EXPECT_EQ(Read(ParamId_ParamBytesReceived), 24u) << cut;
    }
}

TEST_F(EngineTest, StopsAtAHeaderWithoutRecordsAndAfterTheLastRecord) {
    // Header(0, 16) ends the buffer, so the 6 after it is not stored.
    Send(kBufferId, {Header(2, 12), 1, 5, Header(0, 16), 1, 6});
    EXPECT_EQ(Read(12), 5u);
    EXPECT_EQ(Read(16), 0u);

    Send(kBufferId, {Header(1, 12), 1, 7});
    // Header(1, 12) was the last record, so a further fragment has nothing left to fill.
    const Bytes stray = Pack(Words{Header(1, 16), 1, 6});
    Engine.SetConfiguration(kBufferId, stray.data(), 12, 12, false);
    EXPECT_EQ(Read(16), 0u);
}

TEST_F(EngineTest, NeverWritesPastAParametersOwnWords) {
    const Words before = Stored(ParamId_IsEnabled, 2);
    Send(ParamId_IsEnabled, {1, 2, 3});
    // The record claims 0xFFFFFFFF words; the parameter takes the 4, and the word behind it stays
    // as it was.
    Send(kBufferId, {Header(1, ParamId_IsEnabled), 0xFFFFFFFF, 4, 5, 6});
    EXPECT_EQ(Stored(ParamId_IsEnabled, 2), (Words{4, before[1]}));

    Send(ParamId_SCalCurveFitFiltL, Words(240, 9));
    EXPECT_EQ(Stored(ParamId_SCalCurveFitFiltL, 9), (Words{9, 9, 9, 9, 9, 9, 9, 9, 0}));
}

TEST_F(EngineTest, StampsTheFirstAndTheLatestTransfer) {
    Send(ParamId_BassVBLPass0L, Words(8, 1));
    EXPECT_EQ(Read(ParamId_ParamBytesReceived), 32u);
    EXPECT_NE(Read(ParamId_ParamBytesReceivedClockStart), 0u);
    // One transfer sets the start alone; the end stays 0 until a second one arrives.
    EXPECT_EQ(Read(ParamId_ParamBytesReceivedClockEnd), 0u);
    Send(ParamId_BassLevel, {1});
    EXPECT_NE(Read(ParamId_ParamBytesReceivedClockEnd), 0u);
}

TEST_F(EngineTest, NoStoredWordLeadsItOutOfItsArrays) {
    // 513 and 4097 lie one past a power of two; the last three are, as signed words, the largest,
    // the smallest and -1.
    for (const uint32_t word : {1u, 513u, 4097u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu}) {
        for (const uint32_t curveFit : {0, 1}) {
            Engine.Init();
            for (uint32_t id = 0; id < kParamCount; ++id)
                Send(id, Words(WordsOf(static_cast<ParamId>(id)), word));
            Send(ParamId_BypassAll, {0});
            Send(ParamId_SCalEnableCurveFitL, {curveFit});
            Send(ParamId_EnableSurround2, {curveFit});
            const auto scratch = Engine.Memory().ScratchPlanes;
            Process(Programme(512));
            Process(Programme(512));
            // Changed scratch pointers or a Spare word other than 0 would show a write outside an
            // array.
            EXPECT_EQ(Engine.Memory().ScratchPlanes, scratch);
            EXPECT_THAT(Engine.Memory().Spare[0], testing::Each(0));
        }
    }
}

TEST_F(EngineTest, MetersThePeaksOfTheInputInUnsignedWords) {
    Send(ParamId_CaptureLevelMeters, {1});
    Process({Samples{INT32_MIN}, Samples{0x10000000}});
    EXPECT_EQ(Read(ParamId_InputLevelMeterL), 0x80000000u);
    EXPECT_EQ(Read(ParamId_InputLevelMeterR), 0x10000000u);
    Process(Both(Samples(3, 0)));
    // Over 3 silent frames the peak falls by 83 a frame, counted without the low 8 bits: 0x800000
    // - 249 = 0x7FFF07, read as 0x7FFF0700.
    EXPECT_EQ(Read(ParamId_InputLevelMeterL), (0x800000u - 3 * 83) << 8);
    EXPECT_EQ(Read(ParamId_InputLevelMeterR), (0x100000u - 3 * 83) << 8);
}

TEST_F(EngineTest, ChoosesBetweenBypassBulkCutAndTheLockedEffects) {
    const auto gain = [&] { return Process(Both({0x10000000}))[1][0] / double{0x10000000}; };
    Send(ParamId_BulkCut, {0x10000000});
    Send(ParamId_AutoLevelEnable, {1});
    Send(ParamId_AutoLevelLevel, {0x08000000});
    Send(ParamId_DetailEnable, {1});
    Send(ParamId_DetailLevel, {0x20000000});
    EXPECT_NEAR(gain(), 1, 1e-4);
    // 0 lets the bulk cut act: 0x20000000 is a gain of 1, so 0x10000000 halves.
    Send(ParamId_NoBulkCut, {0});
    EXPECT_NEAR(gain(), 0.5, 1e-4);
    // The locked effect takes the place of the cut: 0x08000000 / 0x20000000 = 0.25, where both
    // together would give 0.125.
    Send(ParamId_LockAutoLevel, {1});
    EXPECT_NEAR(gain(), 0.25, 1e-4);
    Engine.SetProcessingMode(0);
    EXPECT_NEAR(gain(), 0.5, 1e-4);
    Send(ParamId_InputGain, {0});
    EXPECT_EQ(gain(), 0);
    Send(ParamId_DisableInputGain, {1});
    EXPECT_NEAR(gain(), 0.5, 1e-4);
    Send(ParamId_BypassAll, {1});
    EXPECT_EQ(gain(), 1);
}

TEST_F(EngineTest, ResetsTheEffectsThatAreAskedFor) {
    Send(ParamId_IsEnabled, {1});
    Send(ParamId_SCalEnable, {1});
    // Feeds one impulse, resets, then processes a zero: an output other than 0 means that filter
    // state outlived the reset.
    const auto ringsAfter = [&](auto reset) {
        Process(Both({0x10000000}));
        reset();
        return Process(Both({0}))[0][0] != 0;
    };
    // 31 sets the five lowest bits and leaves this effect ringing; 32, the next bit, silences it.
    EXPECT_TRUE(ringsAfter([&] { Engine.ResetEffects(31); }));
    EXPECT_FALSE(ringsAfter([&] { Engine.ResetEffects(32); }));
    EXPECT_FALSE(ringsAfter([&] { Send(ParamId_CleanBuffers, {1}); }));
    // The request clears itself, so one write cleans once.
    EXPECT_EQ(Read(ParamId_CleanBuffers), 0u);
}

}  // namespace
}  // namespace qxdsp::test
