/*
 * Plays the same signals through a fully loaded host, once with each kernel table, and demands
 * equal output. Play keeps one host for two rounds and retunes it in between, so filter and gain
 * state carries over into the second.
 */
#include "dsp/avx2/twin_test.h"
#include "support/kernel_switch.h"
#include "support/tunings.h"

namespace qxdsp::test {
namespace {

void SwitchToTheOtherWays(Host& host) {
    Tune(host, ComponentId_Voice, VoiceParam_IsStereo, false);
    Tune(host, ComponentId_Surround, SurroundParam_EnableSurround2, false);
    TuneCurveFit(host, 0, 9);
    TuneFir(host, 1, WavyCurve(6), 202);
}

// Music, then an overload, then silence, through the full load and again through the stages that it omits.
std::vector<Stereo> Play(const KernelTable& table, size_t blockFrames) {
    constexpr size_t kFrames = 4000;
    // The table is chosen before the host exists, so its start-up and tuning run with it too.
    UseKernels(table);
    Host host;
    ApplyFullLoad(host);

    std::vector<Stereo> outputs;
    const auto playAll = [&] {
        for (const Stereo& signal : {Programme(kFrames), Both(Noise(1.0, kFrames)), Both(Samples(kFrames))})
            outputs.push_back(host.Process(signal, blockFrames));
    };
    playAll();
    SwitchToTheOtherWays(host);
    playAll();
    return outputs;
}

using Avx2Chain = TwinTest;

TEST_F(Avx2Chain, GivesTheSamplesOfThePlainKernels) {
    // 13 and 441 are no multiples of eight, so frames are left over after the full vectors.
    for (const size_t blockFrames : {13, 441, 480, 512}) {
        const std::vector<Stereo> plain = Play(kPlainKernels, blockFrames);
        // Two silent chains would be equal as well, so the first output must be audible.
        ASSERT_GT(Peak(plain[0][0]), 0.01);
        EXPECT_EQ(Play(kAvx2Kernels, blockFrames), plain) << "blocks of " << blockFrames;
    }
}

}  // namespace
}  // namespace qxdsp::test
