/*
 * Reduces a power spectrum to fractional-octave bands. Limits and centres are computed once for
 * each resolution, and ForResolution hands out references to those constant tables. IntegrateBands
 * turns their frequencies into fractional bin positions, then either adds up the area between a
 * band's limits or reads the power at its centre.
 */
#include "dsp/analysis/octave_bands.h"

#include <array>
#include <cmath>

#include "dsp/design/spectrum_math.h"
#include "util/portable_math.h"

namespace qxdsp {
namespace {

constexpr double kBaseHz = 1000.0 / 128;
constexpr double kRaisedBaseHz = 9.290680585958757;  // a quarter of an octave higher
constexpr double kHighestLimitHz = 24000;

struct ResolutionTable {
    int32_t Resolution;
    OctaveBandTable Table;
};

// Built when the library is loaded.
const std::array<ResolutionTable, 7> kTables{{
    {1, BuildOctaveBandPair(1, kBaseHz)},
    {3, BuildOctaveBandPair(3, kBaseHz)},
    {6, BuildOctaveBandPair(6, kBaseHz)},
    {12, BuildOctaveBandPair(12, kBaseHz)},
    {24, BuildOctaveBandPair(24, kBaseHz)},
    {48, BuildOctaveBandPair(48, kBaseHz)},
    {-24, BuildOctaveBandPair(24, kRaisedBaseHz)},
}};

// Between two neighbouring bins the power is a straight line, so its value at the midpoint is its mean.
float IntegrateBetweenNeighbours(std::span<const float> power, float from, float to) {
    return (to - from) * InterpolateBins(power, (from + to) / 2);
}

float Integrate(std::span<const float> power, float from, float to) {
    // A band from 1.2 to 1.8 touches no whole bin; below, its first bin would be 2 and its last 1.
    if (std::floor(from) == std::floor(to)) return IntegrateBetweenNeighbours(power, from, to);

    const float firstBin = std::ceil(from);
    const float lastBin = std::floor(to);
    float sum =
        IntegrateBetweenNeighbours(power, from, firstBin) + IntegrateBetweenNeighbours(power, lastBin, to);
    for (auto bin = static_cast<size_t>(firstBin); bin < static_cast<size_t>(lastBin); ++bin) {
        sum += (power[bin] + power[bin + 1]) / 2;
    }
    return sum;
}

}  // namespace

OctaveBandTable BuildOctaveBandPair(int32_t bandsPerOctave, double baseHz) {
    const double step = PowF64(2.0, 1.0 / bandsPerOctave);
    const double baseLimit = baseHz * PowF64(2.0, 0.5 / bandsPerOctave);

    OctaveBandTable table;
    for (double octave = 1;; octave *= 2) {
        // Restarting from an exact power of two keeps the rounding of the repeated multiplication
        // within one octave.
        double ratio = octave;
        for (int32_t band = 0; band < bandsPerOctave; ++band, ratio *= step) {
            if (ratio * baseLimit > kHighestLimitHz) return table;
            // The base band leaves only its upper limit, so Limits ends up one longer than
            // Centres. One band per octave from 7.8125 Hz gives limits 11.05 and 22.1 around the
            // first centre, 15.625.
            if (!table.Limits.empty()) table.Centres.push_back(static_cast<float>(ratio * baseHz));
            table.Limits.push_back(static_cast<float>(ratio * baseLimit));
        }
    }
}

const OctaveBandTable& OctaveBandTables::ForResolution(int32_t resolution) {
    for (const ResolutionTable& entry : kTables) {
        if (entry.Resolution == resolution) return entry.Table;
    }
    // The whole-octave entry must stay first in kTables, as it is the fallback.
    return kTables.front().Table;
}

void IntegrateBands(std::span<const float> power, const OctaveBandTable& table, std::span<float> out,
                    uint32_t sampleRate, bool integrate) {
    // The size of the FFT over the sample rate: 513 bins at 48000 Hz give 1024 / 48000, which puts
    // 1000 Hz near position 21.33.
    const float binsPerHz = static_cast<float>(2 * (power.size() - 1)) / static_cast<float>(sampleRate);
    const auto position = [&](float hz) { return BinPosition(power, binsPerHz, hz); };

    for (size_t band = 0; band < table.Centres.size(); ++band) {
        out[band] = integrate
                        ? Integrate(power, position(table.Limits[band]), position(table.Limits[band + 1]))
                        : InterpolateBins(power, position(table.Centres[band]));
    }
}

}  // namespace qxdsp
