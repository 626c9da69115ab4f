#include <cpuid.h>

#include <cstring>

#include "platform/machine.h"

namespace qxdsp::platform {

VendorText ProcessorVendor() {
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    __get_cpuid(0, &eax, &ebx, &ecx, &edx);
    const unsigned characters[] = {ebx, edx, ecx};
    VendorText vendor{};
    std::memcpy(vendor.data(), characters, sizeof characters);
    return vendor;
}

}  // namespace qxdsp::platform
