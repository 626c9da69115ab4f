// Watches one point of an effect's signal and answers the host's requests for its spectrum.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "dsp/analysis/octave_bands.h"
#include "dsp/analysis/spsc_float_ring.h"
#include "util/byte_cursor.h"
#include "util/shared_word.h"

namespace qxdsp {

class SpectrumTap {
public:
    static constexpr int32_t kAnalyse = 0;
    static constexpr int32_t kChannelMean = 2;

    // Keeps one second of samples, up to 2^20. Without a positive sample rate it serves no request.
    explicit SpectrumTap(int32_t sampleRate);
    ~SpectrumTap();

    // Audio side. Takes channel 0, channel 1 or the mean of all; a single channel is taken whatever the
    // selection, and no channel gives not-a-number. A second after the last request the ring is full, and
    // samples are dropped until the next.
    void Feed(int32_t channelSelect, const float* const* planes, int32_t channels, int32_t frames);

    void ClearRing() { Ring.Clear(); }

    // Control side. kAnalyse is the only operation; any other moves neither cursor.
    //
    //   request: u8 ignored, u8 integrate, u32 FFT size, i32 resolution (see OctaveBandTables)
    //   reply:   u64 address of the bands' linear power as f32, valid for the tap's life; u8 0
    //
    // The newest FFT size / 2 samples are analysed. The request is refused, with the bands left as they were,
    // unless the size is a power of two of at least 4 and below twice the ring's capacity. At twice, which a
    // capacity that is a power of two allows, the ring would give no samples (see SpscFloatRing::PopLatest)
    // and every band would be 0.
    void HandleRequest(int32_t operation, ByteCursor& request, ReplyCursor& reply);

    // Whether the owner feeds the tap.
    Setting<uint32_t> Enabled = 0;

private:
    struct Analysis;

    bool CanServe(uint32_t fftSize) const;

    uint32_t SampleRate;
    SpscFloatRing Ring;
    std::unique_ptr<Analysis> Work;
    std::array<float, OctaveBandTables::kMaxLimitCount> Bands{};
};

// The effects build a tap in place, in a slot of their records.
static_assert(sizeof(SpectrumTap) <= 2296);

}  // namespace qxdsp
