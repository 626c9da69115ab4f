#include "transport/module_startup.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "params/version_read.h"
#include "platform/com.h"
#include "transport/comm/acp_transport.h"
#include "transport/comm/isst_transport.h"

namespace qxdsp {
namespace {

constexpr const wchar_t* kIsstModuleId = L"{D46F9D72-81A4-47FD-B301-8E39D17C0981}";
constexpr const wchar_t* kFirstAcpModuleId = L"{2C7DB080-64DF-428C-9A56-9EBAB64FCAA2}";
constexpr const wchar_t* kSecondAcpModuleId = L"{DEA0F608-545D-48C1-91F6-130009FA1357}";

constexpr DspModuleVersion kFirstWithPlatformWord = kParamMap[ParamId_DSPPlatform].From;
constexpr DspModuleVersion kFirstWithInstantiatedFlag = DspModuleVersion::Of(1, 1, 20, 1);

// In the order in which they are tried.
std::vector<const wchar_t*> ModuleIds(const HiFi2BoardData& board, bool acp) {
    std::vector<const wchar_t*> ids;
    const auto& overrideId = acp ? board.OverrideACPModuleGUID : board.OverrideISSTModuleGUID;
    if (overrideId.front() != L'\0') ids.push_back(overrideId.data());
    if (acp) {
        ids.insert(ids.end(), {kFirstAcpModuleId, kSecondAcpModuleId});
    } else {
        ids.push_back(kIsstModuleId);
    }
    return ids;
}

template <class Transport>
std::unique_ptr<IAudioDspCommEx> MakeTransport(const HiFi2HardwareThreadProcParam& param,
                                               const wchar_t* moduleId) {
    const HiFi2BoardData& board = param.Board;
    return std::make_unique<Transport>(board.Trace, board.Simulate,
                                       platform::ParseGuid(moduleId).value_or(platform::Guid{}),
                                       param.OutDeviceID, EndpointFlow_Render,
                                       std::make_unique<AudioDspCommLogger>(board.Trace, param.HostType));
}

void DropSilentModule(HiFi2BoardData& board) {
    if (const uint32_t result = ReadISSTVersion(board)) {
        Trace(board.Trace, L"Failed to read DSP module version with error code 0x%X\n", result);
        board.Transport.reset();
    }
}

void ReadDspPlatform(HiFi2HardwareThreadProcParam& param) {
    const HiFi2BoardData& board = param.Board;
    uint32_t dspPlatform = 0;
    if (const uint32_t result =
            board.Transport->GetParameters(ParamId_DSPPlatform, &dspPlatform, sizeof dspPlatform)) {
        Trace(board.Trace, L"Failed to read DSP platform with code 0x%X\n", result);
        return;
    }
    Trace(board.Trace, L"The reported DSP platform: %i\n", dspPlatform);
    if (dspPlatform == 0) {
        param.MaxSize = kSmallMaxSize;
        Trace(board.Trace, L"Decrease parameter buffer size for KBL down to %i\n", param.MaxSize);
    }
}

void DropUninstantiatedModule(HiFi2BoardData& board) {
    auto* const isst = dynamic_cast<AudioDspCommEx_iSST*>(board.Transport.get());
    PPModuleChannel* const channel = isst ? isst->GetChannel() : nullptr;
    if (!channel) return;

    if (board.AddressTable->Version < kFirstWithInstantiatedFlag) {
        Trace(board.Trace, L"Old PP module detected (version < 1.1.20.1)!\n");
    } else if (!channel->IsInstantiated()) {
        Trace(board.Trace, L"PP module is not instantiated!\n");
        board.Transport.reset();
    }
}

void ReportIfIncompatible(DspModuleVersion::Bytes v, const HostReporter& host) {
    if (IsCompatible(v)) return;
    constexpr DspModuleVersion::Bytes kNewest = kNewestModuleVersion.ToBytes();
    host.StepFailed("Incompatible version of DSP module %i.%i.%i.%i. Must be less or equal %i.%i.%i.%i.",
                    v[0], v[1], v[2], v[3], kNewest[0], kNewest[1], kNewest[2], UINT8_MAX);
}

// A preset manager wants every parameter's words, and needs no DSP for that.
void GeneratePresetAddresses(HiFi2BoardData& board) {
    Trace(board.Trace, L"PresetManager: Generating addresses for %i parameters...\n", kParamCount);
    const uint32_t count = board.AddressTable->GenerateAddresses(board.Trace, L"PresetManager: ");
    Trace(board.Trace, L"Done. %i addresses generated.\n", count);
}

}  // namespace

void OpenTransport(const HiFi2HardwareThreadProcParam& param, bool isAmd, const HostReporter& host) {
    HiFi2BoardData& board = param.Board;
    Trace(board.Trace, L"HostType = %i, OutDeviceID = %s\n", param.HostType,
          platform::CCoTaskMemString(param.OutDeviceID).Get());
    if (param.HostType != HostType_TraceLog && param.OutDeviceID == platform::Guid{}) return;
    if (board.Transport) {
        Trace(board.Trace, L"DSP module is already loaded.\n");
        return;
    }

    platform::InitializeCom();
    // Only the iSST transport can simulate, and it does so on any processor.
    const bool acp = isAmd && !board.Simulate;
    const char* const kind = acp ? "ACP" : "iSST";
    for (const wchar_t* const id : ModuleIds(board, acp)) {
        Trace(board.Trace, L"Loading %s module with ID = %s ...\n", kind, id);
        try {
            board.Transport = acp ? MakeTransport<AudioDspCommEx_ACP>(param, id)
                                  : MakeTransport<AudioDspCommEx_iSST>(param, id);
            Trace(board.Trace, L"Done.\n");
            return;
        } catch (const std::runtime_error& error) {
            Trace(board.Trace, L"Failed.\n");
            host.StepFailed("Failed to communicate with %s module.%s", kind, error.what());
        }
    }
}

void CheckModule(HiFi2HardwareThreadProcParam& param, const HostReporter& host) {
    HiFi2BoardData& board = param.Board;
    ParamAddressTable& table = *board.AddressTable;

    if (board.Transport) DropSilentModule(board);
    table.Init(kNewestModuleVersion);
    if (board.Transport) {
        if (ReadISSTVersion(board) == 0 && table.Version >= kFirstWithPlatformWord) ReadDspPlatform(param);
        DropUninstantiatedModule(board);
    }

    if (board.Transport) {
        ReportIfIncompatible(table.VersionBytes, host);
    } else if (param.HostType == HostType_PresetManager) {
        GeneratePresetAddresses(board);
    }
}

void LimitMaxSizeToTransport(HiFi2HardwareThreadProcParam& param) {
    if (param.Platform != HiFi2Platform_iSST) return;
    const bool acp = dynamic_cast<const AudioDspCommEx_ACP*>(param.Board.Transport.get()) != nullptr;
    param.MaxSize =
        std::min(param.MaxSize, acp ? AudioDspCommEx_ACP::kMaxBytes : AudioDspCommEx_iSST::kMaxBytes);
}

}  // namespace qxdsp
