// Listens to one effect by itself, on the host path.
#pragma once

#include <gmock/gmock.h>

#include <memory>

#include "dsp/biquad_coeffs.h"
#include "support/tunings.h"

namespace qxdsp::test {

inline constexpr std::array<double, 9> kTestFrequencies{40, 100, 250, 600, 1500, 3000, 6000, 10000, 16000};

inline std::complex<double> ResponseOf(const BiquadCoeffs& c, double hz) {
    const std::complex<double> z = std::polar(1.0, -2 * std::numbers::pi * hz / kRate);
    return (double{c.B0} + z * (double{c.B1} + z * double{c.B2})) /
           (1.0 + z * (double{c.A1} + z * double{c.A2}));
}

// SCal by itself at unity, with a FIR on each channel, on a host of its own.
inline std::unique_ptr<Host> SCalWithFirs(const HostOptions& options) {
    auto host = std::make_unique<Host>(options);
    EnableAtUnity(*host);
    host->Create(ComponentId_SCal);
    Tune(*host, ComponentId_SCal, EffectParam_Enable, true);
    Tune(*host, ComponentId_SCal, EffectParam_Level, 1.0f);
    TuneFir(*host, 0, WavyCurve(6), 512);
    TuneFir(*host, 1, WavyCurve(-6), 512);
    return host;
}

template <int32_t Slot>
class EffectTest : public testing::Test {
protected:
    explicit EffectTest(const HostOptions& options = {}) : Library(options) {
        EnableAtUnity(Library);
        Library.Create(Slot);
        Set(EffectParam_Enable, true);
        Set(EffectParam_Level, 1.0f);
    }

    template <class... Fields>
    void Set(int32_t id, const Fields&... fields) {
        Tune(Library, Slot, id, fields...);
    }

    template <class T = uint8_t, class... Fields>
    std::vector<T> Ask(int32_t id, const Fields&... fields) {
        return Library.template Ask<T>(Slot, id, fields...);
    }

    // Of an add-on effect, only what it adds.
    Stereo Play(const Stereo& in) {
        Stereo out = Library.Process(in);
        for (size_t c = 0; c < out.size() && Slot < ComponentId_AutoLevel; ++c) {
            for (size_t i = 0; i < out[c].size(); ++i) out[c][i] -= in[c][i];
        }
        return out;
    }

    double GainDb(double hz, size_t channel = 0) {
        constexpr double kAmplitude = 0.1;
        return Db(Amplitude(SecondHalf(Play(Both(Sine(hz, kAmplitude, 19200)))[channel]), hz) / kAmplitude);
    }

    // That the effect sounds like the cascade, wherever that is well above the rounding.
    void ExpectResponse(const std::vector<BiquadCoeffs>& sections, double offsetDb = 0, size_t channel = 0) {
        ASSERT_FALSE(sections.empty());
        for (const double hz : kTestFrequencies) {
            double expected = offsetDb;
            for (const BiquadCoeffs& section : sections) expected += Db(std::abs(ResponseOf(section, hz)));
            if (expected > -50) {
                // Poles next to 0 Hz feel the 24 bits of the coefficient words.
                EXPECT_NEAR(GainDb(hz, channel), expected, hz < 100 ? 0.3 : 0.1) << hz << " Hz";
            } else {
                EXPECT_LT(GainDb(hz, channel), -48) << hz << " Hz";
            }
        }
    }

    // The loudest third-octave band of a tap, as its nominal centre in Hz.
    double LoudestBand(int32_t spectrumId, uint8_t tap) {
        const Bytes reply =
            Ask(spectrumId, tap, uint8_t{0}, true, uint32_t{8192}, int32_t{SpectrumResolution_Third});
        const float* const bands = Unpack<const float*>(reply).at(0);
        const float* const loudest = std::max_element(bands, bands + 34);
        return *loudest > 0 ? 7.8125 * std::exp2(static_cast<double>(loudest - bands + 1) / 3) : 0;
    }

    Host Library;
};

}  // namespace qxdsp::test
