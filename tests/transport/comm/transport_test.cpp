/*
 * Drives the two transports, iSST for the Intel module and ACP for the AMD one, through the
 * interface they share, with a fake driver below and a fake debugger above. Building a transport
 * already runs the search, so what the driver should say is set first, and Make then clears the
 * recorded calls. Size limits, failures, trace output and exhausted memory are checked for both
 * where they should agree, and side by side where they differ.
 */
#include <gmock/gmock.h>
#include <qxdsp/qxdsp.h>

#include <numeric>

#include "fakes/failing_allocation.h"
#include "fakes/fake_debugger.h"
#include "transport/comm/acp_transport.h"
#include "transport/comm/find_no_case.h"
#include "transport/comm/isst_transport.h"
#include "transport/comm/test_filter.h"

namespace qxdsp {
namespace {

using fakes::Bytes;
using fakes::CallLog;
using testing::AllOf;
using testing::ElementsAre;
using testing::FieldsAre;
using testing::IsEmpty;
using testing::StartsWith;

constexpr auto kFailure = static_cast<uint32_t>(CallLog::kFailure);

Bytes Pattern(size_t size) {
    Bytes bytes(size);
    // Counts 1 to 255, then wraps to 0, so a shifted or cut copy does not compare equal.
    std::iota(bytes.begin(), bytes.end(), uint8_t{1});
    return bytes;
}

class Transports : public testing::Test {
protected:
    template <class Transport>
    std::unique_ptr<IAudioDspCommEx> Make(const char* module) {
        // The transport and its logger start with the same target. SetTraceTarget can later part
        // them.
        auto transport =
            std::make_unique<Transport>(Target, false, GuidOf(module), platform::Guid{}, 0,
                                        std::make_unique<AudioDspCommLogger>(Target, HostType_TraceLog));
        Filter.Calls.FailNone();
        return transport;
    }
    auto Intel() { return Make<AudioDspCommEx_iSST>(fakes::kIntelModule); }
    auto Amd() { return Make<AudioDspCommEx_ACP>(fakes::kAmdModule); }

    // Called after the transports are built when their construction should not show up in the
    // messages.
    void StartTracing() { Target.GetTrace()->Enabled = true; }

