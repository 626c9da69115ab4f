// What holds for all six effects.
#include <gtest/gtest.h>

#include <cstdlib>

#include "support/tunings.h"

namespace qxdsp::test {
namespace {

// The parameter is the effect's component id, which also indexes the table of tunings, so the ids
// must run on from 0 without a gap.
class EachEffect : public testing::TestWithParam<int32_t> {
protected:
    static void Prepare(Host& host) {
        EnableAtUnity(host);
        host.Create(GetParam());
        kTuneEffect[GetParam()](host);
    }

    // Builds a fresh host for each call, so two outputs differ by block size and not by leftover
    // state.
    static Stereo Output(size_t blockFrames) {
        Host host;
        Prepare(host);
        return host.Process(Programme(5000), blockFrames);
    }
};

INSTANTIATE_TEST_SUITE_P(Slot, EachEffect, testing::Range<int32_t>(0, ComponentId_SCal + 1));

TEST_P(EachEffect, OutputDoesNotDependOnHowTheStreamIsCut) {
    const Stereo reference = Output(480);
    // An effect that left the programme unchanged would pass the comparisons below without proving
    // anything.
    EXPECT_NE(reference, Programme(5000));
    for (const size_t blockFrames : {1, 7, 64, 511, 512, 513, 5000})
        EXPECT_EQ(Output(blockFrames), reference) << blockFrames;
}

TEST_P(EachEffect, ClearLeavesNothingRinging) {
    Host host;
    Prepare(host);
    const Stereo silence = Both(Samples(2000));
    host.Process(Programme(1000));
    // Two silent frames must still carry a tail. That proves there is something to clear, and the
    // check after the clear then demands exact silence.
    EXPECT_NE(host.Process(Both(Samples(2))), Both(Samples(2)));
    QXDSPAPI_Clear(host.Instance, GetParam());
    EXPECT_EQ(host.Process(silence), silence);
}

TEST_P(EachEffect, SurvivesEverySampleRate) {
    // At 14 Hz a fifteenth of a second is less than one frame, and the last two rates are the
    // largest signed and unsigned values. The test passes by running through; the sound is not
    // judged.
    for (const uint32_t rate : {0u, 1u, 14u, 8000u, 32000u, 192000u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
        Host host({.SampleRate = rate});
        Prepare(host);
        host.Process(Programme(1000));
    }
}

// Whatever the ids: cutting a payload short must change neither the sound nor what is queued.
TEST_P(EachEffect, RefusesShortPayloadsWhole) {
    // The probe accepts payloads and so changes; it shows which cuts are refused. The host and the
    // manager receive just those refused cuts, so neither may change.
    Host probe, host, manager(HostOptions::PresetManager());
    probe.Create(GetParam());
    manager.Create(GetParam());
    Prepare(host);

    const Bytes whole = Pack(std::vector<uint16_t>(100, 6));
    int known = 0;
    for (int32_t id = -40; id < 160; ++id) {
        // Set returns the number of bytes it used, and 0 for an unknown id or a refused payload.
        // Every shorter length is then tried.
        const uint32_t taken = probe.Set(GetParam(), id, whole);
        known += taken > 0;
        for (uint32_t size = 0; size < taken; ++size) {
            const Bytes cut(whole.begin(), whole.begin() + size);
            // Only an optional last field may be missing.
            if (probe.Set(GetParam(), id, cut) > 0) {
                EXPECT_TRUE(GetParam() == ComponentId_AutoLevel && (size >= 26 || size == 13))
                    << id << ", " << size;
                continue;
            }
            host.Set(GetParam(), id, cut);
            manager.Set(GetParam(), id, cut);
        }
    }
    // Guards against an empty test: if the ids moved out of the scanned range, nothing would be
    // cut and the rest would still pass.
    EXPECT_GT(known, 20);
    EXPECT_EQ(host.Process(Programme(5000)), Output(480));
    for (const auto& entry : manager.Ask<ParameterListEntry>(kApi, ApiDataId_ParameterList, int32_t{535})) {
        EXPECT_EQ(entry.WordCount, 0u) << entry.ParamId;
    }
}

TEST(Effects, RefuseRequestsThatAreShortOrOutOfRange) {
    const auto spectrum = [](uint8_t tap, uint32_t fftSize) {
        return Pack(tap, uint8_t{0}, true, fftSize, int32_t{1});
    };
    // Each bad request is close to a good one: a byte too few, an index just past the end, or an
    // FFT size that is no power of two or is above 65536. An empty answer means refusal.
    const struct {
        int32_t Slot, Id;
        Bytes Good, Bad;
    } cases[] = {
        {ComponentId_Bass, BassData_VBLPassCount, {0}, {}},
        {ComponentId_Bass, BassData_VBLPass, {0, 5}, {0}},
        {ComponentId_Bass, BassData_Spectrum, spectrum(1, 1024), spectrum(2, 1024)},
        {ComponentId_Bass, BassData_Spectrum, spectrum(0, 4), spectrum(0, 1000)},
        {ComponentId_AutoLevel, AutoLevelData_SpectrumA, spectrum(0, 65536), spectrum(0, 131072)},
        {ComponentId_AutoLevel, AutoLevelData_SpectrumB, spectrum(1, 8), {1, 0, 0, 8}},
        {ComponentId_SCal, SCalData_HPass, {1, 9}, {2, 1}},
        {ComponentId_SCal, SCalData_SibCut, {1}, {255}},
        {ComponentId_SCal, SCalData_LimiterGain, {1}, {2}},
        {ComponentId_SCal, SCalData_EQBand, Pack(9), Pack(10)},
    };
    Host host;
    host.CreateAll();
    for (const auto& c : cases) {
        EXPECT_FALSE(host.Ask(c.Slot, c.Id, c.Good).empty()) << c.Id;
        EXPECT_TRUE(host.Ask(c.Slot, c.Id, c.Bad).empty()) << c.Id;
    }
    EXPECT_TRUE(host.Ask(ComponentId_Bass, BassData_EnableTap, uint8_t{200}, true).empty());
    EXPECT_TRUE(host.Ask(ComponentId_Voice, 0).empty());
    EXPECT_TRUE(host.Ask(ComponentId_Surround, 0).empty());
}

TEST(Effects, LeaveTheHostsRandomGeneratorAlone) {
    std::srand(7);
    const int expected = std::rand();
    std::srand(7);
    // The temporary host is destroyed at the end of this statement, so both setting up and tearing
    // down must leave the C library's sequence where it was.
    Host().CreateAll();
    EXPECT_EQ(std::rand(), expected);
}

}  // namespace
}  // namespace qxdsp::test
