// Each call of a search fails in turn. The fixture checks after every search that nothing is left behind.
#include <thread>

#include "transport/comm/windows/search_fixture.h"

namespace qxdsp {
namespace {

using enum SearchStatus;
using testing::Contains;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;

const std::string kResult = " Result: 0x8badca11";

// Gives what a search should end with, and should log, when this call alone fails. A step is known
// by its position in the table and not by its name, as names such as host.GetType and
// out.wave.Activate occur more than once.
struct Step {
    const char* Call;
    // Error ends the whole search, NotFound gives up the current endpoint, and Found means that
    // the search gets by without this call's answer.
    SearchStatus Outcome;
    const char* Complaint;  // null when the failure goes unmentioned
};

// The calls of a search that finds the module on a render endpoint, in order.
constexpr Step kSteps[] = {
    {"CoCreateInstance", Error, "Failed to initialize COM device interface!"},
    {"system.EnumAudioEndpoints", Error, "EnumAudioEndpoints failed!"},
    {"system.GetCount", Error, "GetCount for devices list failed!"},
    {"system.Item", Error, "Failed to get device from collection!"},
    {"out.GetId", Error, "Failed to get device id!"},
    {"out.OpenPropertyStore", Error, "Failed to open device property store!"},
    {"out.GetValue", Error, "Failed to read device GUID!"},
    {"out.QueryInterface", Error, "Endpoint interface query failed!"},
    {"out.GetDataFlow", Error, "GetDataFlow failed!"},
    {"out.Activate", Error, "Device activation failed!"},
    {"out.GetConnector", Error, "GetConnector failed!"},

    {"plug.IsConnected", NotFound, "Connector IsConnected failed!"},
    {"plug.GetConnectorIdConnectedTo", Found, nullptr},
    {"plug.GetDeviceIdConnectedTo", Found, nullptr},
    {"plug.GetConnectedTo", NotFound, "Connector GetConnectedTo failed!"},
    {"bridge.QueryInterface", NotFound, "Failed to query next connector IPart interface!"},
    {"bridge.EnumPartsIncoming", NotFound, "EnumParts failed."},
    {"bridge.incoming.GetCount", NotFound, "Failed to retrieve count of the outgoing/incoming parts!"},
    {"bridge.incoming.GetPart", NotFound, "Failed to retrieve next part from incoming parts!"},
    {"engine.GetPartType", NotFound, "GetPartType failed!"},
    {"engine.Activate", Found, nullptr},
    {"engine.Activate", Found, nullptr},
    {"engine.EnumPartsIncoming", NotFound, "EnumParts failed."},
    {"engine.incoming.GetCount", NotFound, "Failed to retrieve count of the outgoing/incoming parts!"},
    {"engine.incoming.GetPart", NotFound, "Failed to retrieve next part from incoming parts!"},
    {"host.GetPartType", NotFound, "GetPartType failed!"},
    {"host.QueryInterface", NotFound, "Failed to query starting connector IPart interface!"},
    {"engine.GetTopologyObject", NotFound, "GetTopologyObject failed!"},
    {"out.wave.GetDeviceId", NotFound, "GetDeviceId failed!"},
    {"system.GetDevice", NotFound, "GetDevice failed!"},
    {"out.wave.Activate", NotFound, "Failed to activate IKsControl interface!"},
    {"host.GetLocalId", Found, "Warning, failed to retrieve node id!"},
    {"engine descriptor", Found, "Warning, failed to retrieve pin id!"},
    {"host.IsConnected", NotFound, "Connector IsConnected failed!"},
    {"host.GetType", NotFound, "Connector GetType failed!"},

    {"host.GetType", NotFound, "IConnector GetType failed!"},
    {"host.QueryInterface", NotFound, "Connector QueryInterfacet failed!"},
    {"host.GetTopologyObject", NotFound, "GetTopologyObject failed!"},
    {"out.wave.GetConnectorCount", NotFound, "GetConnectorCount failed!"},
    {"out.wave.GetConnector", Found, "GetConnector failed!"},
    {"bridge.GetType", Found, "Wave filter Connector GetType failed!"},
    {"out.wave.GetConnector", Found, "GetConnector failed!"},
    {"host.GetType", Found, "Wave filter Connector GetType failed!"},
    {"host.QueryInterface", Found, "Software IO connector QueryInterfacet failed!"},
    {"out.wave.GetSignalPath", Found, "GetSignalPath call failed!"},
    {"out.wave.GetConnector", Found, "GetConnector failed!"},
    {"offload.GetType", Found, "Wave filter Connector GetType failed!"},
    {"offload.QueryInterface", Found, "Software IO connector QueryInterfacet failed!"},
    {"out.wave.GetSignalPath", Found, "GetSignalPath call failed!"},
    {"out.wave.GetConnector", Found, "GetConnector failed!"},
    {"loopback.GetType", Found, "Wave filter Connector GetType failed!"},
    {"loopback.QueryInterface", Found, "Software IO connector QueryInterfacet failed!"},
    {"out.wave.GetSignalPath", Found, "GetSignalPath call failed!"},
    {"out.wave.GetDeviceId", NotFound, "GetDeviceId failed!"},
    {"system.GetDevice", NotFound, "Failed to retrieve wave filer device!"},
    {"out.wave.Activate", NotFound, "Activate ks control failed!"},

    {"PP version", NotFound, "Failed to retrieve version!"},
    {"PP list size", NotFound, "Failed to retrieve modules list size!"},
    {"PP list", NotFound, "Failed to read modules list!"},
};

using SearchFailure = SearchFixture;

// First runs a search without a failure and compares its calls with the table, then repeats the
// search once for each step with that step failing. The table is both the expected order and the
// list of failures.
TEST_F(SearchFailure, EachCallHasItsComplaintAndItsOutcome) {
    AddWithModule("out", fakes::kSpeakersGuid);
    Search();
    std::vector<std::string> calls;
    for (const Step& step : kSteps) calls.emplace_back(step.Call);
    // Has to stop the test on a mismatch: the loop takes a position in the table for the position
    // of the call, so a missing row would shift the expectations after it.
    ASSERT_THAT(System.Calls().Names(), ElementsAreArray(calls));

    for (size_t i = 0; i < std::size(kSteps); ++i) {
        const Step& step = kSteps[i];
        SCOPED_TRACE(std::to_string(i) + ": " + step.Call);
        System.Calls().FailCall(i);
        EXPECT_EQ(Search().Status, step.Outcome);

        // Takes only the first line with the result, as a caller further up may log the same
        // result again; the selector test below shows such a pair.
        const auto line = std::find_if(Lines.begin(), Lines.end(), testing::Matches(HasSubstr(kResult)));
        // Works in both directions: a step with a null complaint must leave no line with the
        // result, and any other step must leave one, so line can be dereferenced below.
        ASSERT_EQ(line != Lines.end(), step.Complaint != nullptr);
        if (!step.Complaint) continue;
        EXPECT_THAT(*line, testing::StartsWith(step.Complaint + kResult));
    }
}

// The failure falls on a call for the first endpoint or before it, so the second is there to be
// found unless the search gives up. Step 11, plug.IsConnected, gives NotFound with one endpoint
// and Found here.
TEST_F(SearchFailure, OnlyAnErrorKeepsTheSearchFromTheNextEndpoint) {
    AddWithModule("out", fakes::kSpeakersGuid);
    AddWithModule("spare", fakes::kSpeakersGuid);
    for (size_t i = 0; i < std::size(kSteps); ++i) {
        System.Calls().FailCall(i);
        EXPECT_EQ(Search().Status, kSteps[i].Outcome == Error ? Error : Found) << i << ": " << kSteps[i].Call;
    }
}

// Adds a topology filter on the way and fails one of its calls at a time. A failure at the jack or
// the mux is reported again, with the same result, by the step that contains it, whereas one at
// the demux only makes the device a mismatch.
TEST_F(SearchFailure, ASelectorThatCannotBeSetEndsTheWalk) {
    AddWithModule("out", fakes::kSpeakersGuid);
    System.InsertTopologyFilter("out");
    const std::string inFirstStep = "Failed to find connector part!" + kResult;
    const struct {
        const char* Call;
        std::string Complaint;
        std::string Verdict;
    } cases[] = {
        {"jack.GetLocalId", "IPart interface GetLocalId failed!", inFirstStep},
        {"mux.SetSelection", "Failed to select input selector!", inFirstStep},
        {"demux.SetSelection", "Failed to select output selector!", "Device does not match."},
    };
    for (const auto& c : cases) {
        System.Calls().FailCall(c.Call);
        EXPECT_EQ(Search().Status, NotFound);
        EXPECT_THAT(std::vector(Lines.end() - 3, Lines.end()),
                    ElementsAre(c.Complaint + kResult, c.Verdict, "Software IO connector not found!"));
    }
}

// The module sits on the offload pin, and the host pin comes before it. A failed signal path or
// local id costs the host pin alone. A failed type or interface query ends the listing: at the
// bridge before any pin is kept, at the offload pin with the host pin already kept.
TEST_F(SearchFailure, ACapturePinIsLostAloneOrWithAllThatFollowIt) {
    AddWithModule("in", fakes::kSpeakersGuid, eCapture);
    Query.DataFlow = EndpointFlow_Capture;
    const struct {
        const char* Call;
        std::string Complaint;
        std::vector<uint32_t> Pins;
    } cases[] = {
        {"in.wave.GetSignalPath", "GetSignalPath call failed!", {kOffloadPin}},
        {"host.GetLocalId", "Failed to read connector local id!", {kOffloadPin}},
        {"bridge.GetType", "Wave filter Connector GetType failed!", {}},
        {"offload.QueryInterface", "Software IO connector QueryInterfacet failed!", {kHostPin}},
    };
    for (const auto& c : cases) {
        System.Calls().FailCall(c.Call);
        Search();
        EXPECT_THAT(Lines, Contains(c.Complaint + kResult));
        EXPECT_EQ(PinsProbed(), c.Pins) << c.Call;
    }
}

// On a new thread, where a single CoUninitialize would end the caller's membership of the apartment.
TEST_F(SearchFailure, TheCallersApartmentOutlivesAMissingEnumerator) {
    System.Calls().FailCall("CoCreateInstance");
    std::thread([&] {
        // S_OK says that this is the thread's first entry, so the thread holds exactly one
        // membership that the search could wrongly use up.
        ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
        EXPECT_EQ(Search().Status, Error);
        // Is refused only while the thread is still in the multithreaded apartment; had the search
        // left once too often, this call would succeed. A refused call adds no membership, so the
        // one CoUninitialize below balances the entry above.
        EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), RPC_E_CHANGED_MODE);
        CoUninitialize();
    }).join();
}

}  // namespace
}  // namespace qxdsp
