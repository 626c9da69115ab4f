#include "usb_board_library.h"

#ifdef _WIN32
#define ENTRY_POINT extern "C" __declspec(dllexport)
#else
#define ENTRY_POINT extern "C" __attribute__((visibility("default")))
#endif

namespace {
qxdsp::fakes::UsbBoardCalls* Board = nullptr;
}

ENTRY_POINT void AttachBoard(qxdsp::fakes::UsbBoardCalls* board) { Board = board; }

ENTRY_POINT int32_t _RTKUSB_IsReady() { return Board->IsReady(); }
ENTRY_POINT void _RTKUSB_ReadUInt32(uint32_t address, uint32_t* value) { *value = Board->Read(address); }
ENTRY_POINT void _RTKUSB_Free() { Board->Free(); }
#ifndef WITHOUT_WRITE
ENTRY_POINT void _RTKUSB_WriteUInt32(uint32_t address, uint32_t value) { Board->Write(address, value); }
#endif
