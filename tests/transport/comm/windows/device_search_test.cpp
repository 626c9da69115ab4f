/*
 * Runs the Windows device search over a fake audio system and checks which endpoint, filter and
 * pin it settles on. A test adds endpoints, adjusts Query and calls Search, which visits the
 * endpoints in the order they were added. For each it walks the parts from the connector to the
 * wave filter, gathers candidate pins and probes them for the module. The log lines show steps
 * that the result alone does not reveal, such as the branch taken or the call that failed.
 */
#include "transport/comm/windows/search_fixture.h"

namespace qxdsp {
namespace {

using fakes::FakeDevice;
using fakes::FakePart;
using fakes::kSpeakersGuid;
using fakes::PartKind;
using testing::_;
using testing::Contains;
using testing::ElementsAre;
using testing::FieldsAre;
using testing::IsSupersetOf;

constexpr const char* kHeadsetGuid = "{99999999-8888-7777-6666-555555555555}";

using DeviceSearch = SearchFixture;

TEST_F(DeviceSearch, LogsItsWayToTheOffloadPinOfTheChosenEndpoint) {
    AddWithModule("headset", kHeadsetGuid);
    FakeDevice& wave = AddWithModule("speakers", kSpeakersGuid);
    // Has the wanted GUID too, but the search ends at the first endpoint that has both the GUID
    // and the module.
    AddWithModule("never reached", kSpeakersGuid);
    Query.EndpointId = GuidOf(kSpeakersGuid);

    const DspLocation location = Search();
    ASSERT_THAT(location, FieldsAre(SearchStatus::Found, EndpointFlow_Render, _, kOffloadPin, 1));
    // The cast selects the IKsControl part of the fake, whose address may differ from that of the
    // whole object.
    EXPECT_EQ(location.KsControl->Address(), static_cast<IKsControl*>(&wave));
    // GetSignalPath fails here without harm, because the offload pin was collected before it.
    EXPECT_EQ(Log.str(), R"(Chosen Device GUID: {11111111-2222-3333-4444-5555555555ab
Devices count: 3
*********************************
next device
Current device id: headset
Device GUID: {99999999-8888-7777-6666-555555555555
*********************************
next device
Current device id: speakers
Device GUID: {11111111-2222-3333-4444-5555555555ab
next connector
----- Connector details! ConnectorIdConnectedTo: bridge DeviceIdConnectedTo: speakers.wave
Calling IAudioInputSelector::Activate()...
End of parts; replacing connector
Trying to read offload pin id...
Calling GetTopologyObject()...
Calling GetDeviceId()...
DeviceId = speakers.wave
Calling GetDevice()...
Calling IMMDevice::Activate()...
Calling IPart::GetLocalId()...
Calling IKsCOntrol::KsProperty()...
next connector
end of connectors
GetSignalPath call failed! Result: 0x80070490
Begging to look for a connector that supports PP API...
Using pin id: 12
Testing PP API; comparing versions...
Obtaining modules list...
Modules count: 1 modules size: 156
Module id: {d46f9d72-81a4-47fd-b301-8e39d17c0981}, type MFX, version 1.0, name Effects
)");
}

TEST_F(DeviceSearch, FindsNothingWithoutTheWantedEndpoint) {
    Query.DataFlow = EndpointFlow_Any;
    EXPECT_EQ(Search().Status, SearchStatus::NotFound);
    EXPECT_THAT(Lines, ElementsAre("Devices count: 0"));

    AddWithModule("headset", kHeadsetGuid);
    AddWithModule("nameless", kSpeakersGuid);
    // Without its GUID text the endpoint can't match, although it was added with the wanted one.
    // It is passed over and is not an error.
    System.Device("nameless").GuidText.reset();
    Query.EndpointId = GuidOf(kSpeakersGuid);
    EXPECT_THAT(Search(), FieldsAre(SearchStatus::NotFound, EndpointFlow_Any, _, 0, 0));
    EXPECT_EQ(Lines.back(), "Device GUID: {00000000-0000-0000-0000-000000000000");
}

TEST_F(DeviceSearch, AnEndpointWhoseGuidDoesNotConvertIsAnError) {
    // This text exists but does not parse, which ends the search with an error even though the
    // module is there.
    AddWithModule("speakers", "{1111}");
    EXPECT_EQ(Search().Status, SearchStatus::Error);
    EXPECT_THAT(Lines.back(), testing::StartsWith("Failed to convert device GUID! Result: 0x8"));
}

TEST_F(DeviceSearch, ACaptureEndpointOffersThePinsOnItsSignalPath) {
    AddWithModule("microphone", kHeadsetGuid, eCapture);
    System.InsertTopologyFilter("microphone");
    // The search as the fixture sets it up does not take a capture endpoint; the loop below asks
    // for that direction, then for any.
    EXPECT_EQ(Search().Status, SearchStatus::NotFound);

    for (const uint32_t flow : {EndpointFlow_Capture, EndpointFlow_Any}) {
        Query.DataFlow = flow;
        // The location names the direction of the endpoint found, even when the query said any.
        EXPECT_THAT(Search(), FieldsAre(SearchStatus::Found, EndpointFlow_Capture, _, kOffloadPin, 1));
        EXPECT_THAT(PinsProbed(), ElementsAre(kHostPin, kOffloadPin));
        // For capture the engine is not asked for an offload pin, so both candidates come from the
        // signal path.
        EXPECT_THAT(System.Calls().Names(), Contains("engine descriptor").Times(0));
    }
}

TEST_F(DeviceSearch, SelectorsAreSetToThePathAndAFilterWithoutAnEngineWidensTheCandidates) {
    AddWithModule("speakers", kSpeakersGuid);
    FakeDevice& filter = System.InsertTopologyFilter("speakers");
    EXPECT_EQ(Search().PinId, kOffloadPin);
    // The added filter has no engine to give an offload pin. That costs a warning, and the host
    // pin becomes a candidate as well; without such a filter the offload pin alone is probed.
    EXPECT_THAT(PinsProbed(), ElementsAre(kHostPin, kOffloadPin));
    // A selector is set to the part that precedes it on the path: the mux to the jack, the demux
    // to the mux.
    EXPECT_EQ(filter.Part("mux").Selection, filter.Part("jack").LocalId);
    EXPECT_EQ(filter.Part("demux").Selection, filter.Part("mux").LocalId);
    EXPECT_THAT(Lines, IsSupersetOf({"Input selector activated", "Output selector activated",
                                     "Warning, failed to retrieve pin id! Result: 0x80070490"}));
}

TEST_F(DeviceSearch, PinsOfAnEarlierEndpointStayCandidates) {
    System.AddEndpoint("headset", kHeadsetGuid).Dsp.OffloadPinOfNode[kHostPin] = 4;
    AddWithModule("speakers", kSpeakersGuid);
    EXPECT_EQ(Search().PinId, kOffloadPin);
    // The headset offers pin 4, which lacks the module. The speakers add their own pin to the same
    // list, so 4 is probed again before it.
    EXPECT_THAT(PinsProbed(), ElementsAre(4, 4, kOffloadPin));
}

TEST_F(DeviceSearch, AsksTheAcpOfEachEndpointInTurn) {
    // Has a PP module but no ACP that answers, so the search must move on to the speakers.
    AddWithModule("headset", kHeadsetGuid);
    FakeDevice& wave = System.AddEndpoint("speakers", kSpeakersGuid);
    wave.Dsp.AcpModules = {fakes::kAmdModule};
    Query = {GuidOf(fakes::kAmdModule), {}, EndpointFlow_Render, SearchMode::Acp};

    const DspLocation location = Search();
    ASSERT_THAT(location, FieldsAre(SearchStatus::Found, EndpointFlow_Render, _, kOffloadPin, 0));
    EXPECT_EQ(location.KsControl->Address(), static_cast<IKsControl*>(&wave));
}

TEST_F(DeviceSearch, TakesASecondBranchAfterAFailedCallButNotAfterADeadEnd) {
    FakeDevice& wave = AddWithModule("speakers", kSpeakersGuid);
    FakePart& side = wave.Add("side", PartKind::Subunit, 30);
    wave.Add("stub", PartKind::Subunit, 31).Feed(side);
    auto& branches = wave.Part("bridge").Incoming.Parts;
    // Puts the side branch ahead of the one that leads to the connector, so it is walked first.
    branches.insert(branches.begin(), &side);

    // The stub leads nowhere, and that gives up the whole endpoint although the second branch
    // would have succeeded.
    EXPECT_EQ(Search().Status, SearchStatus::NotFound);
    EXPECT_THAT(Lines, IsSupersetOf({"EnumParts failed. Result: 0x80070490 This is error is expected.",
                                     "Device does not match.", "Software IO connector not found!"}));

    // An empty answer that reports success is a dead end just like the failed enumeration.
    wave.Part("stub").SucceedsWithoutAList = true;
    EXPECT_EQ(Search().Status, SearchStatus::NotFound);
    EXPECT_THAT(Lines, Contains("No parts were found!"));

    // A failed call on the stub, unlike a dead end, lets the walk go on to the second branch.
    System.Calls().FailCall("stub.GetPartType");
    EXPECT_EQ(Search().Status, SearchStatus::Found);
}

TEST_F(DeviceSearch, PassesOverAnEndpointThatIsPluggedIntoNothing) {
    AddWithModule("headset", kHeadsetGuid);
    // With no peer, both connected IDs are logged as empty and GetConnectedTo fails. This passes
    // over the headset and does not end the search.
    System.Device("headset").Part("plug").Peer = nullptr;
    AddWithModule("speakers", kSpeakersGuid);
    EXPECT_EQ(Search().Status, SearchStatus::Found);
    EXPECT_THAT(Lines,
                IsSupersetOf({"----- Connector details! ConnectorIdConnectedTo:  DeviceIdConnectedTo: ",
                              "Connector GetConnectedTo failed! Result: 0x80070490"}));
}

TEST_F(DeviceSearch, TheDumpListsTheEndpointsOfBothDirections) {
    System.AddEndpoint("speakers", kSpeakersGuid);
    System.AddEndpoint("micro \xC3\xA9", kHeadsetGuid, eCapture);
    EXPECT_EQ(DumpAudioEndpoints(Log), 0);
    EXPECT_THAT(Log.TakeLines(), IsSupersetOf({"Devices count: 2", "Current device id: speakers",
                                               "Current device id: micro \xC3\xA9"}));
    // Without the device enumerator there is nothing to list, and the dump returns -1.
    System.Calls().FailCall("CoCreateInstance");
    EXPECT_EQ(DumpAudioEndpoints(Log), -1);
}

}  // namespace
}  // namespace qxdsp
