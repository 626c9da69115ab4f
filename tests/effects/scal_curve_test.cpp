/*
 * Checks curve records for SCal at three levels. Record packs gains and options into the payload
 * that is parsed; the first tests compare the parsed gains per band with worked numbers. The
 * fixture then sends payloads through a host and measures the resulting FIR by its gain at single
 * frequencies. The last test runs sequences of calls on one host and just the accepted ones on a
 * second, and demands the same queue and the same output from both.
 */
#include "effects/scal/scal_curve.h"

#include <functional>

#include "dsp/design/iso226.h"
#include "effects/listening.h"

namespace qxdsp::test {
namespace {

using Floats = std::vector<float>;

// One curve record in readable form. The band count is taken from Left, so Right needs the same
// length, and Positions is either empty or no shorter.
struct Record {
    Bytes Payload() const {
        Bytes bands;
        for (size_t i = 0; i < Left.size(); ++i) {
            // A band is a frequency in Hz, here 100, 200 and so on, and a position on the base
            // curve's grid. That grid has 80 points per decade from 10 Hz, so 160 is 1000 Hz and
            // 240 is 10000 Hz.
            Append(bands, Pack(static_cast<float>(100 * (i + 1)),
                               Positions.empty() ? static_cast<float>(i) : Positions[i]));
        }
        // The order of the fields is the wire format. The 0.0f after Left sits where Right has its
        // offset, and 80 and 40 are the two loudness levels in phon that the contour test computes
        // with.
        return Pack(uint16_t{0}, static_cast<uint16_t>(Left.size()), bands, Left, 0.0f, Right, RightOffset,
                    Range, 80.0f, Flags, 40.0f, Balance);
    }

    // The payload needs a name of its own, because the parser is handed a pointer into it.
    SCalCurveRecord Parsed() const {
        const Bytes payload = Payload();
        SCalCurveRecord record{};
        EXPECT_TRUE(SCal_ParseCurve(record, {payload.data(), std::ssize(payload)}));
        return record;
    }

