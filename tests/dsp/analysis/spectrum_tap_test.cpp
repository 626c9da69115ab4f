/*
 * Feeds known signals into a tap and compares the octave bands it answers with powers worked out
 * by hand. Feed puts samples into the tap's ring, and HandleRequest analyses the newest of them. A
 * request for an FFT of some size uses half as many samples, windowed and padded with zeros. Other
 * tests cover wild samples, requests that must be refused, and a feeding thread that runs during
 * the requests.
 */
#include "dsp/analysis/spectrum_tap.h"

#include <gmock/gmock.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <thread>
#include <vector>

namespace qxdsp {
namespace {

using Samples = std::vector<float>;

// With this rate and size, bins are 31.25 Hz apart and the octave around 1000 Hz is centred on one.
constexpr int32_t kRate = 32000;
constexpr uint32_t kFftSize = 1024;
constexpr size_t kOctaveCount = 11;
// The first centre is one octave above 1000/128 Hz, so the seventh octave, 1000 Hz, has index 6.
constexpr size_t kOctaveOf1000Hz = 6;

struct Request {
    uint32_t FftSize = kFftSize;
    bool Integrate = false;
    int32_t Resolution = 1;
    int32_t Operation = SpectrumTap::kAnalyse;
    // The size the reader is told, not the size written. The fields take 1 + 1 + 4 + 4 = 10 bytes,
    // so 9 makes a request that is one byte short.
    int64_t Size = 10;
};

// The band array, or null if the request was not answered.
const float* Ask(SpectrumTap& tap, const Request& request = {}) {
    std::array<uint8_t, 10> payload;
    ReplyCursor writer(payload.data());
    writer.Write<uint8_t>(0xFF);
    writer.Write<uint8_t>(request.Integrate);
    writer.Write(request.FftSize);
    writer.Write(request.Resolution);

    std::array<uint8_t, 9> answer;
    // Filled with ones so that the final zero byte has to come from the tap.
    answer.fill(0xFF);
    ByteCursor in(payload.data(), request.Size);
    ReplyCursor out(answer.data());
    tap.HandleRequest(request.Operation, in, out);
    // A refused request must leave both cursors where they were.
    if (out.Written() == 0) {
        EXPECT_EQ(in.Consumed(), 0u);
        return nullptr;
    }
    EXPECT_EQ(in.Consumed(), payload.size());
    EXPECT_EQ(out.Written(), answer.size());
    EXPECT_EQ(answer.back(), 0);
    // The answer carries the address of the bands as a 64-bit number and not the bands themselves,
    // so a caller that wants to keep them must copy them.
    return reinterpret_cast<const float*>(ByteCursor(answer.data(), 8).Read<uint64_t>());
}

Samples Octaves(SpectrumTap& tap, const Request& request = {}) {
    const float* bands = Ask(tap, request);
    // A refused request gives -1 in each band, which no power can be.
    return bands ? Samples(bands, bands + kOctaveCount) : Samples(kOctaveCount, -1);
}

Samples Sine1000Hz(double amplitude) {
    // At 32 samples a period this is 128 whole periods, so a second block follows the first
    // without a jump.
    Samples samples(4096);
    for (int n = 0; n < std::ssize(samples); ++n) {
        samples[n] = static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * 1000 * n / kRate));
    }
    return samples;
}

void Feed(SpectrumTap& tap, const Samples& samples) {
    const float* plane = samples.data();
    tap.Feed(0, &plane, 1, static_cast<int32_t>(samples.size()));
}

// The mean square, times the square of the window's mean over the padded frame.
double PeakPower(double amplitude) { return amplitude * amplitude / 2 * std::pow(0.54 / 2, 2); }

