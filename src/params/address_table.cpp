/*
 * Turns the static parameter map into a table for one module version. Init must run first: it
 * clears the addresses and copies version ranges, priorities and sizes from the map.
 * GenerateAddresses then marks what that version supports, and AddressOf reads the result, where 0
 * means not available.
 */
#include "params/address_table.h"

namespace qxdsp {
namespace {

constexpr uint32_t kGeneratedAddressStep = 0x10000;

constinit ParamAddressTable ProcessWideTable;

}  // namespace

void ParamAddressTable::Init(DspModuleVersion version) {
    Version = version;
    VersionBytes = version.ToBytes();
    Address.fill(0);
    InitEntries();
}

void ParamAddressTable::InitEntries() {
    // The modules with the old priorities also still take every parameter that has since retired.
    const bool old = Version.HasOldPriorities();
    for (int32_t id = 0; id < kParamCount; ++id) {
        const ParamMapRow& row = kParamMap[id];
        // The Name test leaves ids without a row at version 0, which GenerateAddresses relies on
        // to skip them.
        VersionRange[id] = {row.From, old && row.Name ? kNewestModuleVersion : row.UpTo};
        Priority[id] = old ? row.OldPriority : row.Priority;
        SizeWords[id] = row.Words;
    }
}

bool ParamAddressTable::IsSupported(ParamId id, TraceRef log, const wchar_t* prefix) const {
    if (Version > VersionRange[id].MaxVersion) {
        Trace(log, L"%sParameter #%i is deprecated.\n", prefix, id);
        return false;
    }
    if (Version < VersionRange[id].MinVersion) {
        Trace(log, L"%sVersion of parameter #%i is not supported.\n", prefix, id);
        return false;
    }
    return true;
}

uint32_t ParamAddressTable::GenerateAddresses(TraceRef log, const wchar_t* prefix) {
    uint32_t count = 0;
    for (ParamId id{}; id < kParamCount; id = id + 1) {
        const bool hasRow = VersionRange[id].MinVersion.Packed != 0;
        // Counting before multiplying makes the first address 0x10000, never the reserved 0.
        if (hasRow && IsSupported(id, log, prefix)) Address[id] = ++count * kGeneratedAddressStep;
    }
    return count;
}

uint32_t ParamAddressTable::AddressOf(ParamId id) const {
    const ParamId row = RowOf(id);
    // The fourth filter of a channel lies 3 * 64 = 192 bytes after the first.
    return Address[row] == 0 ? 0 : Address[row] + (id - row) * kCurveFitFilterStride;
}

ParamAddressTable& ProcessWideAddressTable() { return ProcessWideTable; }

}  // namespace qxdsp
