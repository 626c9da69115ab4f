#include "platform/library.h"

#include <windows.h>

namespace qxdsp::platform {

const char* const kUsbBoardLibraryName = "RTKUSB.dll";

Library::Library(const char* fileName) : Module(LoadLibraryA(fileName)) {}

void Library::Unload::operator()(void* module) const { FreeLibrary(static_cast<HMODULE>(module)); }

Library::AnyEntry Library::FindEntry(const char* name) const {
    return reinterpret_cast<AnyEntry>(GetProcAddress(static_cast<HMODULE>(Module.get()), name));
}

uint32_t LastError() { return GetLastError(); }

}  // namespace qxdsp::platform
