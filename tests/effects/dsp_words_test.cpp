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
        // The address table is set up again for the wanted version while the context's lock is
        // held. Addresses are generated after Init, because they belong to the version it was
        // given, and before a test makes its first setting.
        const std::lock_guard lock(Instance->Board.Context->Lock);
        Instance->Board.AddressTable->Init(version);
        Instance->Board.AddressTable->GenerateAddresses(nullptr, L"");
    }

    std::vector<ParameterListEntry> List() {
        return Ask<ParameterListEntry>(kApi, ApiDataId_ParameterList, kParamCount);
    }
    // The id doubles as the index into the list, which gives the number of words to ask for; an id
    // past its end throws. The list is fetched anew on each call because the counts change with
    // the settings. A parameter with nothing stored has a count of 0 and reads back as empty
    // Words.
    Words Stored(uint32_t id) {
        return Ask<uint32_t>(kApi, ApiDataId_StoredValues, id, List().at(id).WordCount);
    }
};

// For -6 dB the factor 0.50119 times 2^21 is 1051065.8, which rounds to 0x1009BA and truncates to
// 0x1009B9; eight zero bits follow. At -1000 dB the inverse is stored as 0 too, not as a huge
// gain. The wet and dry gain of one filter add up to 1.0: 0x0BF3D800 + 0x140C2800 = 0x20000000.
TEST(DspWords, DependOnTheModuleVersion) {
    const struct {
        int32_t Slot, Id;
        float Value;
        uint32_t Param;
        // Empty words mean that nothing is stored. Parameters 63 and 56 stay empty for the later
        // versions because those ignore the legacy level, and no case here sets the level itself.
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
        {ComponentId_Surround, SurroundParam_LegacyLevel, 1, 56, {{{0x1FFFFF00}, {}, {}}}},
        // -6 dB, and its inverse for the bands without a compressor.
        {ComponentId_AutoLevel,
         AutoLevelParam_MBCInputLevel,
         -6,
         444,
         {{{0x1009B900, 0x3FD93000}, {0x1009BA00, 0x3FD93000}, {0x1009BA00, 0x3FD93000}}}},
        {ComponentId_AutoLevel, AutoLevelParam_MBCInputLevel, -1000, 444, {{{0, 0}, {0, 0}, {0, 0}}}},
        // Filter 1's wet and dry gains, then filter 2's: always rounded, where the module has them.
        {ComponentId_AutoLevel,
         AutoLevelParam_LCValue,
         0,
         480,
         {{{}, {0x20000000, 0, 0, 0x20000000}, {0x20000000, 0, 0, 0x20000000}}}},
        {ComponentId_AutoLevel,
         AutoLevelParam_LCValue,
         -6,
         480,
         {{{}, {0, 0x20000000, 0x0BF3D800, 0x140C2800}, {0, 0x20000000, 0x0BF3D800, 0x140C2800}}}},
    };
    const std::array versions{kOldFormat, kOldDynamics, kNewestModuleVersion};
    for (size_t v = 0; v < versions.size(); ++v) {
        // One manager runs through all cases of a version, so settings add up. A case that expects
        // an empty parameter, such as 63, must not follow one that fills it.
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
            // Set returns the number of bytes it took: 1 for a switch, 4 for a float. The 7 has to
            // arrive as a plain 1, since the word is compared exactly.
            EXPECT_EQ(manager.Set(c.Slot, EffectParam_Enable, uint8_t{7}), 1u);
            EXPECT_EQ(manager.Set(c.Slot, EffectParam_Lock, uint8_t{7}), 1u);
            EXPECT_EQ(manager.Set(c.Slot, EffectParam_Level, 0.5f), 4u);
            EXPECT_THAT(manager.Stored(c.Enable), ElementsAre(1)) << c.Slot;
            EXPECT_THAT(manager.Stored(c.Lock), ElementsAre(1)) << c.Slot;
            // Half of 0x1FFFFF is 0x0FFFFF.8. The old format drops the fraction and appends eight
            // zero bits, which gives 0x0FFFFF00; the rounded format gives 0x10000000.
            EXPECT_THAT(manager.Stored(c.Level), ElementsAre(half)) << c.Slot;

            // Ignored by newer modules, yet taken whole.
            EXPECT_EQ(manager.Set(c.Slot, c.LegacyLevel ? c.LegacyLevel : 1, 0.25f), c.LegacyLevel ? 4u : 0u);
            // The legacy level writes to the same parameter as the level. In the old format 0.25
            // therefore replaces 0.5, while the rounded format still holds the 0.5.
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
    // Entries that share a name leave just the words of the last one in the map.
    for (const auto& entry : manager.List()) byName[entry.Name] = manager.Stored(entry.ParamId);
    int duplicates = 0;
    for (const auto& [name, words] : byName) {
        if (!name.ends_with("_Deprecated")) continue;
        // Finds the left channel's name: the suffix goes, and the last L or R in the rest becomes
        // L, so a name ending in "R_Deprecated" is looked up with a final "L". For the
        // Surround2Comp names a digit right before that letter is dropped as well. A name without
        // a counterpart makes at() throw, which fails the test.
        std::string left = name.substr(0, name.rfind("_Deprecated"));
        const size_t side = left.find_last_of("LR");
        left[side] = 'L';
        if (left.starts_with("ParamId_Surround2Comp") && std::isdigit(left[side - 1]))
            left.erase(side - 1, 1);
        EXPECT_EQ(words, byName.at(left)) << name;
        ++duplicates;
    }
    // The exact count keeps the loop from passing merely because no name matched the suffix.
    EXPECT_EQ(duplicates, 193);
}

// Band b gets the k-th of eight delays from 0.625 to 1.28125 times the echo's, in an order of its own.
// A delay of -1 sample or less counts as a huge one and becomes the longest; one nearer 0 truncates to 0.
TEST(DspWords, BandDelaysAreScrambled) {
    const struct {
        float Ms;
        uint32_t Echo;
        // At 1 ms, or 48 samples, band 3 gets 0.625 * 48 = 30 and band 2 gets 0.90625 * 48 = 43.5,
        // cut to 43; factors above 1 are held at the limit of 48. At -0.02 ms, or -0.96 samples,
        // the three factors from 1.09375 up pass -1 and give 48, while the other five give 0. The
        // echo has limits of its own, 0 and 560.
        Words Bands;  // left and right of band 0 to 7
    } cases[] = {
        {1.0f, 48, {48, 48, 48, 48, 43, 43, 30, 30, 34, 34, 48, 48, 39, 39, 48, 48}},
        {20.0f, 560, Words(16, 48)},
        {-1.0f, 0, Words(16, 48)},
        {-0.02f, 0, {48, 48, 48, 48, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 48, 48}},
    };
    Manager manager;
    for (const auto& c : cases) {
        Tune(manager, ComponentId_Surround, SurroundParam_Delay, c.Ms);
        Words delays;
        for (uint32_t id = 271; id <= 286; ++id) delays.push_back(manager.Stored(id).at(0));
        EXPECT_EQ(delays, c.Bands) << c.Ms;
        EXPECT_THAT(manager.Stored(474), ElementsAre(c.Echo)) << c.Ms;
    }
}

TEST(DspWords, SurroundDesignsItsBandsWhenTheSecondWayIsSwitchedOn) {
    Manager manager(kOldFormat);  // which also takes the right channels' copies
    const auto bandWords = [&] {
        Words counts;
        // Counts come from the list and not from the words, so a band that was never designed
        // shows up as 0.
        for (uint32_t id = 255; id <= 270; ++id) counts.push_back(manager.List().at(id).WordCount);
        return counts;
    };
    Tune(manager, ComponentId_Surround, SurroundParam_EnableSurround2, false);
    EXPECT_THAT(manager.Stored(251), ElementsAre(0));
    EXPECT_EQ(bandWords(), Words(16, 0));

    // The 2 is stored as 1, and this call alone fills all sixteen band parameters with eight words
    // each.
    Tune(manager, ComponentId_Surround, SurroundParam_EnableSurround2, uint8_t{2});
    EXPECT_THAT(manager.Stored(251), ElementsAre(1));
    EXPECT_EQ(bandWords(), Words(16, 8));
    const Words lowest = manager.Stored(255);
    // Left and right alternate: 255 and 256 are the two channels of the first band, 269 is the
    // left one of the last. Equal words there would mean that the bands were not designed apart.
    EXPECT_EQ(manager.Stored(256), lowest);
    EXPECT_NE(manager.Stored(269), lowest);

    // Switching off keeps the design.
    Tune(manager, ComponentId_Surround, SurroundParam_EnableSurround2, false);
    EXPECT_EQ(manager.Stored(255), lowest);
}

TEST(DspWords, ABandOfAutoLevelTravelsAsTwoParametersWithTextsForNames) {
    Manager manager(kOldFormat);
    Tune(manager, ComponentId_AutoLevel, AutoLevelParam_Band3, false, uint8_t{7}, CompressorSettings{});
    Tune(manager, ComponentId_AutoLevel, AutoLevelParam_Split0, 100.0f);
    EXPECT_THAT(manager.Stored(448), ElementsAre(0x20000000, 0x10000));
    EXPECT_THAT(manager.Stored(453), ElementsAre(0x1FFFFF, 0x1FFFFF, 0, 0, 0, 0, 0x7FFFFF, 0x7FFFFF, 0x1FFFFF,
                                                 0x1FFFFF, 0x1FFFFF, 0x1FFFFF));
    // The name is compared as literal text. The sum in it is not worked out, although this is the
    // entry of one particular band.
    EXPECT_STREQ(manager.List()[453].Name, "ParamId_AutoLevelMBCComp0 + bandIndex");
    EXPECT_STREQ(manager.List()[463].Name, "ParamId");
}

TEST(DspWords, SCalDesignsACutOrABandThatIsOffAsAFlatSection) {
    // b0 at full scale, feed-forward shift 0; no feedback coefficient, so its shift is the largest, 23.
    const Words flat{0x7FFFFF00, 0, 0, 0, 0, 0, 0, 23 << 16};
    Manager manager;
    Tune(manager, ComponentId_SCal, SCalParam_LowCutL, false, 1000.0f, 1.0f, 6.0f);
    Tune(manager, ComponentId_SCal, SCalParam_EQBand0, false, 1000.0f, 1.0f, 6.0f);
    EXPECT_EQ(manager.Stored(81), flat);
    EXPECT_EQ(manager.Stored(101), flat);
    // The host reads back the same flat section as plain coefficients, B0 = 1 and the rest 0,
    // despite the 6 dB asked for.
    EXPECT_THAT(manager.Ask<float>(ComponentId_SCal, SCalData_LowCut, uint8_t{0}),
                ElementsAre(1, 0, 0, 0, 0));

    // The same numbers with the switch on give other words, so the flat section above came from
    // the switch and not from the settings.
    Tune(manager, ComponentId_SCal, SCalParam_LowCutL, true, 1000.0f, 1.0f, 6.0f);
    EXPECT_NE(manager.Stored(81), flat);
}

TEST(DspWords, ShortFirsArePaddedForTheModulesThatNeedIt) {
    for (const auto& [version, words] :
         {std::pair{DspModuleVersion::Of(1, 1, 20, 0), 64u}, {DspModuleVersion::Of(1, 1, 20, 1), 512u}}) {
        Manager manager(version);
        // The long design comes first so that taps from 64 on hold something. A 64-tap design that
        // failed to clear them would leave the old ones behind.
        TuneFir(manager, 1, WavyCurve(3), 512);
        TuneFir(manager, 1, WavyCurve(3), 64);
        const Words taps = manager.Stored(18);
        ASSERT_EQ(taps.size(), words);
        // Without padding there is nothing after tap 64 and this holds trivially; with it, the
        // other 448 words have to be 0. The tap count in parameter 22 stays 64 either way.
        EXPECT_THAT(std::span(taps).subspan(64), Each(0));
        EXPECT_THAT(manager.Stored(22), ElementsAre(64));
    }
}

TEST(DspWords, ThePresetOrdersTheTapsOfABaseCurveAndTheModuleThoseOfARebuild) {
    // The largest tap is number 31 in natural order.
    const auto peak = [](Manager& manager) {
        // The words are reread as signed numbers; as unsigned ones, negative taps would win the
        // search for the largest.
        const auto taps = Unpack<int32_t>(Pack(manager.Stored(17)));
        return std::max_element(taps.begin(), taps.end()) - taps.begin();
    };
    // Position 30 is where tap 31 lands when the two taps of a pair change places. The rows cross
    // the two influences: the first has natural order from the preset and swapped order from the
    // module, the second the reverse.
    for (const auto& [version, options, baseCurve, rebuilt] :
         {std::tuple{kNewestModuleVersion, "presetver:1048583", 31, 30},
          {kOldFormat, "presetver:1048584x", 30, 31}}) {
        Manager manager(version, options);
        TuneFir(manager, 0, std::vector<float>(265), 64);
        EXPECT_EQ(peak(manager), baseCurve) << options;
        // Setting the switch designs the FIR again even though the curve stays off.
        Tune(manager, ComponentId_SCal, SCalParam_EnableCurveL, false);
        EXPECT_EQ(peak(manager), rebuilt) << options;
    }
}

}  // namespace
}  // namespace qxdsp::test
