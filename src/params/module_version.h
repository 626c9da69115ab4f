// The version of a DSP module, and all that depends on it.
#pragma once

#include <array>
#include <compare>
#include <cstdint>

#include "dsp/fixed_point.h"

namespace qxdsp {

struct DspModuleVersion {
    using Bytes = std::array<uint8_t, 4>;  // a.b.c.d, in the order in which a module reports them

    static constexpr DspModuleVersion Of(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        return {a << 24 | b << 16 | c << 8 | d};
    }
    constexpr Bytes ToBytes() const {
        return {static_cast<uint8_t>(Packed >> 24), static_cast<uint8_t>(Packed >> 16),
                static_cast<uint8_t>(Packed >> 8), static_cast<uint8_t>(Packed)};
    }
    constexpr auto operator<=>(const DspModuleVersion&) const = default;

    // Without a module the version is 0. The number formats are then the newest, which the host path runs.
    constexpr bool IsKnownAndAtMost(DspModuleVersion last) const { return Packed != 0 && *this <= last; }

    // Truncated words, halved biquad coefficients, FIR taps in their natural order.
    constexpr WordFormat Format() const {
        return IsKnownAndAtMost(Of(1, 1, 19, 5)) ? WordFormat::Old : WordFormat::New;
    }
    constexpr bool HasOldPriorities() const { return Format() == WordFormat::Old; }

    // One bit less of headroom, and a limiter that steps its gain by factors.
    constexpr bool HasOldDynamics() const { return IsKnownAndAtMost(Of(1, 1, 22, 0)); }
    constexpr uint32_t HeadroomBits() const { return HasOldDynamics() ? kHeadroomBits - 1 : kHeadroomBits; }

    // Each parameter has a place of fixed size in a send buffer.
    constexpr bool HasFixedBuffers() const { return *this >= Of(1, 1, 20, 1); }

    // Before, one ramp word served both directions.
    constexpr bool HasUnmuteRamp() const { return *this >= Of(1, 1, 20, 1); }

    uint32_t Packed;
};

inline constexpr DspModuleVersion kNewestModuleVersion = DspModuleVersion::Of(1, 1, 22, 1);

// What is assumed of a module that does not tell its version.
inline constexpr DspModuleVersion kFallbackModuleVersion = DspModuleVersion::Of(1, 1, 16, 0);

// Each of the first three bytes is compared by itself.
constexpr bool IsCompatible(DspModuleVersion::Bytes version) {
    constexpr auto kNewest = kNewestModuleVersion.ToBytes();
    return version[0] <= kNewest[0] && version[1] <= kNewest[1] && version[2] <= kNewest[2];
}

// The two words that begin the parameter block of this family of modules, on the USB board and in the
// simulation. They must equal what the board's software writes.
inline constexpr std::array<uint32_t, 2> kModuleSignature{0x53445851, 0x444F4D50};  // "QXDSPMOD"

}  // namespace qxdsp
