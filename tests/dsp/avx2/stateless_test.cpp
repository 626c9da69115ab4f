/*
 * Feeds random blocks to the plain and the AVX2 kernel tables and demands results equal to the
 * last bit. A trial draws its length, parameters and signals from the fixture, runs each table on
 * its own copy or output, and compares the two. The fixture's generator starts from its default
 * seed in every test, so a trial number in a failure message leads to the same data on the next
 * run.
 */
#include <functional>

#include "dsp/avx2/twin_test.h"
#include "dsp/fir.h"

namespace qxdsp::test {
namespace {

using Avx2Stateless = TwinTest;

TEST_F(Avx2Stateless, GainsAndMixesEqualTheirTwins) {
    for (int trial = 0; trial < 1000; ++trial) {
        const int32_t n = AnyLength();
        const Q23Word g = AnyWord(), h = AnyWord();
        const int32_t target = Between(0, 2);  // in place on either input, or apart

        using Call = std::function<void(const KernelTable&, Q23Word*, Q23Word*, Q23Word*)>;
        // CrossFeed, HardClip and RemoveHeadroom are handed no output plane, so target makes no
        // difference to them.
        const std::pair<const char*, Call> calls[] = {
            {"GainBlock", [&](auto& k, auto a, auto, auto out) { k.GainBlock(a, out, n, g); }},
            {"MixAddGain", [&](auto& k, auto a, auto, auto out) { k.MixAddGain(a, out, n, g); }},
            {"MixWeighted", [&](auto& k, auto a, auto b, auto out) { k.MixWeighted(a, b, out, n, g, h); }},
            {"MixAdd", [&](auto& k, auto a, auto b, auto out) { k.MixAdd(a, b, out, n); }},
            {"CrossFeed", [&](auto& k, auto a, auto b, auto) { k.CrossFeed(a, b, n, g); }},
            {"HardClip", [&](auto& k, auto a, auto, auto) { k.HardClip(a, n, g, h); }},
            {"RemoveHeadroom", [&](auto& k, auto a, auto, auto) { k.RemoveHeadroom(a, n); }},
        };
        const std::vector<Samples> input = AnySignals(3, n);
        for (const auto& [name, call] : calls) {
            // Fresh copies for every kernel, since calls in place destroy their input.
            std::vector<Samples> plain = input, vector = input;
            call(kPlainKernels, plain[0].data(), plain[1].data(), plain[target].data());
            call(kAvx2Kernels, vector[0].data(), vector[1].data(), vector[target].data());
            // Compares all three planes, so a stray write to an input fails as a wrong output
            // does.
            ASSERT_EQ(vector, plain) << name << ", trial " << trial;
        }
    }
}

TEST_F(Avx2Stateless, HarmonicGeneratorEqualsItsTwin) {
    for (int trial = 0; trial < 2000; ++trial) {
        const int32_t n = AnyLength(), shift = Between(0, 7);
        Samples plain = AnySignal(n), vector = plain;
        kPlainKernels.HarmonicGenerator(plain.data(), n, shift);
        kAvx2Kernels.HarmonicGenerator(vector.data(), n, shift);
        ASSERT_EQ(vector, plain) << "trial " << trial;
    }
}

TEST_F(Avx2Stateless, FirEqualsItsTwin) {
    for (int trial = 0; trial < 600; ++trial) {
        const int32_t count = OneOf({kFirMaxTaps, 64 * Between(1, 8), 4 * Between(1, kFirMaxTaps / 4)});
        const int32_t shift = OneOf({0, 0, 1, Between(0, kFirSaturatingShift), kFirSaturatingShift});
        const int32_t n = AnyLength();
        Samples taps = AnySignal(count);
        // AnySignal makes words, but Convolve gets its taps as ValueOf returns them.
        for (int32_t& tap : taps) tap = ValueOf(tap);
        // The first output reaches back count - 1 samples. With 64 taps and n = 10 that makes 73
        // samples, and the block starts at index 63.
        const Samples input = AnySignal(count - 1 + n);

        Samples plain(n), vector(n);
        kPlainKernels.Convolve(taps, shift, input.data() + count - 1, plain.data(), n);
        kAvx2Kernels.Convolve(taps, shift, input.data() + count - 1, vector.data(), n);
        ASSERT_EQ(vector, plain) << "trial " << trial;
    }
}

}  // namespace
}  // namespace qxdsp::test
