// Loads the shipped library by name, as a host does. Link `shipped_library`.
#pragma once

#include <stdexcept>

#include "platform/library.h"
#include "support/exports.h"

namespace qxdsp::test {

inline const Exports& ShippedExports() {
    static const platform::Library library(SHIPPED_LIBRARY_NAME);
    if (!library) throw std::runtime_error("cannot load " SHIPPED_LIBRARY_NAME);
#define QXDSP_FIND(name) library.Find<decltype(::name)>(#name),
    static const Exports exports{QXDSP_FOR_EACH_EXPORT(QXDSP_FIND)};
#undef QXDSP_FIND
    return exports;
}

}  // namespace qxdsp::test
