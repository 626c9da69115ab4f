// What a host hears when start-up meets a driver that is not as it should be.
#include "fakes/windows/scoped_registry_value.h"
#include "transport/windows/hardware_fixture.h"
#include "util/utf8.h"

namespace qxdsp {
namespace {

using fakes::FakeMachine;
using fakes::ScopedRegistryValue;
using test::Host;
using testing::ElementsAre;
using testing::FieldsAre;
using testing::IsEmpty;

// The reason follows "module." with no space, so the whole text must match the host's message to
// the letter. The default reason is that of a search that ran to its end without a match; a search
// cut short gives another.
Host::Error Failure(const std::string& kind, const char* reason = "Loading done, failed to find PP module!") {
    return {0, -1, "Failed to communicate with " + kind + " module." + reason};
}

class HardwareStartUp : public HardwareFixture {
protected:
    struct Life {
        std::vector<Host::Error> Errors;
        std::vector<fakes::SentParameter> Sent;
    };

    // An instance that is enabled and freed again.
    Life Live() {
        // The inner block destroys the host before the driver's record is taken and System is
        // asked what is still outstanding, so each call of Live() also checks that nothing is left
        // over once the instance is gone. The errors have to be copied out while the host still
        // exists.
        Life life;
        {
            Host host(Options());
            Enable(host);
            life.Errors = host.Errors;
        }
        life.Sent = Driver.TakeSent();
        EXPECT_EQ(System.Outstanding(), 0u);
        return life;
    }

    // FieldsAre goes by position, so the matchers follow the order of the members in Life. With no
    // arguments the error list must be empty.
    template <class... Errors>
    static auto WorksAfter(const Errors&... errors) {
        return FieldsAre(ElementsAre(errors...), ElementsAre(Enabled()));
    }

