#include "transport/comm/pin_probe.h"

#include <algorithm>
#include <vector>

#include "transport/comm/acp_records.h"
#include "transport/comm/pp_api_records.h"
#include "transport/comm/progress_log.h"

namespace qxdsp {
namespace {

// Room for thousands of modules, where a driver has a handful. No claim of a driver gets it more.
constexpr uint32_t kMaxModuleListBytes = 1 << 20;

// Takes a record off the front of `bytes`. What they lack of it is zero.
template <class Record>
Record TakeRecord(std::span<const std::byte>& bytes) {
    Record record{};
    const size_t count = std::min(bytes.size(), sizeof record);
    std::copy_n(bytes.begin(), count, BytesOf(record).begin());
    bytes = bytes.subspan(count);
    return record;
}

// Up to the terminator, if the driver wrote one.
std::string_view TextIn(std::span<const char> field) {
    return {field.begin(), std::find(field.begin(), field.end(), '\0')};
}

bool SpeaksPpApi(IDriverControl& control, uint32_t pinId, std::ostream& log) {
    LogLine(log, "Testing PP API; comparing versions...");
    PpVersionAnswer answer{};
    const KsReply reply =
        control.Send(PpVersionRequest(PpApiProperty_Version, KsFlag_Get, pinId), BytesOf(answer));
    if (LogIfFailed(log, reply.Result, "Failed to retrieve version!")) return false;
    if (answer.InterfaceVersion == PpVersionAnswer::kSupported) return true;

    LogLine(log, "Version mismatch! ", static_cast<char>(answer.InterfaceVersion));
    return false;
}

// Exactly the bytes that the driver delivered.
std::optional<std::vector<std::byte>> ReadModuleList(IDriverControl& control, uint32_t pinId,
                                                     std::ostream& log) {
    LogLine(log, "Obtaining modules list...");
    const PpModuleListRequest request{{PpApiProperty_ModuleList, KsFlag_Get, pinId}};
    const KsReply size = control.Send(request, {});
    if (LogIfFailed(log, size.Result, "Failed to retrieve modules list size!")) return std::nullopt;

    std::vector<std::byte> list(std::min(size.BytesReturned, kMaxModuleListBytes));
    const KsReply read = control.Send(request, list);
    if (LogIfFailed(log, read.Result, "Failed to read modules list!")) return std::nullopt;

    if (read.BytesReturned < list.size()) list.resize(read.BytesReturned);
    return list;
}

// Goes on to the end of the list, so that the log shows all of it.
std::optional<uint32_t> FindModuleType(std::span<const std::byte> list, const platform::Guid& moduleId,
                                       std::ostream& log) {
    const auto head = TakeRecord<PpModuleList>(list);
    LogLine(log, "Modules count: ", head.Count, " modules size: ", head.Size);

    std::optional<uint32_t> type;
    for (uint32_t i = 0; i < head.Count && list.size() >= sizeof(PpModuleListEntry); ++i) {
        const auto entry = TakeRecord<PpModuleListEntry>(list);
        LogLine(log, "Module id: ", GuidToString(entry.ModuleId), "}, type ",
                ModuleTypeName(entry.ModuleType), ", version ", TextIn(entry.Version), ", name ",
                TextIn(entry.Name));
        if (!type && entry.ModuleId == moduleId) {
            type = entry.ModuleType;
        } else {
            LogLine(log, "Module GUIDs mismatch!");
        }
    }
    return type;
}

std::optional<ModulePin> ProbePpApi(IDriverControl& control, uint32_t pinId, const platform::Guid& moduleId,
                                    std::ostream& log) {
    if (!SpeaksPpApi(control, pinId, log)) return std::nullopt;
    const auto list = ReadModuleList(control, pinId, log);
    if (!list) return std::nullopt;
    const auto type = FindModuleType(*list, moduleId, log);
    if (!type) return std::nullopt;
    return ModulePin{pinId, *type};
}

// The request names no pin: any pin will do once the filter answers for the module.
std::optional<ModulePin> ProbeAcp(IDriverControl& control, uint32_t pinId, const platform::Guid& moduleId,
                                  std::ostream& log) {
    LogLine(log, "Receiving ACP module status...");
    uint64_t status = 0;
    const KsReply reply =
        control.Send(AcpParamRequest(AcpProperty_Status, KsFlag_Get, moduleId, 0), BytesOf(status));
    if (reply.Failed()) return std::nullopt;

    LogLine(log, "Was able to receive ACP status = ", reply.BytesReturned, ", select as ACPKsControl.");
    return ModulePin{pinId, 0};
}

}  // namespace

std::optional<ModulePin> ProbePins(IDriverControl& control, const CandidatePins& pins, const DspQuery& query,
                                   std::ostream& log) {
    const bool acp = query.Mode == SearchMode::Acp;
    LogLine(log, acp ? "Looking for a connector that supports ACP..."
                     : "Begging to look for a connector that supports PP API...");

    const auto probe = acp ? ProbeAcp : ProbePpApi;
    for (const uint32_t pinId : pins) {
        LogLine(log, "Using pin id: ", pinId);
        if (const auto found = probe(control, pinId, query.ModuleId, log)) return found;
    }
    return std::nullopt;
}

}  // namespace qxdsp
