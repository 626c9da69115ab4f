// The shipped DLL with a real log pipe, real registry values and a communication library beside it.
#include <gmock/gmock.h>

#include <filesystem>

#include "fakes/windows/log_viewer.h"
#include "fakes/windows/scoped_registry_value.h"
#include "support/host.h"
#include "support/shipped_library.h"

namespace qxdsp::test {
namespace {

using testing::Contains;
using testing::ElementsAre;

constexpr const wchar_t* kApoKey = LR"(Software\Halvorn\APO)";

// Puts a stand-in beside the DLL for the length of a scope.
class ApoComBesideTheDll {
public:
    explicit ApoComBesideTheDll(const char* standIn)
        : Path(std::filesystem::path(standIn).replace_filename("QXCOMN64.dll")) {
        std::filesystem::remove(Path);
        std::filesystem::copy_file(standIn, Path);
    }
    ~ApoComBesideTheDll() { std::filesystem::remove(Path); }

    // The calls that it gets during the life of an instance, which must load it and let go of it again.
    static std::string CallsOfAnInstance(const char* commandLine) {
        // Declared outside the inner scope to outlive the host. Its extra reference keeps the
        // module loaded after the instance has let go, so that calls made during Free can still be
        // read.
        platform::Library library;
        {
            const Host host({.CommandLine = commandLine}, ShippedExports());
            EXPECT_NE(GetModuleHandleW(L"QXCOMN64.dll"), nullptr);
            library = platform::Library("QXCOMN64.dll");
        }
        // Copied into a string because the characters belong to the module, which is unloaded
        // next.
        std::string calls = library.Find<const char*()>("FakeApoCom_Calls")();
        library = {};
        // With the test's own reference gone, a module that is still loaded would mean that the
        // instance kept one.
        EXPECT_EQ(GetModuleHandleW(L"QXCOMN64.dll"), nullptr);
        return calls;
    }

private:
    std::filesystem::path Path;
};

TEST(StartUp, OpensTheEndpointThroughTheCommunicationLibrary) {
    const ApoComBesideTheDll library(APO_COM_LIBRARY);
    // The option is read as UTF-8 and ends at the space. C3 A4 is one character, 228, and the lone
    // FF becomes the replacement character U+FFFD, which is 65533.
    EXPECT_EQ(library.CallsOfAnInstance("oepid:a\xC3\xA4\xFF x"),
              "InitializeAPI() GetEndpoint(api,a#228#65533,0) SetAPOType(endpoint,EFX) "
              "FreeEndpoint(endpoint) FreeAPI(api) ");
    // Without an id the endpoint is still asked for, but no type is set and nothing is freed
    // except the API.
    EXPECT_EQ(library.CallsOfAnInstance(""), "InitializeAPI() GetEndpoint(api,,0) FreeAPI(api) ");
}

TEST(StartUp, LeavesOutTheStepsThatNeedAMissingEntryPoint) {
    const ApoComBesideTheDll library(INCOMPLETE_APO_COM_LIBRARY);
    // An id is given, yet no endpoint call appears. The API is still opened and closed as a pair.
    EXPECT_EQ(library.CallsOfAnInstance("oepid:a"), "InitializeAPI() FreeAPI(api) ");
}

TEST(StartUp, TracesALifeToTheLogPipe) {
    // Three characters are stored without a terminator, so the reader has to end the string
    // itself. The trace must show "unt" and nothing after it.
    const fakes::ScopedRegistryValue overrideId(kApoKey, L"OverrideACPModuleGUID", REG_SZ, L"unterminated",
                                                3 * sizeof(wchar_t));
    fakes::LogViewer viewer(3);
    {
        Host host({.CommandLine = "x:\xFF", .HostType = HostType_TraceLog}, ShippedExports());
        // The host has already set this format while it was built, so the second call must report
        // that nothing changed.
        host.Api.QXDSPAPI_SetIOFormat(host.Instance, &host.Format, &host.Format);
        // The id is 2 and not kApi, yet the trace shows the value reaching SetInputGain.
        host.Set(2, ApiParamId_InputGain, 1.0f);
        host.Ask(kApi, ApiDataId_Mute, uint8_t{9});
        // Processing must add no line: in the expected list the mute request is followed directly
        // by Free.
        host.Process(Programme(10));
    }
    const wchar_t* const in = L"InChannelCount = 2, InChannelMask = 3, InSampleRate = 48000";
    const wchar_t* const out = L"OutChannelCount = 2, OutChannelMask = 3, OutSampleRate = 48000";
    const std::vector<std::wstring> expected{
        L"{ QXDSPAPI_Initialize()\n",
        L"Hardware = 0, PlatformName = iSST, CommandLine = x:\xFFFD, HostType = 3.\n",
        L"Software\\Halvorn\\APO\\OverrideACPModuleGUID = unt.\n",
        L"HiFi2Platform_iSST selected.\n",
        L"Loading QXCOMN64.dll ...\n",
        L"Failed with error code = 126.\n",
        L"} QXDSPAPI_Initialize()\n",
        L"{ QXDSPAPI_SetIOFormat()\n",
        in,
        out,
        L"} QXDSPAPI_SetIOFormat()\n",
        L"{ QXDSPAPI_SetIOFormat()\n",
        in,
        out,
        L"Format hasn't changed\n",
        L"} QXDSPAPI_SetIOFormat()\n",
        L"{ QXDSPAPI_SetParameter()\n",
        L"ComponentId = 2, ParamId = -22, Channel = 0, Data[0] = 0x00, DataSize = 4\n",
        L"{ QXDSPAPI_SetInputGain()\n",
        L"Gain = 1.000000.\n",
        L"Writing input gain 0x4000000.\n",
        L"} QXDSPAPI_SetInputGain()\n",
        L"} QXDSPAPI_SetParameter()\n",
        L"{ QXDSPAPI_ReadWriteData(Mute = 9)\n",
        L"SoftMuteTimeMs = 50.000000, SoftMuteMinGain = 0.707000\n",
        L"SoftMuteRamp = 0.999843\n",
        L"} QXDSPAPI_ReadWriteData(Mute = 9)\n",
        L"{ QXDSPAPI_Free()\n",
        L"{ HiFi2_Board_Free()\n",
        L"Platform = 1, HostType = 3\n",
        L"Not initialized!\n",
        L"} HiFi2_Board_Free()\n",
        L"} QXDSPAPI_Free()\n",
    };
    EXPECT_THAT(viewer.TakeMessages(), testing::ElementsAreArray(expected));
    // The inner scope has freed the instance by now, so its end of the pipe must be closed.
    EXPECT_TRUE(viewer.ClientHasClosed());
}

TEST(StartUp, OnlyTheTraceHostAndTheSimulationLookForAViewer) {
    fakes::LogViewer viewer;
    { const Host ordinary({}, ShippedExports()); }
    // The same viewer serves both halves. The ordinary host must have left it without a message
    // before the simulation connects.
    EXPECT_THAT(viewer.TakeMessages(), ElementsAre());
    { const Host simulation(HostOptions::Simulation(), ShippedExports()); }
    EXPECT_THAT(viewer.TakeMessages(), Contains(L"Creating DSP module simulation...\n"));
}

}  // namespace
}  // namespace qxdsp::test
