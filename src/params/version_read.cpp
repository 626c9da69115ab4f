#include "params/version_read.h"

#include <mutex>

namespace qxdsp {
namespace {

void RebuildTable(HiFi2BoardData& board, DspModuleVersion version) {
    // One hold for both steps, so that the parameterization thread sees the old table or the new one.
    const std::lock_guard lock(board.Context->Lock);
    board.AddressTable->Init(version);
    if (!IsCompatible(version.ToBytes())) return;

    Trace(board.Trace, L"Generating addresses for %i parameters...\n", kParamCount);
    const uint32_t count = board.AddressTable->GenerateAddresses(board.Trace, L"");
    Trace(board.Trace, L"Done. %i addresses generated.\n", count);
}

}  // namespace

uint32_t ReadISSTVersion(HiFi2BoardData& board) {
    const CTraceFuncScope scope(board.Trace, L"ReadISSTVersion");
    Trace(board.Trace, L"Reading iSST parameter addresses...\n");
    Trace(board.Trace, L"Reading iSST module version using ParamId = %i ...\n", ParamId_ModuleVersion);

    DspModuleVersion::Bytes v{};
    const uint32_t result = board.Transport->GetParameters(ParamId_ModuleVersion, v.data(), sizeof v);
    board.VersionReadResult.fill(result);
    if (result == 0) {
        Trace(board.Trace, L"The reported DSP module version: %i.%i.%i.%i\n", v[0], v[1], v[2], v[3]);
    } else {
        v = kFallbackModuleVersion.ToBytes();
        Trace(board.Trace, L"Failed to read DSP module version with code 0x%X, using version %i.%i.%i.%i.\n",
              result, v[0], v[1], v[2], v[3]);
    }
    RebuildTable(board, DspModuleVersion::Of(v[0], v[1], v[2], v[3]));
    return result;
}

}  // namespace qxdsp
