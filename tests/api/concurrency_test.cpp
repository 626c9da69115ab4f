// Hammers the control side against a running audio thread. ThreadSanitizer is the main judge.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "api/instance.h"
#include "params/param_queue.h"
#include "support/tunings.h"

namespace qxdsp::test {
namespace {

// Processes blocks on a thread of its own from construction on. The destructor of the jthread
// requests the stop and joins, so the host must outlive this object.
class AudioThread {
public:
    explicit AudioThread(Host& host)
        : Thread([this, &host](const std::stop_token& stop) {
              while (!stop.stop_requested()) {
                  host.Process(Programme(48));
                  Blocks.fetch_add(1, std::memory_order_relaxed);
                  std::this_thread::yield();
              }
          }) {}

    // Relaxed, so that the test itself orders nothing between the two sides.
    void AwaitBlock() const {
        // Ends as soon as the count moves, so the block that it saw finish may have begun before
        // the call.
        for (const int seen = Blocks.load(std::memory_order_relaxed);
             Blocks.load(std::memory_order_relaxed) == seen;) {
            std::this_thread::yield();
        }
    }

private:
    // Must stay ahead of `Thread`: the thread counts here as soon as it starts, and members are
    // destroyed in reverse order, so the counter outlives it.
    std::atomic<int> Blocks = 0;
    std::jthread Thread;
};

// The answers are thrown away, because only the access itself is under test. Every id is tried on
// every slot, whether or not it means anything there.
void ReadEverything(Host& host, bool tapsOn) {
    for (const uint8_t tap : {uint8_t{0}, uint8_t{1}}) {
        for (int32_t slot = 0; slot <= ComponentId_SCal; ++slot) {
            for (int32_t id = 0; id <= SCalData_EQBand; ++id)
                host.Ask(slot, id, tap, tapsOn, true, uint32_t{256}, int32_t{1});
        }
    }
    for (const int32_t id : {ApiDataId_InputLevelMeters, ApiDataId_OutputLevelMeters, ApiDataId_DSPCycleCount,
                             ApiDataId_SoftMuteIsMuted, ApiDataId_ParamBytesSent, ApiDataId_SendRate}) {
        host.Ask(kApi, id);
    }
}

// One round of control calls, which depends on nothing but `round`. Hosts given the same rounds in
// the same order therefore receive the same settings, and the module test relies on that when it
// replays them. Odd rounds dispose of the slot before creating it; even rounds create it directly.
void Storm(Host& host, int round) {
    const bool odd = round % 2 != 0;
    const int32_t slot = round % (ComponentId_SCal + 1);
    if (odd) host.Dispose(slot);
    host.Create(slot);
    for (const auto tune : kTuneEffect) tune(host);

    TuneFir(host, 0, WavyCurve(static_cast<float>(round)), odd ? 64 : 200);
    TuneCurveFit(host, 1, round % 25);
    Tune(host, ComponentId_SCal, SCalParam_EnableCurveL, odd);
    Tune(host, ComponentId_SCal, SCalParam_SineL, odd);
    // Rounds 4, 9, 14 and so on pass 0, the others -1.
    Tune(host, ComponentId_SCal, SCalParam_Analyze, static_cast<int16_t>(round % 5 == 4 ? 0 : -1),
         uint8_t{1});
    Tune(host, ComponentId_Surround, SurroundParam_EnableSurround2, odd);
    Tune(host, kApi, ApiParamId_CleanBuffers, 0);
    QXDSPAPI_SetInputGain(host.Instance, 1.0f / static_cast<float>(round + 1));
    QXDSPAPI_SetIOFormat(host.Instance, &host.Format, &host.Format);
    QXDSPAPI_Clear(host.Instance, ComponentId_All);
    QXDSPAPI_OnIdle(host.Instance);
    host.Ask(kApi, ApiDataId_Mute, odd);
    host.Ask(kApi, ApiDataId_CaptureLevelMeters, true);
    ReadEverything(host, round % 3 != 2);
}

constexpr int kRounds = 30;

void WeatherTheStorm(Host& host) {
    ApplyFullLoad(host);
    // Joined when this function returns, so the caller may then process the host on its own
    // thread.
    const AudioThread audio(host);
    for (int round = 0; round < kRounds; ++round) {
        Storm(host, round);
        // Without this wait a fast control side could finish all rounds before a single block had
        // run.
        audio.AwaitBlock();
    }
}

TEST(Concurrency, TheHostPathComesOutUnharmed) {
    Host stormed, quiet;
    WeatherTheStorm(stormed);
    // Both hosts get the same full load last, so any difference in the output is state that the
    // storm left behind.
    for (Host* host : {&stormed, &quiet}) ApplyFullLoad(*host);
    EXPECT_EQ(stormed.Process(Programme(1000)), quiet.Process(Programme(1000)));
}

TEST(Concurrency, TheModuleEndsUpWithTheLastValueOfEveryParameter) {
    Host host(HostOptions::Simulation()), manager(HostOptions::PresetManager());
    WeatherTheStorm(host);
    host.AwaitDsp();
    // The manager gets the same calls without an audio thread, so its stored values are the
    // reference for the module's.
    ApplyFullLoad(manager);
    for (int round = 0; round < kRounds; ++round) Storm(manager, round);

    // The audio side has its own say in these.
    constexpr std::array kAlsoWrittenByProcess{ParamId_CleanBuffers, ParamId_SCalPlayToneL,
                                               ParamId_TestToneLevel, ParamId_ToneSmoothStartStopIsMuted,
                                               ParamId_SCalAnalyzeChannel};
    // A read gives the first word of a parameter; the words of one parameter always travel together.
    int compared = 0;
    for (const auto& entry : manager.Ask<ParameterListEntry>(kApi, ApiDataId_ParameterList, kParamCount)) {
        // Entries without words have no stored value to compare.
        if (entry.WordCount == 0 ||
            std::count(kAlsoWrittenByProcess.begin(), kAlsoWrittenByProcess.end(), entry.ParamId))
            continue;
        EXPECT_EQ(HiFi2_Board_ReadParameter(host.Instance->Board, static_cast<ParamId>(entry.ParamId)),
                  manager.Ask<uint32_t>(kApi, ApiDataId_StoredValues, entry.ParamId, 1).at(0))
            << entry.Name;
        ++compared;
    }
    // A list that came back empty or short would otherwise pass with little or nothing compared.
    EXPECT_GT(compared, 200);
}

}  // namespace
}  // namespace qxdsp::test
