/*
 * Checks PPModuleChannel, which finds its module when it is constructed and then sends parameters,
 * flags and handles to the fake driver. The fixture opens a channel before each test and clears
 * the traces of the search, so the log and the call list start empty.
 */
#include "transport/comm/pp_module_channel.h"

#include <gmock/gmock.h>

#include "transport/comm/test_filter.h"

namespace qxdsp {
namespace {

using fakes::CallLog;
using testing::ElementsAre;
using testing::FieldsAre;
using testing::IsEmpty;

class PpChannel : public testing::Test {
protected:
    PpChannel() { Open(); }

    void Open() {
        // Replaces an earlier channel, whose destructor runs first. The new one searches at once,
        // so the driver has to be set up before this call.
        Channel.emplace(DspQuery{GuidOf(fakes::kIntelModule), {}, EndpointFlow_Any, SearchMode::PpApi}, Log);
        Log.TakeLines();
        Filter.Calls.FailNone();
    }

    // Declared before the channel and so destroyed after it: the channel's control refers to the
    // filter, which expects no open control at its end.
    TestFilter Filter;
    TestLog Log;
    std::optional<PPModuleChannel> Channel;
};

// The driver checks the stream that each request names.
TEST_F(PpChannel, SendsAndLogsForTheEndpointThatWasFound) {
    const fakes::Bytes data(100, 0xA5);
    std::ostringstream address;
    address << &Filter;
    for (const bool capture : {false, true}) {
        Filter.Driver.Capture = capture;
        Open();
        EXPECT_EQ(Channel->SetParameter(4096, data.data(), 100, 0, Log), 0);
        EXPECT_THAT(Filter.Driver.TakeSent(), ElementsAre(FieldsAre(4096, data)));
        EXPECT_THAT(Log.TakeLines(), ElementsAre("Setting parameter data...", "4096, 100, 5, 2, 0",
                                                 "{d46f9d72-81a4-47fd-b3018e39d17c0981", address.str()));
    }
}

TEST_F(PpChannel, IsInstantiatedOnlyWhenTheDriverSaysSo) {
    EXPECT_TRUE(Channel->IsInstantiated());
    Filter.Calls.FailCall(0);
    EXPECT_FALSE(Channel->IsInstantiated());
    // Here the request itself succeeds and the answer is no; above, the request failed.
    Filter.Driver.Instantiated = false;
    EXPECT_FALSE(Channel->IsInstantiated());
}

TEST_F(PpChannel, FlagsGoBySelector) {
    // The value comes first and the selector second.
    EXPECT_EQ(Channel->SetFlag(42, 7), 0);
    EXPECT_EQ(Filter.Driver.Flags[7], 42);
    EXPECT_THAT(Channel->GetFlag(7), FieldsAre(0, 42));
    Filter.Calls.FailCall(0);
    EXPECT_THAT(Channel->GetFlag(7), FieldsAre(CallLog::kFailure, 0));
}

TEST_F(PpChannel, ClosesTheHandleThatItOpenedAndNoOther) {
    constexpr uint64_t kHandle = 0x1122334455667788;
    Filter.Calls.FailCall(0);
    EXPECT_EQ(Channel->Open(1), CallLog::kFailure);
    // The open failed, so the destructor has nothing to close and the driver sees no second call.
    Channel.reset();
    EXPECT_THAT(Filter.Calls.Names(), ElementsAre("PP open"));

    Open();
    EXPECT_EQ(Channel->Open(kHandle), 0);
    // A second open is refused without reaching the driver, and the first handle stays open.
    EXPECT_EQ(Channel->Open(2), static_cast<HResult>(0x800401FC));
    EXPECT_THAT(Filter.Driver.OpenHandles, ElementsAre(kHandle));
    Channel.reset();
    EXPECT_THAT(Filter.Driver.OpenHandles, IsEmpty());
}

}  // namespace
}  // namespace qxdsp
