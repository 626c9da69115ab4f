// Linear-phase FIR filters from curves in dB over the FreqBandTable, by frequency sampling.
#pragma once

#include <cstdint>
#include <span>

#include "dsp/design/freq_band_table.h"

namespace qxdsp {

// Both mappings spread a curve over bins that reach from 0 Hz to half the sample rate. What lies above that
// is left out, and a bin that no band reaches gets -120 dB.

// A bin takes the largest value among its bands, and no less than -120 dB.
void MapBandsToBinsMax(std::span<const float, kFreqBandCount> bandDb, std::span<double> binDb,
                       double sampleRate);

// A bin takes the value of the lowest of its bands.
void MapBandsToBinsFirst(std::span<const float, kFreqBandCount> bandDb, std::span<double> binDb,
                         double sampleRate);

// Fills all T `taps`, using MapBandsToBinsMax and no window. The filter is symmetric about tap T/2 - 1, and
// its last tap is 0.
void DesignFirFromBands(std::span<const float, kFreqBandCount> bandDb, std::span<float> taps,
                        int32_t sampleRate);

// The same for old presets, using MapBandsToBinsFirst and a Hamming window.
void DesignFirFromBandsHamming(std::span<const float, kFreqBandCount> bandDb, std::span<float> taps,
                               int32_t sampleRate);

// The filter's gain, no less than -130 dB, at the centres of as many bands as `bandDb` holds. Without taps it
// is 0 dB.
void MeasureFirBandResponse(std::span<const float> taps, std::span<float> bandDb, uint32_t sampleRate);

// DesignFirFromBandsHamming, after which the curve holds the response that was achieved.
void DesignAndMeasureFir(std::span<float, kFreqBandCount> bandDb, std::span<float> taps, int32_t sampleRate);

}  // namespace qxdsp
