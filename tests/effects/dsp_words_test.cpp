// The words that settings become for the DSP, as a preset manager reads them back.
#include <gmock/gmock.h>

#include <map>
#include <mutex>

#include "api/instance.h"
#include "support/tunings.h"

namespace qxdsp::test {
namespace {

using testing::Each;
using testing::ElementsAre;
using Words = std::vector<uint32_t>;

constexpr DspModuleVersion kOldFormat = DspModuleVersion::Of(1, 1, 19, 5);
constexpr DspModuleVersion kOldDynamics = DspModuleVersion::Of(1, 1, 22, 0);

class Manager : public Host {
public:
    explicit Manager(DspModuleVersion version = kNewestModuleVersion,
                     const char* options = "presetver:1048584")
        : Host({InitFlag_Hardware, "iSST", options, HostType_PresetManager}) {
        CreateAll();
        const std::lock_guard lock(Instance->Board.Context->Lock);
        Instance->Board.AddressTable->Init(version);
        Instance->Board.AddressTable->GenerateAddresses(nullptr, L"");
    }

    std::vector<ParameterListEntry> List() {
        return Ask<ParameterListEntry>(kApi, ApiDataId_ParameterList, kParamCount);
    }
    Words Stored(uint32_t id) {
        return Ask<uint32_t>(kApi, ApiDataId_StoredValues, id, List().at(id).WordCount);
    }
};

TEST(DspWords, DependOnTheModuleVersion) {
    const struct {
        int32_t Slot, Id;
        float Value;
        uint32_t Param;
        std::array<Words, 3> Expected;  // old format, old dynamics, newest
    } cases[] = {
        {kApi, ApiParamId_InputGain, 1, 1, {{{0x07FFFF00}, {0x08000000}, {0x04000000}}}},
        {kApi, ApiParamId_OutputLevel, 1, 121, {{{0x7FFFFF00}, {0x7FFFFF00}, {0x20000000}}}},
        {kApi, ApiParamId_BulkCut, 0, 84, {{{0x1FFFFF00}, {0x20000000}, {0x20000000}}}},
        {ComponentId_Bass, EffectParam_Level, 1, 4, {{{0x1FFFFF00}, {0x20000000}, {0x20000000}}}},
        {ComponentId_Voice, VoiceParam_LegacyLevel, 1, 63, {{{0x1FFFFF00}, {}, {}}}},
        {ComponentId_Bass, BassParam_VBGain, 6, 205, {{{0}, {0}, {0}}}},
        {ComponentId_Detail, DetailParam_CompTarget, 0, 418, {{{0x1FFFFF}, {0x1FFFFF}, {0x0FFFFF}}}},
        {ComponentId_Detail, DetailParam_CompTarget, 0, 419, {{{0x1FFFFF}, {}, {}}}},
        {ComponentId_SCal, SCalParam_LimiterTargetPowerOff, 0, 139, {{{0x1FFFFF}, {0x1FFFFF}, {0xFFFE0000}}}},
        {ComponentId_SCal, SCalParam_LimiterAttack, 0, 33, {{{0}, {0}, {0xFF800000}}}},
        {ComponentId_SCal, SCalParam_LimiterRelease, 0, 35, {{{0x7FFFFF}, {0x7FFFFF}, {0xFF800000}}}},
        {ComponentId_SCal, SCalParam_ClipperLimit, 0, 189, {{{0x1FFFFFFF}, {0x1FFFFFFF}, {0x0FFFFFFF}}}},
        {ComponentId_SCal,
         SCalParam_ClipperLimitPowerOff,
         0,
         188,
         {{{0xE0000000}, {0xE0000000}, {0xF0000000}}}},
        {ComponentId_SCal, SCalParam_TestToneLevel, 1, 184, {{{0x1FFFFF00}, {0x1FFFFF}, {0x0FFFFF}}}},
    };
    const std::array versions{kOldFormat, kOldDynamics, kNewestModuleVersion};
    for (size_t v = 0; v < versions.size(); ++v) {
        Manager manager(versions[v]);
        for (const auto& c : cases) {
            Tune(manager, c.Slot, c.Id, c.Value);
            EXPECT_EQ(manager.Stored(c.Param), c.Expected[v]) << "parameter " << c.Param << ", version " << v;
        }
    }
}

TEST(DspWords, EveryEffectSwitchesLocksAndLevelsAlike) {
    const struct {
        int32_t Slot;
        uint32_t Enable, Lock, Level;
        int32_t LegacyLevel;  // 0: none
    } cases[] = {
        {ComponentId_Voice, 62, 131, 63, VoiceParam_LegacyLevel},
        {ComponentId_Surround, 55, 130, 56, SurroundParam_LegacyLevel},
        {ComponentId_Detail, 12, 128, 13, DetailParam_LegacyLevel},
        {ComponentId_Bass, 3, 127, 4, BassParam_LegacyLevel},
        {ComponentId_AutoLevel, 440, 441, 442, 0},
        {ComponentId_SCal, 16, 129, 122, SCalParam_LegacyLevel},
    };
    // The last module with truncated words, and the first with rounded ones.
    for (const auto& [version, half, afterLegacy] :
         {std::tuple{kOldFormat, 0x0FFFFF00u, 0x07FFFF00u},
          {DspModuleVersion::Of(1, 1, 19, 6), 0x10000000u, 0x10000000u}}) {
        Manager manager(version);
        for (const auto& c : cases) {
            EXPECT_EQ(manager.Set(c.Slot, EffectParam_Enable, uint8_t{7}), 1u);
            EXPECT_EQ(manager.Set(c.Slot, EffectParam_Lock, uint8_t{7}), 1u);
            EXPECT_EQ(manager.Set(c.Slot, EffectParam_Level, 0.5f), 4u);
            EXPECT_THAT(manager.Stored(c.Enable), ElementsAre(1)) << c.Slot;
            EXPECT_THAT(manager.Stored(c.Lock), ElementsAre(1)) << c.Slot;
            EXPECT_THAT(manager.Stored(c.Level), ElementsAre(half)) << c.Slot;

            // Ignored by newer modules, yet taken whole.
            EXPECT_EQ(manager.Set(c.Slot, c.LegacyLevel ? c.LegacyLevel : 1, 0.25f), c.LegacyLevel ? 4u : 0u);
            EXPECT_THAT(manager.Stored(c.Level), ElementsAre(c.LegacyLevel ? afterLegacy : half)) << c.Slot;
        }
    }
}

TEST(DspWords, OldModulesGetEveryDuplicateWithTheLeftChannelsWords) {
    Manager manager(kOldFormat);
    ApplyFullLoad(manager);
    TuneSCalDynamics(manager, 1);
    Tune(manager, ComponentId_SCal, SCalParam_SineFrequencyL, 440.0f);

    std::map<std::string, Words> byName;
    for (const auto& entry : manager.List()) byName[entry.Name] = manager.Stored(entry.ParamId);
    int duplicates = 0;
    for (const auto& [name, words] : byName) {
        if (!name.ends_with("_Deprecated")) continue;
        std::string left = name.substr(0, name.rfind("_Deprecated"));
        const size_t side = left.find_last_of("LR");
        left[side] = 'L';
        if (left.starts_with("ParamId_Surround2Comp") && std::isdigit(left[side - 1]))
            left.erase(side - 1, 1);
        EXPECT_EQ(words, byName.at(left)) << name;
        ++duplicates;
    }
    EXPECT_EQ(duplicates, 193);
}

TEST(DspWords, BandDelaysAreScrambled) {
    Manager manager;
    Tune(manager, ComponentId_Surround, SurroundParam_Delay, 1.0f);
    Words delays;
    for (uint32_t id = 271; id <= 286; ++id) delays.push_back(manager.Stored(id).at(0));
    EXPECT_THAT(delays, ElementsAre(48, 48, 48, 48, 43, 43, 30, 30, 34, 34, 48, 48, 39, 39, 48, 48));
    EXPECT_THAT(manager.Stored(474), ElementsAre(48));
}

TEST(DspWords, ABandOfAutoLevelTravelsAsTwoParametersWithTextsForNames) {
    Manager manager(kOldFormat);
    Tune(manager, ComponentId_AutoLevel, AutoLevelParam_Band3, false, uint8_t{7}, CompressorSettings{});
    Tune(manager, ComponentId_AutoLevel, AutoLevelParam_Split0, 100.0f);
    EXPECT_THAT(manager.Stored(448), ElementsAre(0x20000000, 0x10000));
    EXPECT_THAT(manager.Stored(453), ElementsAre(0x1FFFFF, 0x1FFFFF, 0, 0, 0, 0, 0x7FFFFF, 0x7FFFFF, 0x1FFFFF,
                                                 0x1FFFFF, 0x1FFFFF, 0x1FFFFF));
    EXPECT_STREQ(manager.List()[453].Name, "ParamId_AutoLevelMBCComp0 + bandIndex");
    EXPECT_STREQ(manager.List()[463].Name, "ParamId");
}

TEST(DspWords, ShortFirsArePaddedForTheModulesThatNeedIt) {
    for (const auto& [version, words] :
         {std::pair{DspModuleVersion::Of(1, 1, 20, 0), 64u}, {DspModuleVersion::Of(1, 1, 20, 1), 512u}}) {
        Manager manager(version);
        TuneFir(manager, 1, WavyCurve(3), 512);
        TuneFir(manager, 1, WavyCurve(3), 64);
        const Words taps = manager.Stored(18);
        ASSERT_EQ(taps.size(), words);
        EXPECT_THAT(std::span(taps).subspan(64), Each(0));
        EXPECT_THAT(manager.Stored(22), ElementsAre(64));
    }
}

TEST(DspWords, ThePresetOrdersTheTapsOfABaseCurveAndTheModuleThoseOfARebuild) {
    // The largest tap is number 31 in natural order.
    const auto peak = [](Manager& manager) {
        const auto taps = Unpack<int32_t>(Pack(manager.Stored(17)));
        return std::max_element(taps.begin(), taps.end()) - taps.begin();
    };
    for (const auto& [version, options, baseCurve, rebuilt] :
         {std::tuple{kNewestModuleVersion, "presetver:1048583", 31, 30},
          {kOldFormat, "presetver:1048584x", 30, 31}}) {
        Manager manager(version, options);
        TuneFir(manager, 0, std::vector<float>(265), 64);
        EXPECT_EQ(peak(manager), baseCurve) << options;
        Tune(manager, ComponentId_SCal, SCalParam_EnableCurveL, false);
        EXPECT_EQ(peak(manager), rebuilt) << options;
    }
}

}  // namespace
}  // namespace qxdsp::test
