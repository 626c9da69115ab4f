/*
 * Runs ProbePins against a TestFilter and checks which pin and module type it picks and what it
 * logs on the way. A test shapes the fake driver's answers, calls Probe and compares the outcome.
 * A PP module list is a head of 8 bytes, its size and its count, followed by entries of 148 bytes:
 * one module makes 156 bytes, two make 304 and three 452.
 */
#include "transport/comm/pin_probe.h"

#include <gmock/gmock.h>

#include "transport/comm/test_filter.h"

namespace qxdsp {
namespace {

using fakes::Bytes;
using fakes::kAmdModule;
using fakes::kIntelModule;
using fakes::kOtherModule;
using testing::Contains;
using testing::ElementsAre;
using testing::FieldsAre;
using testing::Optional;
using testing::StartsWith;

class PinProbe : public testing::Test {
protected:
    std::optional<ModulePin> Probe(const char* module, SearchMode mode = SearchMode::PpApi) {
        // The control is a temporary that closes when the statement ends, so no probe leaves one
        // open for the filter's destructor to find.
        return ProbePins(*Filter.OpenControl(), Filter.Pins, {GuidOf(module), {}, EndpointFlow_Render, mode},
                         Log);
    }

    TestFilter Filter;
    TestLog Log;
};

TEST_F(PinProbe, TakesTheFirstMatchOnTheLowestPinThatHasTheModule) {
    // Listed in descending order, yet probed from 10 upwards. Pin 10 has no PP interface, 11 is
    // rejected for its version although it has the module, and 12 has another module. Pin 20 wins
    // with its second entry, so 30 is never asked.
    Filter.Pins = {30, 20, 12, 11, 10};
    Filter.Driver.PpPins = {
        {11, {{{kIntelModule}}, /*InterfaceVersion=*/'2'}},
        {12, {{{kOtherModule, 2, "Other", "0"}}}},
        {20, {{{kOtherModule, 0, "A", "1"}, {kIntelModule, 1, "B", "2"}, {kIntelModule, 3, "C", "3"}}}},
        {30, {{{kIntelModule}}}},
    };
    // Type 1 comes from entry B. Entry C has the same GUID and is still logged, but it does not
    // replace the match.
    EXPECT_THAT(Probe(kIntelModule), Optional(FieldsAre(20, 1)));
    EXPECT_EQ(Log.str(), R"(Begging to look for a connector that supports PP API...
Using pin id: 10
Testing PP API; comparing versions...
Failed to retrieve version! Result: 0x80070490
Using pin id: 11
Testing PP API; comparing versions...
Version mismatch! 2
Using pin id: 12
Testing PP API; comparing versions...
Obtaining modules list...
Modules count: 1 modules size: 156
Module id: {0000000a-000b-000c-0d0e-0f0001020304}, type EFX, version 0, name Other
Module GUIDs mismatch!
Using pin id: 20
Testing PP API; comparing versions...
Obtaining modules list...
Modules count: 3 modules size: 452
Module id: {0000000a-000b-000c-0d0e-0f0001020304}, type SFX, version 1, name A
Module GUIDs mismatch!
Module id: {d46f9d72-81a4-47fd-b301-8e39d17c0981}, type MFX, version 2, name B
Module id: {d46f9d72-81a4-47fd-b301-8e39d17c0981}, type Unknown module type, version 3, name C
Module GUIDs mismatch!
)");
}

TEST_F(PinProbe, TakesTheFirstPinOnWhichTheAcpAnswers) {
    Filter.Pins = {1, 2, 3};
    // The failure hits one call: pin 1 gets it, pin 2 answers, and pin 3 is not tried.
    Filter.Calls.FailCall("ACP status");
    EXPECT_THAT(Probe(kAmdModule, SearchMode::Acp), Optional(FieldsAre(2, 0)));
    EXPECT_THAT(Log.TakeLines(), ElementsAre("Looking for a connector that supports ACP...",
                                             "Using pin id: 1", "Receiving ACP module status...",
                                             "Using pin id: 2", "Receiving ACP module status...",
                                             "Was able to receive ACP status = 8, select as ACPKsControl."));
    EXPECT_EQ(Probe(kOtherModule, SearchMode::Acp), std::nullopt);
}

// The list has 304 bytes: its head, another module and the wanted one.
TEST_F(PinProbe, ReadsOnlyTheEntriesThatWereDeliveredWhole) {
    constexpr uint32_t kHuge = 0xFFFFFFFF;
    const struct {
        const char* Fault;
        uint32_t Size, Count;
        uint32_t SizeClaimed, BytesClaimed;  // in answer to the first request and to the second
        int EntriesRead;
    } cases[] = {
        {"none", 304, 2, 304, 304, 2},
        {"a huge count", 304, kHuge, 304, 304, 2},
        {"a count whose size wraps", 304, 0x40000002, 304, 304, 2},
        {"huge sizes throughout", kHuge, 2, kHuge, kHuge, 2},
        {"more delivered than there was room for", kHuge, 9, 156, 304, 1},
        {"less delivered than announced", 304, 2, 304, 303, 1},
        {"a count below the entries", 304, 1, 304, 304, 1},
        {"half a head", 304, 2, 5, 5, 0},
        {"nothing at all", 304, 2, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Fault);
        int requests = 0;
        Filter.Driver.PpPins[TestFilter::kPin] = {
            .Modules = {{kOtherModule}, {kIntelModule}}, .Corrupt = [&](Bytes& list, uint32_t& claimed) {
                // Overwrites the head and leaves the entries intact, so a wanted module that is
                // not found was left unread on purpose.
                std::copy_n(fakes::WordBytes({c.Size, c.Count}).begin(), 8, list.begin());
                claimed = requests++ == 0 ? c.SizeClaimed : c.BytesClaimed;
            }};
        // The wanted module is the second entry, so it is found exactly when both are read.
        EXPECT_EQ(Probe(kIntelModule).has_value(), c.EntriesRead == 2);
        EXPECT_THAT(Log.TakeLines(), Contains(StartsWith("Module id: ")).Times(c.EntriesRead));
    }
}

TEST_F(PinProbe, TextsWithoutATerminatorEndWithTheirFields) {
    // 64 characters fill the field and leave no room for a terminator. Reading on would append
    // whatever follows it.
    const std::string name(64, 'n');
    const std::string version(64, 'v');
    Filter.Driver.PpPins[TestFilter::kPin] = {{{kIntelModule, 2, name, version}}};
    EXPECT_TRUE(Probe(kIntelModule));
    EXPECT_THAT(Log.TakeLines().back(), testing::EndsWith(", version " + version + ", name " + name));
}

}  // namespace
}  // namespace qxdsp
