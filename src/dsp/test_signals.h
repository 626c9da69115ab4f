// The generators of the test and analysis signals. Each writes n samples, `shift` bits below its own level.
#pragma once

#include <array>

#include "dsp/fixed_point.h"

namespace qxdsp {

// The minimal standard generator: 1 to 2^31 - 2. There is one sequence for the whole process; threads that
// draw at the same time may get the same values.
uint32_t ParkMillerRandom();
void RestartParkMillerRandom();

void WhiteNoise(Q23Word* out, int32_t n, uint32_t shift);

// White noise through six parallel one-pole sections and a short FIR part: -3 dB per octave.
struct PinkNoise {
    void Init() { Sections.fill(0); }
    void Process(Q23Word* out, int32_t n, uint32_t shift);

    std::array<Q23Word, 7> Sections;
};
static_assert(sizeof(PinkNoise) == 28);

// A fourth-order polynomial per half period, at half of full scale.
struct SineOscillator {
    void Init();
    void SetFrequency(int32_t frequency, int32_t sampleRate);
    void Process(Q23Word* out, int32_t n, uint32_t shift);

    uint32_t Phase;  // 2^31 per period
    Setting<uint32_t> Step;
};
static_assert(sizeof(SineOscillator) == 8);

}  // namespace qxdsp
