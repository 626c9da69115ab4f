// The two DSPUAPI_ exports of the shipped library.
#include <gmock/gmock.h>

#include "fakes/windows/fake_audio_system.h"
#include "support/shipped_library.h"
#include "util/utf8.h"

namespace qxdsp {
namespace {

using fakes::Bytes;
using fakes::FakeAudioSystem;
using testing::ElementsAre;
using testing::FieldsAre;
using testing::IsEmpty;

// Stands for a module that is missing, a search that failed and arguments that can't be used; the
// printed text tells the first two apart.
constexpr uint32_t kNotFound = 0xFFFFFFFF;
// Both endpoints of the fixture carry this one module, the first behind the PP interface and the
// second behind the ACP. Which driver gets the bytes therefore shows which transport was chosen.
const std::wstring kModule = Utf8ToWide(fakes::kOtherModule);
constexpr const wchar_t* kSecondEndpoint = L"{99999999-8888-7777-6666-555555555555}";

struct Outcome {
    uint32_t Result;
    std::string Printed;
};

template <class Export>
Outcome Call(Export* function, uint32_t transport, const wchar_t* module, const wchar_t* endpoint,
             Bytes& data) {
    // The reason for a failure goes to standard output, so it is captured around the call.
    testing::internal::CaptureStdout();
    const uint32_t result =
        function(transport, module, endpoint, 77, data.data(), static_cast<uint32_t>(data.size()));
    return {result, testing::internal::GetCapturedStdout()};
}

// Takes a copy, since Call needs a buffer it can change and the tests pass temporaries. Receive
// takes a reference so that the bytes it reads come back.
Outcome Send(uint32_t transport, const wchar_t* module, const wchar_t* endpoint, Bytes data) {
    return Call(test::ShippedExports().DSPUAPI_SendParameterData, transport, module, endpoint, data);
}

Outcome Receive(uint32_t transport, const wchar_t* module, const wchar_t* endpoint, Bytes& data) {
    return Call(test::ShippedExports().DSPUAPI_ReceiveParameterData, transport, module, endpoint, data);
}

class OneShot : public testing::Test {
protected:
    // Has to come first, because the two references below are initialized from it.
    FakeAudioSystem System;
    fakes::FakeDspDriver& Intel = System.AddEndpoint("first", fakes::kSpeakersGuid).Dsp;
    fakes::FakeDspDriver& Amd = System.AddEndpoint("second", WideToUtf8(kSecondEndpoint)).Dsp;

    OneShot() {
        Intel.PpPins[FakeAudioSystem::kOffloadPin] = {{{fakes::kOtherModule}}};
        Amd.AcpModules = {fakes::kOtherModule};
    }
};

TEST_F(OneShot, BytesTravelAsTheyAreAndNothingOutlivesTheCall) {
    const struct {
        uint32_t Transport;
        const wchar_t* Endpoint;
        // Transport 0 reaches the PP module and 1 the ACP. The 9 goes to the ACP as well, here
        // with its endpoint named.
        fakes::FakeDspDriver& Driver;
    } cases[] = {{0, nullptr, Intel}, {1, nullptr, Amd}, {9, kSecondEndpoint, Amd}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Transport);
        EXPECT_THAT(Send(c.Transport, kModule.c_str(), c.Endpoint, {1, 2, 3}), FieldsAre(0, ""));
        EXPECT_THAT(c.Driver.TakeSent(), ElementsAre(FieldsAre(77, Bytes{1, 2, 3})));

        c.Driver.Answers[77] = {4, 5, 6, 7, 8};
        Bytes data(5);
        EXPECT_THAT(Receive(c.Transport, kModule.c_str(), c.Endpoint, data), FieldsAre(0, ""));
        EXPECT_THAT(data, ElementsAre(4, 5, 6, 7, 8));

        System.Calls().FailCall("send");
        // The driver's code comes back unchanged, and nothing is printed once the module has been
        // found.
        EXPECT_THAT(Send(c.Transport, kModule.c_str(), c.Endpoint, {1}),
                    FieldsAre(static_cast<uint32_t>(fakes::CallLog::kFailure), ""));
        // Checked after a failed send, so the error path must release what it took as well.
        EXPECT_EQ(System.Outstanding(), 0u);
    }
}

TEST_F(OneShot, SaysWhyItFoundNoModule) {
    // The first endpoint has the module for this transport, but naming the second one keeps the
    // search away from it.
    EXPECT_THAT(Send(0, kModule.c_str(), kSecondEndpoint, {1}),
                FieldsAre(kNotFound, "Loading done, failed to find PP module!"));
}

// Built without the fixture, so no fake audio system exists and the search itself fails.
TEST(OneShotWithoutCom, FailsTheSearch) {
    EXPECT_THAT(Send(0, kModule.c_str(), nullptr, {1}), FieldsAre(kNotFound, "Loading error!"));
}

TEST_F(OneShot, WhatCannotBeServedReachesNoDevice) {
    const struct {
        const wchar_t* Module;
        const wchar_t* Endpoint;
        size_t Size;
        uint32_t Result;
    } cases[] = {
        {kModule.c_str(), nullptr, 64001, 111},
        {nullptr, nullptr, 4, kNotFound},
        {L"{0000000A-000B-000C-0D0E-0F000102030G}", nullptr, 4, kNotFound},
        {kModule.c_str(), L"", 4, kNotFound},
    };
    for (const auto& c : cases) {
        for (const uint32_t transport : {0, 1}) {
            Bytes data(c.Size);
            EXPECT_EQ(Send(transport, c.Module, c.Endpoint, data).Result, c.Result);
            EXPECT_EQ(Receive(transport, c.Module, c.Endpoint, data).Result, c.Result);
        }
    }
    EXPECT_THAT(System.Calls().Names(), IsEmpty());
}

TEST_F(OneShot, TheAcpRefusesALargeBlockOnlyAfterTheSearch) {
    // 5000 bytes pass the common limit of 64000, so the search runs. The ACP transport's own limit
    // of 4092 then refuses them, which is why the last call is the status request and no send
    // follows.
    EXPECT_THAT(Send(1, kModule.c_str(), nullptr, Bytes(5000)), FieldsAre(111, ""));
    EXPECT_EQ(System.Calls().Names().back(), "ACP status");
    EXPECT_THAT(Send(0, kModule.c_str(), nullptr, Bytes(64000)), FieldsAre(0, ""));
}

}  // namespace
}  // namespace qxdsp
