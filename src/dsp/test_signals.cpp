/*
 * Generates white noise, pink noise and a sine in integer arithmetic, a block at a time. Both
 * noises draw from one process-wide seed, so samples taken by one move the other's sequence on.
 * The pink filter's memory and the sine's phase carry over between blocks, so Init has to come
 * before the first Process.
 */
#include "dsp/test_signals.h"

#include "util/portable_math.h"

namespace qxdsp {
namespace {

constinit Setting<uint32_t> RandomSeed{1};

// In units of 2^-24.
struct PinkSection {
    int32_t Pole, Input;
};
constexpr std::array<PinkSection, 6> kPinkSections{{
    {16758088, 181920},
    {16665144, 246008},
    {16257122, 504142},
    {14537456, 1017398},
    {9227468, 1746376},
    {-12777528, -55372},
}};
constexpr int32_t kPinkDirect = 1757020;
constexpr int32_t kPinkDelayedIn = 379866;
constexpr int32_t kPinkDelayedOut = 16777214;

constexpr uint32_t kStepOf1kHzAt48kHz = 44739243;

// Doubling spreads the draw over the signed 32-bit range: draws from 2^30 up turn negative. The
// shift then lowers the level by 6 dB per bit.
Q23Word WhiteSample(uint32_t shift) { return static_cast<Q23Word>(2 * ParkMillerRandom()) >> shift; }

// In Q12. The cosine's series around the nearer peak, with its coefficients bent to meet 0 exactly.
int32_t Sine(uint32_t phase) {
    constexpr int32_t kPeak = 4096, kSecondOrder = 19900, kFourthOrder = 3516;
    constexpr uint32_t kQuarterPeriod = 1u << 29, kHalfPeriod = 1u << 30;

    // Runs from -8192 to 8191 over a half period, as the left shift drops the bits that tell half
    // periods apart. At -8192, `square` is 16384 and `drop` is 4096, so the result is 0.
    const int32_t fromPeak = static_cast<int32_t>((phase - kQuarterPeriod) << 2) >> 18;
    const int32_t square = (fromPeak * fromPeak) >> 12;
    const int32_t drop = ((kSecondOrder - ((square * kFourthOrder) >> 14)) * square) >> 16;
    return phase & kHalfPeriod ? drop - kPeak : kPeak - drop;
}

}  // namespace

uint32_t ParkMillerRandom() {
    constexpr uint64_t kMultiplier = 16807, kModulus = 0x7FFFFFFF;
    // The product needs 64 bits. A seed of 0 would stay 0, which is why the sequence starts at 1.
    const auto next = static_cast<uint32_t>(RandomSeed * kMultiplier % kModulus);
    RandomSeed = next;
    return next;
}

void RestartParkMillerRandom() { RandomSeed = 1; }

void WhiteNoise(Q23Word* out, int32_t n, uint32_t shift) {
    for (int32_t i = 0; i < n; ++i) out[i] = WhiteSample(shift);
}

void PinkNoise::Process(Q23Word* out, int32_t n, uint32_t shift) {
    // Not a pole section: it holds the scaled white input of the previous sample, and is read
    // before the loop replaces it.
    Q23Word& delayed = Sections.back();
    for (int32_t i = 0; i < n; ++i) {
        const int32_t white = ValueOf(WhiteSample(shift));
        int64_t total = Product(kPinkDirect, white) + Product(kPinkDelayedOut, ValueOf(delayed));
        for (size_t s = 0; s < kPinkSections.size(); ++s) {
            const int64_t sum =
                Product(kPinkSections[s].Pole, ValueOf(Sections[s])) + Product(kPinkSections[s].Input, white);
            Sections[s] = WordOf(RoundQ48(sum));
            total += sum;
        }
        delayed = WordOf(RoundQ48(Product(kPinkDelayedIn, white)));
        out[i] = WordOf(RoundQ48(total));
    }
}

void SineOscillator::Init() {
    Phase = 0;
    Step = kStepOf1kHzAt48kHz;
}

void SineOscillator::SetFrequency(int32_t frequency, int32_t sampleRate) {
    // 1000 Hz at 48000 Hz gives 44739242, one less than the rounded constant in Init.
    const double step = static_cast<double>(frequency) / sampleRate * INT32_MAX;
    Step = static_cast<uint32_t>(TruncateWithin<int64_t>(step, INT64_MIN, INT64_MAX));
}

void SineOscillator::Process(Q23Word* out, int32_t n, uint32_t shift) {
    const uint32_t step = Step;
    for (int32_t i = 0; i < n; ++i, Phase += step) out[i] = (Sine(Phase) << 18) >> shift;
}

}  // namespace qxdsp
