// The parameter map as it applies to one version of the module.
#pragma once

#include <array>
#include <cstdint>

#include "params/param_id.h"
#include "trace/trace.h"

namespace qxdsp {

struct ParamVersionRange {
    DspModuleVersion MinVersion;  // both 0 where the map has no row
    DspModuleVersion MaxVersion;
};

// Written on the control side. Once the parameterization thread runs, that happens under the board's lock.
struct ParamAddressTable {
    // Builds the table for a version, without any address.
    void Init(DspModuleVersion version);

    // Marks each supported parameter as available with a made-up address, for the transports that send by
    // id. Returns how many there are.
    uint32_t GenerateAddresses(TraceRef log, const wchar_t* prefix);

    // When it is not, traces why, behind `prefix`.
    bool IsSupported(ParamId id, TraceRef log, const wchar_t* prefix) const;

    // These two also answer for the curve-fit filters that have no row of their own.
    uint32_t AddressOf(ParamId id) const;
    uint32_t PriorityOf(ParamId id) const { return Priority[RowOf(id)]; }

    // The first four words are laid out like the head of the module's parameter block.
    std::array<uint32_t, 2> BoardSignature{};
    DspModuleVersion Version{};
    DspModuleVersion::Bytes VersionBytes{};

    std::array<uint32_t, kParamCount> Address{};  // 0: not available
    std::array<ParamVersionRange, kParamCount> VersionRange{};
    std::array<uint32_t, kParamCount> Priority{};
    std::array<uint32_t, kParamCount> SizeWords{};

private:
    void InitEntries();
};

// The table of the USB board, which all instances on that platform share.
ParamAddressTable& ProcessWideAddressTable();

}  // namespace qxdsp
