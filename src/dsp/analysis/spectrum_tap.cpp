#include "dsp/analysis/spectrum_tap.h"

#include <algorithm>
#include <bit>
#include <complex>
#include <mutex>
#include <vector>

#include "dsp/design/fft.h"
#include "dsp/design/spectrum_math.h"

namespace qxdsp {
namespace {

constexpr uint32_t kMaxRingCapacity = 1 << 20;
constexpr uint32_t kMinFftSize = 4;

// Keeps the power finite whatever was fed. Not-a-number becomes the lower limit.
float LimitSample(float sample) {
    constexpr float kLimit = 1e6f;
    return sample > -kLimit ? std::min(sample, kLimit) : -kLimit;
}

float ChannelMean(const float* const* planes, int32_t channels, int32_t frame) {
    float sum = 0;
    for (int32_t channel = 0; channel < channels; ++channel) sum += planes[channel][frame];
    return sum / static_cast<float>(channels);
}

}  // namespace

// The control side's buffers, kept from one request to the next.
struct SpectrumTap::Analysis {
    void SetFftSize(size_t size) {
        if (size == Spectrum.size()) return;
        // Nothing changes until every allocation has succeeded.
        std::vector<float> window(size / 2), power(size / 2 + 1);
        Spectrum.resize(size);
        for (size_t k = 0; k < window.size(); ++k)
            window[k] = static_cast<float>(HammingWindow(k, window.size()));
        Window = std::move(window);
        Power = std::move(power);
    }

    // Transforms the newest samples, windowed and padded with as many zeros.
    void ComputeFft(SpscFloatRing& ring) {
        std::fill(Spectrum.begin(), Spectrum.end(), 0.0f);
        ring.PopLatest(std::span(Spectrum).first(Window.size()));
        for (size_t k = 0; k < Window.size(); ++k) Spectrum[k] = LimitSample(Spectrum[k].real()) * Window[k];
        InverseFftInPlace(Spectrum);
    }

    // One-sided: every bin but the two at the ends also stands for its mirror image. The window's own gain is
    // not made up for.
    void ComputePower() {
        const float scale = 1 / static_cast<float>(Spectrum.size());
        for (size_t k = 0; k < Power.size(); ++k) {
            const float re = Spectrum[k].real();
            const float im = Spectrum[k].imag();
            const float sides = k == 0 || k + 1 == Power.size() ? 1 : 2;
            Power[k] = sides * (re * re + im * im) * (scale * scale);
        }
    }

    void GetBands(std::span<float> bands, uint32_t sampleRate, int32_t resolution, bool integrate) const {
        IntegrateBands(Power, OctaveBandTables::ForResolution(resolution), bands, sampleRate, integrate);
    }

    std::mutex Lock;
    std::vector<float> Window;
    std::vector<std::complex<float>> Spectrum;
    std::vector<float> Power;
};

SpectrumTap::SpectrumTap(int32_t sampleRate)
    : SampleRate(std::max(sampleRate, 0)),
      Ring(std::min(SampleRate, kMaxRingCapacity)),
      Work(std::make_unique<Analysis>()) {}

SpectrumTap::~SpectrumTap() { const std::lock_guard awaitRequest(Work->Lock); }

void SpectrumTap::Feed(int32_t channelSelect, const float* const* planes, int32_t channels, int32_t frames) {
    // A block without channels has a mean of 0 / 0 in each frame, not a number, which the analysis limits.
    if (channels == 1) channelSelect = 0;
    const bool single = channelSelect == 0 || channelSelect == 1;
    for (int32_t frame = 0; frame < frames; ++frame) {
        Ring.Push(single ? planes[channelSelect][frame] : ChannelMean(planes, channels, frame));
    }
}

void SpectrumTap::HandleRequest(int32_t operation, ByteCursor& request, ReplyCursor& reply) {
    if (operation != kAnalyse) return;
    request.Take([&](uint8_t /*ignored*/, bool integrate, uint32_t fftSize, int32_t resolution) {
        request.RefuseUnless(CanServe(fftSize));
        if (request.Refused()) return;

        const std::lock_guard lock(Work->Lock);
        Work->SetFftSize(fftSize);
        Work->ComputeFft(Ring);
        Work->ComputePower();
        Work->GetBands(Bands, SampleRate, resolution, integrate);

        reply.Write<uint64_t>(reinterpret_cast<uintptr_t>(Bands.data()));
        reply.Write<uint8_t>(0);
    });
}

bool SpectrumTap::CanServe(uint32_t fftSize) const {
    return std::has_single_bit(fftSize) && fftSize >= kMinFftSize && fftSize / 2 < Ring.Capacity();
}

}  // namespace qxdsp
