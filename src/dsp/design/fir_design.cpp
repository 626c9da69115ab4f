#include "dsp/design/fir_design.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <vector>

#include "dsp/design/fft.h"
#include "dsp/design/spectrum_math.h"
#include "util/portable_math.h"

namespace qxdsp {
namespace {

using BandCurve = std::span<const float, kFreqBandCount>;

constexpr double kUncoveredBinDb = -120;
constexpr float kMeasurementFloorDb = -130;

size_t FftLength(size_t tapCount) { return std::bit_ceil(2 * tapCount); }

// Calls merge(bin, value) for each band in rising order, on its centre's bin and on the bins that it spans.
template <class Merge>
void MergeBandsIntoBins(BandCurve bandDb, std::span<double> bins, double sampleRate, const Merge& merge) {
    if (!(sampleRate > 0)) return;
    const double binsPerHz = static_cast<double>(bins.size()) / (sampleRate * 0.5);
    const auto binOf = [&](double hz) { return TruncateWithin<size_t>(binsPerHz * hz, 0, bins.size()); };

    for (size_t i = 0; i < kFreqBandCount; ++i) {
        const FreqBand& band = kFreqBandTable[i];
        if (const size_t centre = binOf(band.Centre); centre < bins.size()) merge(bins[centre], bandDb[i]);
        for (size_t bin = binOf(band.Lower); bin < binOf(band.Upper); ++bin) merge(bins[bin], bandDb[i]);
    }
}

// One period of the zero-phase impulse response, with its peak at index 0. The bins are mirrored about the
// middle of the array, half a bin off true symmetry; taking the real part then tapers the response with a
// cosine.
std::vector<double> ImpulseResponse(std::span<const double> binDb) {
    const size_t length = 2 * binDb.size();
    std::vector<double> re(length), im(length);
    for (size_t k = 0; k < binDb.size(); ++k) re[k] = re[length - 1 - k] = PowF64(10.0, binDb[k] / 20);

    FftInPlace(FftDirection::Inverse, re, im);
    for (double& value : re) value /= static_cast<double>(length);
    return re;
}

template <class Mapping, class Window>
void DesignFir(BandCurve bandDb, std::span<float> taps, int32_t sampleRate, const Mapping& mapBandsToBins,
               const Window& window) {
    if (taps.empty()) return;
    const size_t length = FftLength(taps.size());
    std::vector<double> binDb(length / 2);
    mapBandsToBins(bandDb, binDb, sampleRate);
    const std::vector<double> response = ImpulseResponse(binDb);

    // The window is centred on the peak. Its first point has no mirror image and is dropped.
    for (size_t k = 1; k < taps.size(); ++k) {
        const double value = response[(k + length - taps.size() / 2) % length];
        taps[k - 1] = static_cast<float>(value * window(k, taps.size()));
    }
    taps.back() = 0;
}

std::vector<float> MagnitudeResponseDb(std::span<const float> taps) {
    const size_t length = FftLength(taps.size());
    std::vector<double> re(length), im(length);
    std::copy(taps.begin(), taps.end(), re.begin());
    FftInPlace(FftDirection::Forward, re, im);

    std::vector<float> binDb(length / 2);
    for (size_t k = 0; k < binDb.size(); ++k) {
        const double magnitude = std::sqrt(re[k] * re[k] + im[k] * im[k]) * static_cast<double>(length);
        binDb[k] = std::max(kMeasurementFloorDb, 20 * Log10F32(static_cast<float>(magnitude)));
    }
    return binDb;
}

}  // namespace

void MapBandsToBinsMax(BandCurve bandDb, std::span<double> binDb, double sampleRate) {
    std::fill(binDb.begin(), binDb.end(), kUncoveredBinDb);
    MergeBandsIntoBins(bandDb, binDb, sampleRate, [](double& bin, double db) { bin = std::max(bin, db); });
}

void MapBandsToBinsFirst(BandCurve bandDb, std::span<double> binDb, double sampleRate) {
    static constexpr double kUnset = std::numeric_limits<double>::max();
    std::fill(binDb.begin(), binDb.end(), kUnset);
    MergeBandsIntoBins(bandDb, binDb, sampleRate, [](double& bin, double db) {
        if (bin == kUnset) bin = db;
    });
    std::replace(binDb.begin(), binDb.end(), kUnset, kUncoveredBinDb);
}

void DesignFirFromBands(BandCurve bandDb, std::span<float> taps, int32_t sampleRate) {
    DesignFir(bandDb, taps, sampleRate, MapBandsToBinsMax, [](size_t, size_t) { return 1.0; });
}

void DesignFirFromBandsHamming(BandCurve bandDb, std::span<float> taps, int32_t sampleRate) {
    DesignFir(bandDb, taps, sampleRate, MapBandsToBinsFirst, HammingWindow);
}

void MeasureFirBandResponse(std::span<const float> taps, std::span<float> bandDb, uint32_t sampleRate) {
    if (taps.empty()) {
        std::fill(bandDb.begin(), bandDb.end(), 0.0f);
        return;
    }
    const std::vector<float> binDb = MagnitudeResponseDb(taps);
    const float binsPerHz = static_cast<float>(2 * binDb.size()) / static_cast<float>(sampleRate);
    for (size_t i = 0; i < std::min(bandDb.size(), kFreqBandCount); ++i) {
        const auto centre = static_cast<float>(kFreqBandTable[i].Centre);
        bandDb[i] = InterpolateBins(binDb, BinPosition(binDb, binsPerHz, centre));
    }
}

void DesignAndMeasureFir(std::span<float, kFreqBandCount> bandDb, std::span<float> taps, int32_t sampleRate) {
    DesignFirFromBandsHamming(bandDb, taps, sampleRate);
    MeasureFirBandResponse(taps, bandDb, sampleRate);
}

}  // namespace qxdsp
