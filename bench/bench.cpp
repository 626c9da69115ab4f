// Times the host path at 48000 Hz in blocks of 480 frames, on the plain and on the AVX2 kernels.
// The two take turns and the median turn counts, so that a busy machine disturbs their ratio little.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include "dsp/fir.h"
#include "dsp/stereo_block.h"
#include "support/kernel_switch.h"
#include "support/tunings.h"

namespace qxdsp::test {
namespace {

constexpr int32_t kBlockFrames = 480;
constexpr int32_t kTurnFrames = 10 * kBlockFrames;
constexpr int kTurns = 200;

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// `process` takes the two planes of a block. Returns nanoseconds per frame.
template <class Process>
double TimeTurn(const KernelTable& table, Stereo signal, Process& process) {
    UseKernels(table);
    const auto start = std::chrono::steady_clock::now();
    for (int32_t i = 0; i < kTurnFrames; i += kBlockFrames) process(&signal[0][i], &signal[1][i]);
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
           kTurnFrames;
}

template <class Process>
void Compare(benchmark::State& state, const Stereo& signal, Process process) {
    std::vector<double> plain, avx2;
    while (state.KeepRunning()) {
        plain.push_back(TimeTurn(kPlainKernels, signal, process));
        if (ProcessorHasAvx2()) avx2.push_back(TimeTurn(kAvx2Kernels, signal, process));
    }
    state.counters["plain"] = Median(plain);
    if (ProcessorHasAvx2()) state.counters["avx2"] = Median(avx2);
}

void CompareHost(benchmark::State& state, const Stereo& signal, Host& host) {
    Compare(state, signal, [&](int32_t* left, int32_t* right) { host.Process(left, right, kBlockFrames); });
}

// Through the exports, so the time includes the gains and the mixing around the effect.
void Effect(benchmark::State& state, int32_t slot) {
    Host host;
    EnableAtUnity(host);
    host.Create(slot);
    kTuneEffect.at(slot)(host);
    CompareHost(state, Programme(kTurnFrames), host);
}

// Music comes first in any case, so that silence meets filters and dynamics that are dying away.
void WholeLoad(benchmark::State& state, const Stereo& signal) {
    Host host;
    ApplyFullLoad(host);
    host.Process(Programme(kTurnFrames), kBlockFrames);
    CompareHost(state, signal, host);
}

struct FirChannel {
    FirChannel() {
        Filter.Init(Taps, FixedTaps.data(), kFirMaxTaps, History.data());
        const Samples taps = Noise(0.05, kFirMaxTaps);
        std::copy(taps.begin(), taps.end(), FixedTaps.begin());
    }

    void Process(int32_t* plane) { Filter.Process(plane, plane, kBlockFrames, Scratch.data()); }

    FirFilter Filter{};
    FirTaps Taps{};
    std::array<Setting<Q23Word>, kFirMaxTaps> FixedTaps{};
    std::array<Q23Word, kFirMaxTaps> History{};
    std::array<Q23Word, kFirMaxTaps + kBlockFrames> Scratch{};
};

void Fir(benchmark::State& state) {
    PerChannel<FirChannel> channels;
    Compare(state, Programme(kTurnFrames), [&](int32_t* left, int32_t* right) {
        channels[0].Process(left);
        channels[1].Process(right);
    });
}

BENCHMARK_CAPTURE(Effect, Voice, ComponentId_Voice)->Iterations(kTurns);
BENCHMARK_CAPTURE(Effect, Surround, ComponentId_Surround)->Iterations(kTurns);
BENCHMARK_CAPTURE(Effect, Detail, ComponentId_Detail)->Iterations(kTurns);
BENCHMARK_CAPTURE(Effect, Bass, ComponentId_Bass)->Iterations(kTurns);
BENCHMARK_CAPTURE(Effect, AutoLevel, ComponentId_AutoLevel)->Iterations(kTurns);
BENCHMARK_CAPTURE(Effect, SCal, ComponentId_SCal)->Iterations(kTurns);
BENCHMARK(Fir)->Name("Fir/512 taps")->Iterations(kTurns);
BENCHMARK_CAPTURE(WholeLoad, music, Programme(kTurnFrames))->Iterations(kTurns);
BENCHMARK_CAPTURE(WholeLoad, silence, Both(Samples(kTurnFrames)))->Iterations(kTurns);

// The usual columns would show the time of both tables together.
class TableReporter : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context&) override {
        std::printf("%-22s %9s %9s %7s\n", "ns per stereo frame", "plain", "AVX2", "ratio");
        return true;
    }

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration) continue;
            const double plain = run.counters.at("plain");
            std::printf("%-22s %9.1f", run.run_name.function_name.c_str(), plain);
            if (const auto avx2 = run.counters.find("avx2"); avx2 != run.counters.end())
                std::printf(" %9.1f %7.1f", avx2->second.value, plain / avx2->second.value);
            std::printf("\n");
        }
    }
};

}  // namespace
}  // namespace qxdsp::test

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    qxdsp::test::TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}
