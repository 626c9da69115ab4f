#include "transport/usb_board.h"

#include <bit>
#include <mutex>
#include <utility>

#include "platform/clock.h"

namespace qxdsp {

Flag<bool> BoardChecked = false;

namespace {

// The board's parameter block: two signature words, the packed version and the version's bytes; then the
// address of each parameter that this version supports, in the order of their ids.
constexpr uint32_t kHeadAddress = 0x5FFCB440;
constexpr uint32_t kAddressListAddress = 0x5FFCB450;

constexpr uint32_t kSignatureTimeoutMs = 1000;

// An instance that starts while another one examines the board waits for the finished table.
std::mutex CheckMutex;

// Reads consecutive words of the DSP's memory.
class WordReader {
public:
    WordReader(const HiFi2BoardContext& context, uint32_t address) : Context(context), Address(address) {}

    uint32_t Next() {
        uint32_t word = 0;
        Context._RTKUSB_ReadUInt32(Address, &word);
        Address += sizeof word;
        return word;
    }

private:
    const HiFi2BoardContext& Context;
    uint32_t Address;
};

void BindLibrary(HiFi2BoardContext& context) {
    platform::Library library(platform::kUsbBoardLibraryName);
    auto* const isReady = library.Find<int32_t()>("_RTKUSB_IsReady");
    auto* const release = library.Find<void()>("_RTKUSB_Free");
    auto* const read = library.Find<void(uint32_t, uint32_t*)>("_RTKUSB_ReadUInt32");
    auto* const write = library.Find<void(uint32_t, uint32_t)>("_RTKUSB_WriteUInt32");
    if (!isReady || !release || !read || !write) return;

    context.UsbLibrary = std::move(library);
    context._RTKUSB_IsReady = isReady;
    context._RTKUSB_Free = release;
    context._RTKUSB_ReadUInt32 = read;
    context._RTKUSB_WriteUInt32 = write;
}

bool AwaitSignature(const HiFi2BoardContext& context, ParamAddressTable& table) {
    const uint32_t start = platform::TickCount();
    while (table.BoardSignature != kModuleSignature && platform::TickCount() - start < kSignatureTimeoutMs) {
        WordReader head(context, kHeadAddress);
        for (uint32_t& word : table.BoardSignature) word = head.Next();
        table.Version = {head.Next()};
        table.VersionBytes = std::bit_cast<DspModuleVersion::Bytes>(head.Next());
    }
    return table.BoardSignature == kModuleSignature;
}

void ReadAddresses(HiFi2BoardData& board, const HostReporter& host) {
    ParamAddressTable& table = *board.AddressTable;
    const DspModuleVersion::Bytes v = table.VersionBytes;
    Trace(board.Trace, L"Software version: %i.%i.%i.%i\n", v[0], v[1], v[2], v[3]);
    Trace(board.Trace, L"Reading parameter addresses via RTKUSB...\n");

    constexpr DspModuleVersion::Bytes kNewest = kNewestModuleVersion.ToBytes();
    if (!IsCompatible(v) || v[3] > kNewest[3]) {
        host.StepFailed(
            "Board is running incompatible version of Halvorn software: %i.%i.%i.%i. "
            "Failed to re-program to version %i.%i.%i.%i.",
            v[0], v[1], v[2], v[3], kNewest[0], kNewest[1], kNewest[2], kNewest[3]);
        return;
    }

    table.Init(table.Version);
    WordReader addresses(*board.Context, kAddressListAddress);
    for (ParamId id{}; id < kParamCount; id = id + 1) {
        if (table.IsSupported(id, board.Trace, L"")) table.Address[id] = addresses.Next();
    }
}

}  // namespace

bool OpenUsbBoard(HiFi2BoardContext& context) {
    BindLibrary(context);
    return context.UsbLibrary && (context._RTKUSB_IsReady() != 0 || BoardChecked);
}

void CheckUsbBoard(HiFi2BoardData& board, const HostReporter& host) {
    const std::lock_guard lock(CheckMutex);
    if (BoardChecked) return;

    board.AddressTable->Address.fill(0);
    Trace(board.Trace, L"Checking if Halvorn software is running on the board...\n");
    if (AwaitSignature(*board.Context, *board.AddressTable)) {
        Trace(board.Trace, L"Done.\n");
        ReadAddresses(board, host);
    } else {
        Trace(board.Trace, L"Failed.\n");
        host.StepFailed("Board is not running Halvorn software.");
    }
    BoardChecked = true;
}

void ReleaseUsbBoard(HiFi2BoardData& board) {
    Trace(board.Trace, L"Calling _RTKUSB_Free()...\n");
    if (board.Context->_RTKUSB_Free) {
        board.Context->_RTKUSB_Free();
    } else {
        Trace(board.Trace, L"_RTKUSB_Free == NULL\n");
    }
    Trace(board.Trace, L"Done.\n");
}

}  // namespace qxdsp