    TestFilter Filter;
    TraceTargetPtr Target = MakeTraceTarget();
};

TEST_F(Transports, CarryEverySizeUpToTheirLimitAndRefuseMoreWithoutARequest) {
    const std::pair<std::unique_ptr<IAudioDspCommEx>, uint32_t> cases[] = {{Intel(), 64000}, {Amd(), 4092}};
    for (const auto& [dsp, limit] : cases) {
        SCOPED_TRACE(limit);
        const Bytes data = Pattern(limit);
        // A null pointer is fine with size 0, and the driver still gets the empty parameter.
        EXPECT_EQ(dsp->SetParameters(7, nullptr, 0), 0u);
        EXPECT_EQ(dsp->SetParameters(4097, data.data(), limit), 0u);
        EXPECT_THAT(Filter.Driver.TakeSent(), ElementsAre(FieldsAre(7, IsEmpty()), FieldsAre(4097, data)));

        Filter.Driver.Answers[9] = data;
        Bytes read(limit);
        EXPECT_EQ(dsp->GetParameters(9, read.data(), limit), 0u);
        EXPECT_EQ(read, data);

        // Forgets the calls made so far, so that an empty list below proves that neither refusal
        // reached the driver.
        Filter.Calls.FailNone();
        // The buffer holds just limit bytes, so the size must be refused before the data is
        // touched.
        EXPECT_EQ(dsp->SetParameters(9, read.data(), limit + 1), 111u);
        EXPECT_EQ(dsp->GetParameters(9, read.data(), limit + 1), 111u);
        EXPECT_THAT(Filter.Calls.Names(), IsEmpty());
    }
}

TEST_F(Transports, AReadWritesNoMoreThanWasAskedForAndNothingAfterAFailure) {
    Filter.Driver.Answers = {{2, Pattern(2)}, {6, Pattern(6)}};
    const auto read = [](IAudioDspCommEx& dsp, uint32_t id) {
        // The fifth byte lies beyond the 4 that are asked for and must keep its 0xEE.
        Bytes out(5, 0xEE);
        const uint32_t result = dsp.GetParameters(id, out.data(), 4);
        return std::pair(result, out);
    };
    // When the driver has 2 bytes for a request of 4, iSST leaves the rest of the buffer alone and
    // ACP fills it with zeros.
    EXPECT_THAT(read(*Intel(), 2), FieldsAre(0, Bytes{1, 2, 0xEE, 0xEE, 0xEE}));
    EXPECT_THAT(read(*Amd(), 2), FieldsAre(0, Bytes{1, 2, 0, 0, 0xEE}));

    for (const auto& dsp : {Intel(), Amd()}) {
        EXPECT_THAT(read(*dsp, 6), FieldsAre(0, Bytes{1, 2, 3, 4, 0xEE}));
        // Fails the next read and no later one, so it is armed again for each transport.
        Filter.Calls.FailCall("read");
        EXPECT_THAT(read(*dsp, 6), FieldsAre(kFailure, Bytes(5, 0xEE)));
        Filter.Calls.FailCall("send");
        EXPECT_EQ(dsp->SetParameters(6, nullptr, 0), kFailure);
    }
}

TEST_F(Transports, OnlyTheProgressLogMovesToANewTraceTarget) {
    const auto intel = Intel();
    const auto amd = Amd();
    StartTracing();
    DBG_TRACE_SetSource(*Target.GetTrace(), L"OWN");
    const TraceTargetPtr worker = MakeTraceTarget();
    DBG_TRACE_SetSource(*worker.GetTrace(), L"NEW");
    worker.GetTrace()->Enabled = true;

    // The iSST lines come from its progress log and follow the new target. What the ACP transport
    // traces about a send goes to the target it was built with.
    for (const auto& [dsp, source] : {std::pair(intel.get(), "NEW["), {amd.get(), "OWN["}}) {
        const fakes::FakeDebugger debugger;
        dsp->SetTraceTarget(worker);
        dsp->SetParameters(1, nullptr, 0);
        EXPECT_THAT(debugger.Lines(), AllOf(testing::Not(IsEmpty()), testing::Each(StartsWith(source))));
    }
}

TEST_F(Transports, TheAcpTracesEachOutcomeButAnOversizedRead) {
    auto dsp = Amd();
    StartTracing();
    const fakes::FakeDebugger debugger;
    Bytes data(4093);
    Filter.Driver.Answers[197] = Pattern(4);
    // Fails the first of the three sends; the second succeeds and the third is too big. The reads
    // below follow the same pattern, but their oversized case leaves no message, so six calls give
    // five.
    Filter.Calls.FailCall("send");
    dsp->SetParameters(4096, data.data(), 4);
    dsp->SetParameters(4096, data.data(), 4);
    dsp->SetParameters(4096, data.data(), 4093);
    Filter.Calls.FailCall("read");
    dsp->GetParameters(197, data.data(), 4);
    dsp->GetParameters(197, data.data(), 4);
    dsp->GetParameters(197, data.data(), 4093);
    // Destroyed before the messages are read, so that anything its destructor traced would break
    // the exact list.
    dsp.reset();
    EXPECT_THAT(debugger.Messages(),
                ElementsAre("Failed to send parameter to ACP with error -1951544815.\n",
                            "Sent parameter with ID 4096 to ACP.\n",
                            "Failed to send parameter to ACP. Parameter data is too big (4093 bytes).\n",
                            "Failed to receive parameter from ACP with error -1951544815.\n",
                            "Received parameter with ID 197 from ACP.\n"));
}

TEST_F(Transports, AConstructorLogsAndThrowsWhyItFoundNoModule) {
    const struct {
        bool Acp;
        SearchStatus Verdict;
        std::string Message;
    } cases[] = {
        {false, SearchStatus::Error, "Loading error!"},
        {false, SearchStatus::NotFound, "Loading done, failed to find PP module!"},
        {true, SearchStatus::Error, "Loading error!"},
        {true, SearchStatus::NotFound, "Loading done, failed to find PP module!"},
        {true, SearchStatus::Found, "ACP was not found!"},
    };
    StartTracing();
    for (const auto& c : cases) {
        const fakes::FakeDebugger debugger;
        Filter.Verdict = c.Verdict;
        EXPECT_THAT([&] { c.Acp ? Amd() : Intel(); }, testing::ThrowsMessage<std::runtime_error>(c.Message));
        const std::string scope = c.Acp ? "AudioDspCommEx_ACP()\n" : "AudioDspCommEx_iSST()\n";
        // The base constructor opens and closes its scope before the derived one begins. The
        // reason is logged inside the derived scope, which the exception then closes.
        EXPECT_THAT(debugger.Messages(), ElementsAre("{ AudioDspCommEx()\n", "} AudioDspCommEx()\n",
                                                     "{ " + scope, c.Message + "\n", "} " + scope));
    }
}

// A line of the log that is lost for want of memory does not fail the call.
TEST_F(Transports, AOneShotCallSurvivesEachAllocationFailing) {
    const std::wstring module = Utf8ToWide(fakes::kIntelModule);
    Filter.Driver.Answers[1] = Pattern(4);
    for (const bool send : {false, true}) {
        std::set<uint32_t> results;
        bool done = false;
        // Round n makes allocation n fail. The loop ends with the first round that needed fewer
        // allocations, so by then each one has failed once.
        for (size_t index = 0; !done; ++index) {
            uint8_t data[4] = {};
            uint32_t result = 0;
            {
                // Limited to the call, so that the test's own allocations are not hit.
                const fakes::FailingAllocation allocation(index);
                result = send ? DSPUAPI_SendParameterData(0, module.c_str(), nullptr, 1, data, 4)
                              : DSPUAPI_ReceiveParameterData(0, module.c_str(), nullptr, 1, data, 4);
                done = !allocation.HasFailed();
            }
            results.insert(result);
            // A successful send leaves one sent entry and data[0] at 0; a successful receive
            // leaves none and sets data[0] to 1. The sum is 1 either way, and 0 after a failure.
            EXPECT_EQ(Filter.Driver.TakeSent().size() + data[0], result == 0 ? 1u : 0u) << index;
            ASSERT_EQ(Filter.OpenControls, 0);
        }
        // 14 is the Windows code for being out of memory. A plain 0 also appears, from the last
        // round if from no other.
        EXPECT_THAT(results, ElementsAre(0, 14));
    }
}

TEST(FindNoCase, GivesTheFirstOccurrenceInAnyCase) {
    const char* const text = "aAMaMd amd";
    // The "AMa" at 1 matches two letters and then fails. The search has to resume inside it to
    // find "aMd" at 3, ahead of the "amd" at 7.
    EXPECT_EQ(FindNoCase(text, "AmD"), text + 3);
    EXPECT_EQ(FindNoCase(text, ""), text);
    EXPECT_EQ(FindNoCase(text, "amd!"), nullptr);
}

}  // namespace
}  // namespace qxdsp