TEST(SpectrumTap, FindsTheNewestSineAtEveryFftSize) {
    SpectrumTap tap(kRate);
    Feed(tap, Sine1000Hz(1));
    // The largest size below, 8192, reads 4096 samples, which is exactly this block. Its power is
    // 0.125 x 0.0729, about 0.0091, and the older, louder sine would give four times that.
    Feed(tap, Sine1000Hz(0.5));
    for (const uint32_t size : {1024, 8192, 512}) {
        const Samples peaks = Octaves(tap, {.FftSize = size});
        EXPECT_NEAR(peaks[kOctaveOf1000Hz], PeakPower(0.5), 1e-6) << size;

        // By Parseval's theorem: the sine's mean square times the window's, over the padded frame.
        Samples sums = Octaves(tap, {.FftSize = size, .Integrate = true});
        EXPECT_NEAR(sums[kOctaveOf1000Hz], 0.125 * (0.54 * 0.54 + 0.46 * 0.46 / 2) / 2, 2e-5) << size;
        // With the tone's own band taken out, hardly any power may be left in the others.
        sums[kOctaveOf1000Hz] = 0;
        EXPECT_THAT(sums, testing::Each(testing::Lt(2e-5))) << size;
    }
    // 1000 Hz is seven octaves above the tables' base.
    EXPECT_NEAR(Ask(tap, {.Resolution = 48})[7 * 48 - 1], PeakPower(0.5), 1e-6);

    tap.ClearRing();
    EXPECT_THAT(Octaves(tap), testing::Each(0));
}

TEST(SpectrumTap, DoesNotDoubleTheBinAtHalfTheSampleRate) {
    SpectrumTap tap(kRate);
    Samples alternating(kFftSize, 1);
    // A sign change at each sample is a tone at 16000 Hz, the centre of the last octave. That bin
    // has no mirror image, so its power of 1 is not doubled as it is for bins below.
    for (size_t n = 0; n < alternating.size(); n += 2) alternating[n] = -1;
    Feed(tap, alternating);
    EXPECT_NEAR(Octaves(tap).back(), std::pow(0.54 / 2, 2), 1e-6);
}

TEST(SpectrumTap, TakesOneChannelOrTheMean) {
    const Samples left = Sine1000Hz(0.2), right = Sine1000Hz(0.8);
    const float* planes[] = {left.data(), right.data()};
    // The mean of 0.2 and 0.8 is 0.5, and a selection of -1 gives the mean as well. Asking for
    // channel 1 when there is only one channel falls back to channel 0.
    const struct {
        int32_t Select, Channels;
        double Amplitude;
    } cases[] = {{0, 2, 0.2}, {1, 2, 0.8}, {SpectrumTap::kChannelMean, 2, 0.5}, {-1, 2, 0.5}, {1, 1, 0.2}};
    for (const auto& c : cases) {
        SpectrumTap tap(kRate);
        tap.Feed(c.Select, planes, c.Channels, kFftSize);
        EXPECT_NEAR(Octaves(tap)[kOctaveOf1000Hz], PeakPower(c.Amplitude), 1e-6)
            << c.Select << ", " << c.Channels;
    }
}

TEST(SpectrumTap, LimitsWildSamples) {
    using Limits = std::numeric_limits<float>;
    SpectrumTap wild(kRate), limited(kRate);
    // Values beyond a million are cut to it with their sign kept, infinity included, and not a
    // number becomes -1e6.
    Feed(wild, {3e6f, Limits::quiet_NaN(), Limits::infinity(), -3e6f});
    Feed(limited, {1e6f, -1e6f, 1e6f, -1e6f});
    EXPECT_EQ(Octaves(wild), Octaves(limited));
}

// The mean of no channels is 0 / 0, not a number, which is analysed as -1e6.
TEST(SpectrumTap, TakesNotANumberFromABlockWithoutChannels) {
    SpectrumTap none(kRate), lowest(kRate);
    // With no channels to read, the null planes must not be touched.
    const float* planes[] = {nullptr, nullptr};
    none.Feed(SpectrumTap::kChannelMean, planes, 0, 4);
    Feed(lowest, {-1e6f, -1e6f, -1e6f, -1e6f});
    // A size of 8 reads four samples, just the ones that were fed. The next check makes sure that
    // the equality does not merely compare silence.
    const Samples expected = Octaves(lowest, {.FftSize = 8});
    ASSERT_THAT(expected, testing::Contains(testing::Gt(1e9)));
    EXPECT_EQ(Octaves(none, {.FftSize = 8}), expected);
}

