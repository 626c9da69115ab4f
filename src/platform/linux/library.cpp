#include "platform/library.h"

#include <dlfcn.h>

#include <cerrno>

namespace qxdsp::platform {

const char* const kUsbBoardLibraryName = "libRTKUSB.so";

Library::Library(const char* fileName) : Module(dlopen(fileName, RTLD_NOW | RTLD_LOCAL)) {
    // The loader explains itself only in a text.
    if (!Module) errno = ELIBACC;
}

void Library::Unload::operator()(void* module) const { dlclose(module); }

Library::AnyEntry Library::FindEntry(const char* name) const {
    return reinterpret_cast<AnyEntry>(dlsym(Module.get(), name));
}

uint32_t LastError() { return static_cast<uint32_t>(errno); }

}  // namespace qxdsp::platform
