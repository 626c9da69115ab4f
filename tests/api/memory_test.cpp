// The sanitizer's leak checker is the judge of what a failed allocation leaves behind.
#include <gtest/gtest.h>

#include "api/instance.h"
#include "fakes/failing_allocation.h"
#include "support/tunings.h"

namespace qxdsp::test {
namespace {

using fakes::FailingAllocation;

// Fails the first allocation of `action`, then the second, and so on. Returns how many it makes.
template <class Action, class Afterwards>
size_t FailEachAllocation(Action action, Afterwards afterwards) {
    // The index names the allocation that fails, and the loop ends with the first pass in which
    // none did. An action with three allocations fails at 0, 1 and 2, passes at 3 and returns 3,
    // so it must be repeatable.
    for (size_t index = 0;; ++index) {
        bool failed = false;
        {
            // The inner scope ends the failures before `afterwards` runs, so the checks may
            // allocate. HasFailed has to be read while the object still exists.
            const FailingAllocation allocation(index);
            action();
            failed = allocation.HasFailed();
        }
        afterwards(failed);
        if (!failed) return index;
    }
}

TEST(Memory, ProcessAllocatesNothing) {
    for (const HostOptions& options : {HostOptions{}, HostOptions::Simulation()}) {
        Host host(options);
        ApplyFullLoad(host);
        Tune(host, ComponentId_SCal, SCalParam_PinkNoiseL, true);
        host.Ask(ComponentId_Bass, BassData_EnableTap, uint8_t{0}, true);
        host.Ask(kApi, ApiDataId_CaptureLevelMeters, true);
        QXDSPAPI_Clear(host.Instance, ComponentId_All);
        // With flags set, the DSP must be ready before counting starts, or its start-up could be
        // mistaken for the work of Process.
        if (options.Flags) host.AwaitDsp();

        // The signal is built before the guard because a Stereo allocates. For the same reason the
        // call takes plain pointers and returns no new Stereo.
        Stereo signal = Programme(2000);
        const FailingAllocation first(0);
        host.Process(signal[0].data(), signal[1].data(), signal[0].size());
        EXPECT_FALSE(first.HasFailed());
    }
}

TEST(Memory, StartUpSurvivesEachAllocationFailing) {
    for (const HostOptions& options :
         {HostOptions{}, HostOptions::Simulation(), HostOptions::PresetManager()}) {
        DspApiContext* instance = nullptr;
        const auto start = [&] {
            instance = QXDSPAPI_Initialize(options.Flags, "iSST", options.CommandLine.c_str(), nullptr,
                                           nullptr, options.HostType);
        };
        // A null instance is accepted only when an allocation failed. SetInputGain and Free are
        // called either way, so both must cope with null.
        const auto use = [&](bool failed) {
            EXPECT_TRUE(instance || failed);
            QXDSPAPI_SetInputGain(instance, 1);
            QXDSPAPI_Free(instance);
        };
        EXPECT_GE(FailEachAllocation(start, use), 3u);
    }
}

TEST(Memory, AComponentThatCannotBeCreatedLeavesItsSlotEmpty) {
    Host host;
    for (int32_t slot = 0; slot <= ComponentId_SCal; ++slot) {
        const auto check = [&](bool failed) {
            // Set returns 1 when the component took the value and 0 when the slot is empty.
            // Processing afterwards must get past the empty slot too.
            EXPECT_EQ(host.Set(slot, EffectParam_Enable, true), failed ? 0u : 1u);
            host.Process(Programme(16));
        };
        EXPECT_GE(FailEachAllocation([&] { host.Create(slot); }, check), 1u);
    }
}

// The record is the first allocation of a creation.
TEST(Memory, AFailedCreationEmptiesItsSlotButKeepsTheHighestIdInUse) {
    Host host;
    host.Create(ComponentId_Bass);
    host.Create(ComponentId_Surround);
    host.Dispose(ComponentId_Bass);
    ASSERT_EQ(host.Instance->DSPComponentMaxId, 2);
    // Slot 2 still holds Surround when its creation fails, slot 1 is already empty. Both leave the
    // highest id at 2, and the last check shows that Surround is gone.
    for (const int32_t slot : {2, 1}) {
        const FailingAllocation first(0);
        QXDSPAPI_CreateComponent(host.Instance, ComponentType_Detail, slot, 48000, 48000);
        EXPECT_TRUE(first.HasFailed());
    }
    EXPECT_EQ(host.Instance->DSPComponentMaxId, 2);
    EXPECT_EQ(host.Set(ComponentId_Surround, EffectParam_Enable, true), 0u);
}

TEST(Memory, ASettingThatRunsOutOfMemoryLeavesTheEffectRunning) {
    Host host;
    EnableAtUnity(host);
    host.Create(ComponentId_SCal);
    Tune(host, ComponentId_SCal, EffectParam_Enable, true);
    // The count comes first, then that many floats, each -20, and a closing 16-bit word.
    const Bytes curve = Pack(uint16_t{265}, std::vector<float>(265, -20), uint16_t{64});
    const auto set = [&] {
        QXDSPAPI_SetParameter(host.Instance, ComponentId_SCal, SCalParam_BaseCurveL, 0, curve.data(),
                              static_cast<int32_t>(curve.size()));
    };
    // The last pass succeeds, so the curve is in force for the next check. There -20 dB turns the
    // amplitude 0.5 into 0.05, just under the limit of 0.06.
    EXPECT_GE(FailEachAllocation(set, [&](bool) { EXPECT_GT(Peak(host.Process(Programme(100))[0]), 0); }),
              1u);
    EXPECT_LT(Peak(SecondHalf(host.Process(Both(Sine(3000, 0.5, 480)))[0])), 0.06);
}

TEST(Memory, AllSixEffectsTakeLessThanThreeMegabytes) {
    // No allocation reaches this index, so nothing fails and the object only counts bytes. It must
    // exist before the host to count its start-up.
    const FailingAllocation none(SIZE_MAX);
    Host host;
    ApplyFullLoad(host);
    EXPECT_LT(none.Bytes(), 3'000'000u) << "even with all that has been freed again";
}

}  // namespace
}  // namespace qxdsp::test
