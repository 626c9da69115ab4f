// The analyser's fractional-octave bands, and the reduction of a power spectrum to them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace qxdsp {

// In Hz. Band i lies around Centres[i], from Limits[i] to Limits[i + 1].
struct OctaveBandTable {
    std::vector<float> Limits;
    std::vector<float> Centres;
};

// The bands above the one centred on `baseHz`, as far as they lie wholly below 24000 Hz.
OctaveBandTable BuildOctaveBandPair(int32_t bandsPerOctave, double baseHz);

class OctaveBandTables {
public:
    static constexpr size_t kMaxLimitCount = 556;

    // The resolution is 3, 6, 12, 24 or 48 bands to the octave, or -24 for 24 without the six lowest bands.
    // Any other gives whole octaves. The centres lie on a grid through 1000 Hz.
    static const OctaveBandTable& ForResolution(int32_t resolution);
};

// Writes one value for each band of `table`: the integral of the power over the band, in bins, or else the
// power at its centre. `power` runs from 0 Hz to half the sample rate, both included, and is interpolated
// linearly.
void IntegrateBands(std::span<const float> power, const OctaveBandTable& table, std::span<float> out,
                    uint32_t sampleRate, bool integrate);

}  // namespace qxdsp
