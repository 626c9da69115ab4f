// The grid on which equaliser curves are given: 80 bands to the decade, from 10 Hz to 19953 Hz.
#pragma once

#include <array>
#include <cstddef>

namespace qxdsp {

// In Hz. A band is 1/24 octave wide, so it overlaps its neighbours a little.
struct FreqBand {
    double Centre;
    double Upper;
    double Lower;
};

inline constexpr size_t kFreqBandCount = 265;

using FreqBandTable = std::array<FreqBand, kFreqBandCount>;

// The centres are accumulated from 1 Hz, not computed as powers. That leaves them a hair above the round
// values, which decides the FFT bin of a band that lies on a boundary.
inline constexpr FreqBandTable kFreqBandTable = [] {
    constexpr double kStep = 1.0292005271944282;       // 10^(1/80)
    constexpr double kHalfWidth = 1.0145453349375237;  // 2^(1/48)
    constexpr double kFirstCentre = 10;

    double centre = 1;
    while (centre <= kFirstCentre) centre *= kStep;

    FreqBandTable table{};
    for (FreqBand& band : table) {
        band = {centre, centre * kHalfWidth, centre / kHalfWidth};
        centre *= kStep;
    }
    return table;
}();

}  // namespace qxdsp
