// A board as an instance prepares it, with a host that keeps what it is told.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "fakes/recording_transport.h"
#include "transport/board.h"

namespace qxdsp {

inline constexpr auto V = DspModuleVersion::Of;

struct TestBoard : HiFi2BoardData {
    // What Report makes of code -1, detail -1 and a null message.
    static constexpr const char* kNoTransport = "-1 -1 (null)";

    explicit TestBoard(uint32_t hostType = HostType_Default) {
        HostType = hostType;
        Platform = HiFi2Platform_iSST;
        // Points into this object, so a copied board would use the original's table.
        AddressTable = &Table;
        Trace = MakeTraceTarget();
    }
    // Runs even after a test has called Free itself, so HiFi2_Board_Free has to bear a second
    // call. Table and Reports still exist at this point.
    ~TestBoard() { Free(); }

    // Start-up keeps a transport that the board has already.
    fakes::RecordingTransport& AddModule(DspModuleVersion version) {
        auto transport = std::make_unique<fakes::RecordingTransport>();
        fakes::RecordingTransport& module = *transport;
        module.SetVersion(version);
        Transport = std::move(transport);
        return module;
    }

    // Needs the trace target that the constructor makes, and has to come before Start, which
    // passes on whether tracing is on.
    void EnableTrace() { Trace.GetTrace()->Enabled = true; }

    void Start(const char* commandLine = "") {
        HiFi2_Board_Initialize(*this, commandLine, Report, this, HostType, IsTracing(Trace));
    }
    void Free() { HiFi2_Board_Free(*this, Platform, Report, this, HostType); }

    static void Report(void* self, int32_t code, int32_t detail, const char* message) {
        static_cast<TestBoard*>(self)->Reports.push_back(std::to_string(code) + " " + std::to_string(detail) +
                                                         " " + (message ? message : "(null)"));
    }

    ParamAddressTable Table;
    std::vector<std::string> Reports;
};

}  // namespace qxdsp