    template <class... Errors>
    static auto SendsNothingAfter(const Errors&... errors) {
        return FieldsAre(ElementsAre(errors...), IsEmpty());
    }
};

TEST_F(HardwareStartUp, TriesTheIntelOverrideBeforeTheKnownModule) {
    const ScopedRegistryValue id(kApoKey, L"OverrideISSTModuleGUID", Utf8ToWide(fakes::kOtherModule));
    // The number of failures tells how many ids were tried in vain. Here the override misses once
    // and the known module is then found.
    EXPECT_THAT(Live(), WorksAfter(Failure("iSST")));

    Driver.PpPins[kPin] = {{{fakes::kOtherModule}}};
    EXPECT_THAT(Live(), WorksAfter());

    // Such an edition has no overrides.
    Machine.ProductType = FakeMachine::kDeviceRegistryProduct;
    // The pin still holds only the override's module, so the single failure is that of the known
    // module: the override was not tried at all.
    EXPECT_THAT(Live(), SendsNothingAfter(Failure("iSST"), kNoDsp));
}

TEST_F(HardwareStartUp, TriesTheAmdOverrideBeforeBothKnownModules) {
    Machine.Vendor = FakeMachine::kAmd;
    const ScopedRegistryValue id(kApoKey, L"OverrideACPModuleGUID", Utf8ToWide(fakes::kOtherModule));
    const Host::Error miss = Failure("ACP");
    EXPECT_THAT(Live(), WorksAfter(miss));

    Driver.AcpModules = {fakes::kOtherModule};
    EXPECT_THAT(Live(), WorksAfter());

    // This module is found only after two misses, the override and the first known module, which
    // makes it the last of three. With no modules at all, all three miss and the start-up gives
    // up.
    Driver.AcpModules = {"{DEA0F608-545D-48C1-91F6-130009FA1357}"};
    EXPECT_THAT(Live(), WorksAfter(miss, miss));

    Driver.AcpModules.clear();
    EXPECT_THAT(Live(), SendsNothingAfter(miss, miss, miss, kNoDsp));
}

TEST_F(HardwareStartUp, LooksOnlyAtTheEndpointThatTheHostNames) {
    System.Device("speakers").GuidText = fakes::kOtherModule;
    EXPECT_THAT(Live(), SendsNothingAfter(Failure("iSST"), kNoDsp));
}

TEST_F(HardwareStartUp, ReportsAnIncompatibleModuleAndSendsItNothing) {
    // This is the first version above the limit in the message. The refusal stands alone in the
    // list, without kNoDsp, for the module was found.
    Driver.Answers[kVersionId] = {1, 1, 23, 0};
    const Host::Error error{0, -1,
                            "Incompatible version of DSP module 1.1.23.0. Must be less or equal 1.1.22.255."};
    for (const char* vendor : kVendors) {
        Machine.Vendor = vendor;
        EXPECT_THAT(Live(), SendsNothingAfter(error)) << vendor;
    }
}

TEST_F(HardwareStartUp, DropsAModuleThatIsNotInstantiatedIfItIsNewEnoughToSay) {
    Driver.Instantiated = false;
    Driver.Answers[kVersionId] = {1, 1, 20, 1};
    EXPECT_THAT(Live(), SendsNothingAfter(kNoDsp));

    Driver.Answers[kVersionId] = {1, 1, 20, 0};
    EXPECT_THAT(Live(), FieldsAre(IsEmpty(), testing::Not(IsEmpty())));
}

TEST_F(HardwareStartUp, SurvivesEachCallOfTheSearchFailing) {
    for (const auto& [vendor, kind] : {std::pair(FakeMachine::kIntel, "iSST"), {FakeMachine::kAmd, "ACP"}}) {
        Machine.Vendor = vendor;
        // A failure armed in the last pass for the vendor before would spoil this run, whose calls
        // serve as the script for the loop below.
        System.Calls().FailNone();
        ASSERT_THAT(Live(), WorksAfter());
        const std::vector<std::string> calls = System.Calls().Names();
        const auto position = [&](const char* name) {
            return static_cast<size_t>(std::find(calls.begin(), calls.end(), name) - calls.begin());
        };

        // The first "read" ends the search, so each call ahead of it fails once. The index is that
        // of the clean run and holds because a run makes the same calls in the same order up to
        // the failure.
        for (size_t i = 0; i < position("read"); ++i) {
            SCOPED_TRACE(vendor + (": " + calls[i]));
            System.Calls().FailCall(i);
            const Life life = Live();

            const bool atEndpoint = i < position("plug.IsConnected");
            // Only one call fails, so on AMD only the first search is cut short. The second runs
            // normally and misses with the usual reason, as the driver does not have that module.
            std::vector errors{atEndpoint ? Failure(kind, "Loading error!") : Failure(kind)};
            if (Machine.Vendor == FakeMachine::kAmd) errors.push_back(Failure(kind));
            errors.push_back(kNoDsp);

            // Which failures in the topology the search gets over is the business of its own tests.
            if (!atEndpoint && life.Errors.empty()) {
                EXPECT_THAT(life, WorksAfter());
            } else {
                EXPECT_THAT(life, FieldsAre(errors, IsEmpty()));
            }
        }
    }
}

TEST_F(HardwareStartUp, SurvivesEachRequestToTheModuleFailing) {
    for (const char* vendor : kVendors) {
        SCOPED_TRACE(vendor);
        Machine.Vendor = vendor;
        System.Calls().FailNone();
        Live();
        const std::vector<std::string> calls = System.Calls().Names();
        const auto first = std::find(calls.begin(), calls.end(), "read");
        const auto liveFailing = [&](size_t request) {
            // Requests are counted from the first "read", but FailCall wants a position among all
            // the calls, hence the offset.
            System.Calls().FailCall(first - calls.begin() + request);
            return Live();
        };

        // The version, as a test of the connection and then for good, and the DSP's platform.
        EXPECT_THAT(liveFailing(0), SendsNothingAfter(kNoDsp));
        EXPECT_THAT(liveFailing(1), FieldsAre(IsEmpty(), testing::UnorderedElementsAre(
                                                             Sent(180, {0}), Sent(181, {0}), Sent(0, {1}))));
        EXPECT_THAT(liveFailing(2), WorksAfter());
        if (Machine.Vendor == FakeMachine::kIntel) {
            // The recorded names show that the numbers above mean the requests they are meant to.
            // Intel asks one thing more before it sends, so request 3 is that question there, but
            // the send itself on AMD.
            EXPECT_THAT(std::vector(first, calls.end()),
                        ElementsAre("read", "read", "read", "PP instantiated", "send"));
            EXPECT_THAT(liveFailing(3), SendsNothingAfter(kNoDsp));
        } else {
            EXPECT_THAT(std::vector(first, calls.end()), ElementsAre("read", "read", "read", "send"));
        }
    }
}

}  // namespace
}  // namespace qxdsp
