// The instance's own parameter and data ids.
#include <gmock/gmock.h>

#include "api/instance.h"
#include "support/tunings.h"

namespace qxdsp::test {
namespace {

using testing::Each;
using testing::ElementsAre;
using testing::IsEmpty;

std::vector<uint32_t> Stored(Host& host, uint32_t id, int32_t count = 1) {
    return host.Ask<uint32_t>(kApi, ApiDataId_StoredValues, id, count);
}

// Each payload is first sent one byte short, which must return 0 and leave the stored word at 0;
// the full one must then store its word. The order matters, since a word already stored would hide
// a short payload that got through.
TEST(ApiIds, SettingsAreQueuedUnlessTheirPayloadIsShort) {
    const struct {
        int32_t Id;
        Bytes Payload;
        // The word is the fixed-point or normalised form of the payload. The switches store 1 for
        // 5 or 255 alike. The soft mute gains have 22 fractional bits: 0.5 becomes 0x200000, while
        // 1.0 would be 0x400000 and is held at 0x3FFFFF.
        uint32_t Param, Word;
    } cases[] = {
        {ApiParamId_IsEnabled, {5}, 0, 1},
        {ApiParamId_BypassAll, {1}, 191, 1},
        {ApiParamId_NoBulkCut, {255}, 83, 1},
        {ApiParamId_DisableInputGain, {1}, 192, 1},
        {ApiParamId_OutputGain, Pack(0.5f), 2, 0x10000000},
        {ApiParamId_InputGain, Pack(4.0f), 1, 0x10000000},
        {ApiParamId_CleanBuffers, Pack(0), 439, 1},
        {ApiParamId_SoftMuteType, Pack(7), 436, 7},
        {ApiParamId_SoftMuteMinGain, Pack(0.5f), 200, 0x200000},
        {ApiParamId_SoftMuteMaxGain, Pack(1.0f), 437, 0x3FFFFF},
    };
    Host host(HostOptions::PresetManager());
    for (const auto& c : cases) {
        EXPECT_EQ(host.Set(77, c.Id, Bytes(c.Payload.begin(), c.Payload.end() - 1)), 0u) << c.Id;
        EXPECT_THAT(Stored(host, c.Param), ElementsAre(0)) << c.Id;
        // The result must be the size of the payload itself, whatever is passed after it.
        EXPECT_EQ(host.Set(77, c.Id, c.Payload, Bytes(9)), c.Payload.size()) << c.Id;
        EXPECT_THAT(Stored(host, c.Param), ElementsAre(c.Word)) << c.Id;
    }
    for (const int32_t slot : {-1, 0, 100}) EXPECT_EQ(host.Set(slot, EffectParam_Enable, true), 0u);
}

// Word 201 carries the ramp down and word 481 the ramp up; the one not in use is held at 0x3FFFFF.
// With 22 fractional bits 4209421 is about 1.003604, which multiplied by itself 1920 times, 40 ms
// at 48 kHz, gives about 1000, the way from 0.001 to 1. The downward word lies as far below 1.0 as
// this one lies above it.
TEST(ApiIds, AMuteSetsBothRampWords) {
    Host host(HostOptions::PresetManager());
    Tune(host, kApi, ApiParamId_SoftMuteTimeMs, 40.0f);
    Tune(host, kApi, ApiParamId_SoftMuteMinGain, 0.001f);
    EXPECT_THAT(Stored(host, 201), ElementsAre(0)) << "the settings alone start nothing";
    host.Ask(kApi, ApiDataId_Mute, true);
    EXPECT_NEAR(Stored(host, 201)[0], 4179186, 1);
    EXPECT_THAT(Stored(host, 481), ElementsAre(0x3FFFFF));
    host.Ask(kApi, ApiDataId_Mute, false);
    EXPECT_THAT(Stored(host, 201), ElementsAre(0x3FFFFF));
    EXPECT_NEAR(Stored(host, 481)[0], 4209421, 1);
}

// Unlike every other test of the version, this one takes an unknown module for an old one.
TEST(ApiIds, WithoutAModuleAMuteRampsTheHostsState) {
    Host host;
    // The call returns no data, so the test looks at the ramp factor itself: below 1 the gain
    // falls with each step, above 1 it rises.
    const SoftMuteState& state = host.Instance->SoftMute;
    EXPECT_THAT(host.Ask(kApi, ApiDataId_Mute, true), IsEmpty());
    EXPECT_EQ(state.SoftMuteRamp, state.MuteStep);
    EXPECT_LT(state.SoftMuteRamp, 1.0f);
    host.Ask(kApi, ApiDataId_Mute, false);
    EXPECT_EQ(state.SoftMuteRamp, state.UnmuteStep);
    EXPECT_GT(state.SoftMuteRamp, 1.0f);
}

// Up to module 1.1.20.0 one ramp word serves both ways.
TEST(ApiIds, OnAnOldModuleTheLaterOfUnmuteAndMuteWins) {
    for (const DspModuleVersion version :
         {DspModuleVersion::Of(1, 1, 19, 5), DspModuleVersion::Of(1, 1, 20, 0)}) {
        Host host;
        // Sets the board up by hand for the version under test. No module takes the words, so they
        // can be inspected in `Pending`.
        HiFi2BoardData& board = host.Instance->Board;
        board.Context = std::make_unique<HiFi2BoardContext>();
        board.AddressTable->Init(version);
        board.AddressTable->GenerateAddresses(nullptr, L"");
        board.Initialized = true;
        for (const bool mute : {true, false, true}) {
            host.Ask(kApi, ApiDataId_Mute, mute);
            // The last pending entry must belong to the latest call. Its key ends in 1000 for a
            // mute and in 0 for an unmute although the parameter is the same, and the sequence has
            // each of the two follow the other.
            const auto& [key, words] = *board.Context->Pending.rbegin();
            EXPECT_EQ(key, ParamKey::Of(ParamId_SoftMuteRamp, 1, mute ? 1000 : 0));
            EXPECT_EQ(words->at(0) < 0x3FFFFF, mute);
        }
    }
}

TEST(ApiIds, ThePresetManagersListsReportTheBytesWritten) {
    Host manager(HostOptions::PresetManager()), withoutBoard;
    Tune(manager, kApi, ApiParamId_OutputGain, 1.0f);
    // Without a count the answer is the number of parameters. A count above it is cut to 535
    // entries of 16 bytes; a negative or two-byte count gives nothing.
    EXPECT_THAT(withoutBoard.Ask<uint32_t>(kApi, ApiDataId_ParameterList), ElementsAre(535));
    EXPECT_THAT(withoutBoard.Ask(kApi, ApiDataId_ParameterList, 10), IsEmpty());
    EXPECT_THAT(manager.Ask(kApi, ApiDataId_ParameterList, -1), IsEmpty());
    EXPECT_THAT(manager.Ask(kApi, ApiDataId_ParameterList, uint16_t{1}), IsEmpty());
    EXPECT_EQ(manager.Ask(kApi, ApiDataId_ParameterList, 1000).size(), 535u * 16);

    const auto entries = manager.Ask<ParameterListEntry>(kApi, ApiDataId_ParameterList, 3);
    ASSERT_EQ(entries.size(), 3u);
    // Id 1 is the input gain, yet its entry has no words, because only the output gain was set.
    EXPECT_THAT(entries[1], testing::FieldsAre(testing::StrEq(""), 1, 0));
    EXPECT_THAT(entries[2], testing::FieldsAre(testing::StrEq("ParamId_OutputGain"), 2, 1));

    EXPECT_THAT(Stored(manager, 2, 3), ElementsAre(0x20000000, 0, 0));
    EXPECT_THAT(Stored(manager, 2, -1), IsEmpty());
    // The ids run from 0 to 534, so 535 is the first one outside.
    EXPECT_THAT(Stored(manager, 535), IsEmpty());
    EXPECT_THAT(Stored(withoutBoard, 2), ElementsAre(0));
}

TEST(ApiIds, WithoutADspReadsAreZerosOfTheRightLength) {
    const std::pair<int32_t, size_t> cases[] = {
        {ApiDataId_ParamBytesSent, 12},  {ApiDataId_ParamBytesReceived, 12}, {ApiDataId_OutputLevelMeters, 8},
        {ApiDataId_InputLevelMeters, 8}, {ApiDataId_ModuleVersion, 4},       {ApiDataId_SoftMuteIsMuted, 1},
        {ApiDataId_SendRate, 8},         {ApiDataId_BytesQueued, 4},         {-29, 0},
    };
    Host host;
    for (const auto& [id, size] : cases)
        EXPECT_THAT(host.Ask(kApi, id), testing::AllOf(testing::SizeIs(size), Each(0))) << id;

    // The read at the end gives 1234, so the four-byte argument took effect and the two-byte one
    // after it changed nothing.
    EXPECT_THAT(host.Ask(kApi, ApiDataId_BytesRead, 1234), IsEmpty());
    EXPECT_THAT(host.Ask(kApi, ApiDataId_BytesRead, uint16_t{1}), IsEmpty());
    EXPECT_THAT(host.Ask<uint32_t>(kApi, ApiDataId_BytesRead), ElementsAre(1234));
}

}  // namespace
}  // namespace qxdsp::test