    Floats Left, Right;
    Floats Positions = {};
    float RightOffset = 0, Range = 10, Balance = 0;
    uint8_t Flags = 0;
};

TEST(SCalCurve, CentresLimitsAndBalancesTheGains) {
    const struct {
        Record In;
        // In the first case 6 counts as 5, half the range of 10; the mean of 5, 0, 0, 0 is 1.25,
        // which leaves 3.75 and -1.25. The correction puts the fourth band 2 dB below the others
        // before centring. Balance comes after centring: a positive one lowers the left channel, a
        // negative one the right. Of 25 bands 20 are kept.
        Floats Left, Right;
    } cases[] = {
        {{{6, 0, 0, 0}, {6, 0, 0, 0}}, {3.75, -1.25, -1.25, -1.25}, {3.75, -1.25, -1.25, -1.25}},
        {{{-9, 0, 0, 0}, {-2, 0, 0, 0}}, {-3.75, 1.25, 1.25, 1.25}, {1.25, 1.25, 1.25, 1.25}},
        {{{1, 3}, {1, 3}}, {-1, 1}, {-1, 1}},
        {{{12}, {0}}, {10}, {0}},
        {{.Left = {0}, .Right = {1}, .RightOffset = 19}, {0}, {10}},
        {{.Left = {0}, .Right = {0}, .Balance = 3}, {-3}, {0}},
        {{.Left = {0}, .Right = {0}, .Balance = -3}, {0}, {-3}},
        {{.Left = Floats(4), .Right = Floats(4), .Flags = CurveFlag_ApplyCorrection},
         {0.5, 0.5, 0.5, -1.5},
         {0.5, 0.5, 0.5, -1.5}},
        {{.Left = Floats(25), .Right = Floats(25), .Balance = 2}, Floats(20, -2), Floats(20, 0)},
    };
    for (const auto& c : cases) {
        const SCalCurveRecord record = c.In.Parsed();
        EXPECT_THAT(std::span(record.BandGain[0]).first(record.BandCount), testing::ElementsAreArray(c.Left));
        EXPECT_THAT(std::span(record.BandGain[1]).first(record.BandCount),
                    testing::ElementsAreArray(c.Right));
    }
}

TEST(SCalCurve, LoudnessCompensationIsTheDifferenceOfTwoContours) {
    const SCalCurveRecord record =
        Record{.Left = Floats(4), .Right = Floats(4), .Flags = CurveFlag_LoudnessCompensation}.Parsed();
    // How much more level 100 Hz needs than 400 Hz to sound equally loud. These are the
    // frequencies of bands 0 and 3, and band 3 comes out as the zero point.
    const auto rise = [](double phon) { return Iso226PhonToSpl(phon, 100) - Iso226PhonToSpl(phon, 400); };
    EXPECT_NEAR(record.BandGain[1][0], rise(40) - rise(80), 1e-4);
    EXPECT_EQ(record.BandGain[1][3], 0);
}

class SCalCurveRecordTest : public EffectTest<ComponentId_SCal> {
protected:
    // A flat base curve, so whatever gain is measured later comes from the record.
    SCalCurveRecordTest() { TuneFir(Library, 0, Floats(265), 512); }
    void Send(const Bytes& payload) {
        // The result is 0 for accepted and refused records alike, so the tests have to tell them
        // apart by the sound.
        EXPECT_EQ(Library.Set(ComponentId_SCal, SCalParam_Curve, payload), 0u);
    }
};

TEST_F(SCalCurveRecordTest, ShapesTheFirOnceItIsSwitchedOn) {
    Record record{{-4, 4}, {-4, 4}, {160, 240}};  // at 1000 and at 10000 Hz
    Send(record.Payload());
    EXPECT_NEAR(GainDb(10000), 0, 0.2);
    // The right channel's switch is enough to shape the left one too, which is the channel GainDb
    // measures by default.
    Set(SCalParam_EnableCurveR, true);
    EXPECT_NEAR(GainDb(1000), -4, 0.3);
    // 3160 Hz is position 200, halfway between the two bands, where the line from -4 to 4 crosses
    // 0.
    EXPECT_NEAR(GainDb(3160), 0, 0.3);
    EXPECT_NEAR(GainDb(10000), 4, 0.3);

    record.Flags = CurveFlag_BaseCurveOnly;
    // One byte short, the record is refused whole. Had it been taken, its flag would have brought
    // the gain back to 0 dB; the one with NAN has to leave 4 dB in place as well.
    Bytes cut = record.Payload();
    cut.pop_back();
    Send(cut);
    Send(Record{{0, NAN}, {0, 0}}.Payload());
    EXPECT_NEAR(GainDb(10000), 4, 0.3);
    Send(record.Payload());
    EXPECT_NEAR(GainDb(10000), 0, 0.2);
}

TEST_F(SCalCurveRecordTest, ReturnsPromptlyFromHugeNumbers) {
    Set(SCalParam_EnableCurveL, true);
    // Positions this far apart would keep a loop that steps along the grid busy practically
    // forever.
    Send(Record{{1, 2, 3}, {1, 2, 3}, {-3e38f, 1e9f, 3e38f}}.Payload());
    Send(Record{.Left = {3e38f, -3e38f}, .Right = {3e38f, 3e38f}, .Range = 3e38f}.Payload());
    EXPECT_EQ(
        Library.Set(ComponentId_SCal, SCalParam_BaseCurveL, uint16_t{265}, Floats(265, 1e30f), uint16_t{512}),
        0u);
    Play(Programme(600));
}

// Every way to a design beyond single precision is refused whole, so no channel can be silenced by one. Each
// sequence runs against a host that is sent only the calls that are to be taken.
TEST(SCalRebuild, NoCallLeavesAChannelDesignedFromTapsBeyondSinglePrecision) {
    using Send = std::function<uint32_t(Host&)>;
    const auto baseCurve = [](int32_t channel, Floats curve, uint16_t taps) -> Send {
        return [=](Host& host) {
            return host.Set(ComponentId_SCal, SCalParam_BaseCurveL + channel,
                            static_cast<uint16_t>(curve.size()), curve, taps);
        };
    };
    const auto switchCurve = [](int32_t id, bool on) -> Send {
        return [=](Host& host) { return host.Set(ComponentId_SCal, id, on); };
    };
    const auto record = [](float leftDb) -> Send {
        // A range of 10000 keeps the gain from being limited to a few dB before it reaches the
        // design.
        const Bytes payload =
            Record{.Left = {leftDb}, .Right = {0}, .Positions = {100}, .Range = 10000}.Payload();
        return [=](Host& host) { return host.Set(ComponentId_SCal, SCalParam_Curve, payload); };
    };
    // Single precision ends near 3.4e38, about 770 dB. So 1000 dB, a factor of 1e50, is beyond it,
    // and 700 dB, 1e35, still fits.
    const Send loudStore = baseCurve(0, {1000}, 0), curveOn = switchCurve(SCalParam_EnableCurveL, true);
    const Send loudRecord = record(2000), saneCurve = baseCurve(0, WavyCurve(3), 512);

    struct Step {
        Send Call;
        bool Refused;
    };
    // The call that would cause the impossible design is the one refused. A loud record is taken
    // while the curve is off, and then switching the curve on fails; with the curve already on,
    // the record itself fails.
    const std::vector<std::vector<Step>> sequences = {
        {{loudStore, true}, {curveOn, false}},
        {{loudStore, true}, {switchCurve(SCalParam_EnableCurveR, true), false}},
        // Too many taps keep a curve, but not one that the next rebuild could not design.
        {{baseCurve(0, {1000}, 5000), true}, {curveOn, false}},
        {{curveOn, false}, {loudRecord, true}, {saneCurve, false}},
        {{loudRecord, false}, {curveOn, true}, {saneCurve, false}},
        {{loudRecord, false}, {saneCurve, false}, {switchCurve(SCalParam_EnableCurveR, true), true}},
        // Whatever single precision holds is taken, however loud.
        {{curveOn, false}, {record(700), false}, {baseCurve(1, Floats(265, -1000), 512), false}},
        {{curveOn, false},
         {baseCurve(0, Floats(265, 700), 0), false},
         {switchCurve(SCalParam_EnableCurveR, false), false}},
    };

    const auto queued = [](Host& host) { return host.Ask<uint32_t>(kApi, ApiDataId_BytesQueued).at(0); };
    const auto play = [](Host& host, const HostOptions& options) {
        // The simulated DSP has to work off its queue first, or the block could be played with the
        // earlier filters.
        if (options.Flags & InitFlag_Simulate) host.AwaitDsp();
        return host.Process(Programme(4800));
    };

    // The current design, the legacy one of presets without a version, and what a DSP is sent.
    for (const HostOptions& options :
         {HostOptions{}, HostOptions{.CommandLine = ""}, HostOptions::Simulation()}) {
        for (size_t s = 0; s < sequences.size(); ++s) {
            SCOPED_TRACE(testing::Message() << "sequence " << s << ", options " << options.CommandLine);
            const std::unique_ptr<Host> host = SCalWithFirs(options), reference = SCalWithFirs(options);
            for (size_t i = 0; i < sequences[s].size(); ++i) {
                const Step& step = sequences[s][i];
                const uint32_t before = queued(*host);
                const uint32_t result = step.Call(*host);
                if (step.Refused) {
                    EXPECT_EQ(result, 0u) << "step " << i;
                    // A result of 0 alone proves nothing for a curve record, which returns 0 when
                    // accepted too; the unchanged queue shows that the call sent nothing.
                    EXPECT_EQ(queued(*host), before) << "step " << i;
                } else {
                    EXPECT_EQ(result, step.Call(*reference)) << "step " << i;
                }
            }
            EXPECT_EQ(queued(*host), queued(*reference));
            const Stereo out = play(*host, options);
            // Two silent hosts would also be equal, so the output has to be audible before the
            // comparison means anything.
            EXPECT_GT(Peak(out[0]), 0.01);
            EXPECT_EQ(out, play(*reference, options));
        }
    }
}

}  // namespace
}  // namespace qxdsp::test