TEST(SpectrumTap, UnservedRequestsChangeNothing) {
    SpectrumTap tap(kRate);
    Feed(tap, Sine1000Hz(1));
    const float* bands = Ask(tap);
    const Samples before(bands, bands + kOctaveCount);
    // The ring is emptied after the first answer. A request that was analysed all the same would
    // write zeros over the bands, so their old values show that it was not.
    tap.ClearRing();

    // A size must be a power of two, at least 4, and fit the ring: 65536 would need 32768 samples,
    // more than a rate of 32000 provides.
    const Request requests[] = {{.FftSize = 0},     {.FftSize = 2},        {.FftSize = 1000},
                                {.FftSize = 65536}, {.FftSize = 1u << 31}, {.Operation = 1},
                                {.Size = 9}};
    for (const Request& request : requests) EXPECT_EQ(Ask(tap, request), nullptr) << request.FftSize;
    EXPECT_EQ(Samples(bands, bands + kOctaveCount), before);
}

TEST(SpectrumTap, ServesWhatItsRingHoldsAtAnySampleRate) {
    // Half the FFT size must be smaller than the ring. 1024 needs 512 samples, which fit at a rate
    // of 513 but not at 511. At the highest rate the ring stops growing with the rate, so 1 << 22
    // is refused.
    const struct {
        int32_t Rate;
        uint32_t FftSize;
        bool Served;
    } cases[] = {
        {-48000, 4, false}, {0, 4, false},      {1, 4, false},           {3, 4, true},
        {513, 1024, true},  {511, 1024, false}, {INT32_MAX, 1024, true}, {INT32_MAX, 1 << 22, false}};
    for (const auto& c : cases) {
        SpectrumTap tap(c.Rate);
        Feed(tap, Sine1000Hz(1));
        EXPECT_EQ(Ask(tap, {.FftSize = c.FftSize, .Integrate = true, .Resolution = 48}) != nullptr, c.Served)
            << c.Rate;
    }
}

// Stepping back by the whole ring would find no samples: at a sample rate that is a power of two, twice the
// rate would analyse silence.
TEST(SpectrumTap, RefusesASizeThatWouldTakeTheWholeRing) {
    const struct {
        int32_t Rate;
        uint32_t WholeRing;
    } cases[] = {{512, 1024}, {8192, 1 << 14}, {32768, 1 << 16}, {1 << 20, 1 << 21}, {INT32_MAX, 1 << 21}};
    for (const auto& c : cases) {
        SpectrumTap tap(c.Rate);
        Feed(tap, Sine1000Hz(1));
        // A smaller request is served first, so that there are non-zero bands which the refused
        // one could spoil.
        const float* bands = Ask(tap, {.FftSize = std::min(c.WholeRing / 2, kFftSize), .Integrate = true});
        ASSERT_NE(bands, nullptr) << c.Rate;
        const Samples before(bands, bands + kOctaveCount);
        ASSERT_THAT(before, testing::Contains(testing::Gt(0))) << c.Rate;

        EXPECT_EQ(Ask(tap, {.FftSize = c.WholeRing, .Integrate = true}), nullptr) << c.Rate;
        EXPECT_EQ(Samples(bands, bands + kOctaveCount), before) << c.Rate;
    }
}

// The requests read all but one slot of the ring, so the audio thread is always writing into the part being
// read.
TEST(SpectrumTap, AnswersWhileItIsFed) {
    SpectrumTap tap(33);
    // Each sample is 0.5, so the answer is the same wherever in the stream the request lands. A
    // gap or a stale zero would change it.
    const Samples block(16, 0.5f);
    std::jthread audio([&](const std::stop_token& stop) {
        while (!stop.stop_requested()) Feed(tap, block);
    });

    SpectrumTap reference(33);
    // One round is not enough: as the ring's own tests show, a new ring takes one sample fewer
    // than it does after a read. The first answer would therefore still include a zero.
    for (int round = 0; round < 2; ++round) {
        Feed(reference, Samples(64, 0.5f));
        Ask(reference, {.FftSize = 64});
    }
    const Samples steady = Octaves(reference, {.FftSize = 64});
    ASSERT_THAT(steady, testing::Contains(testing::Gt(0)));

    while (Octaves(tap, {.FftSize = 64}) != steady) std::this_thread::yield();
    // Once the answer has been steady, no later request may differ, however the two threads
    // interleave.
    for (int round = 0; round < 2000; ++round) ASSERT_EQ(Octaves(tap, {.FftSize = 64}), steady);
}

}  // namespace
}  // namespace qxdsp
