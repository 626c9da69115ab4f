#include "dsp/biquad.h"

#include "dsp/avx2/kernels.h"
#include "dsp/avx2/lanes.h"
#include "dsp/plain_kernels.h"

namespace qxdsp::avx2 {
namespace {

constexpr size_t kQuadsPerPass = 3;

struct BiquadJob : BiquadStep {
    BiquadSettings Settings;
};

// Within these shifts the sum stays below 2^55, where the plain filter would saturate it, and the scaled
// operands of Biquads fit 32 bits. Outside them lie unstable filters, gains beyond 36 dB, and feedback
// coefficients that are all below 1 / 256.
bool FitsLanes(const BiquadSettings& k) {
    return k.FeedForwardShift >= -6 && k.FeedForwardShift <= 48 && k.FeedbackShift >= -1 &&
           k.FeedbackShift <= 7;
}

// The plain filter forms sum = (forward >> ff) + (feedback >> fb) and keeps bits 1 to 47 of it. A lane forms
//   total = (forward >> ff) x 2^fb + feedback
// instead and finds the same bits fb places higher, which takes a shift out of the recursion. For fb = -1
// the first term loses its lowest bit, which would be bit 0 of the sum and carries into nothing.
// The residues E stay where they lie in the total, 1 + fb places up, and their products are shifted down
// that much further.
class Biquads {
public:
    void Begin(size_t lane, const BiquadJob& job) {
        const BiquadSettings& k = job.Settings;
        const int fb = k.FeedbackShift;
        const int forwardDown = kWordPlaces - 1 + k.FeedForwardShift + std::max(-fb, 0);
        const int forwardUp = std::max(fb, 0);
        const int residueDown = 24 + fb;

        B0.Set(lane, WordOf(k.B0));
        B1.Set(lane, WordOf(k.B1));
        B2.Set(lane, WordOf(k.B2));
        TwiceMinusA1.Set(lane, 2 * k.MinusA1);
        TwiceMinusA2.Set(lane, 2 * k.MinusA2);
        ForwardDown.Set(lane, forwardDown);
        ForwardUp.Set(lane, forwardUp);
        ResidueDown.Set(lane, residueDown);
        ShiftedBiases.Set(lane, (kBias >> forwardDown << forwardUp) + (kBias >> residueDown));
        OutputDown.Set(lane, 24 - kWordPlaces + fb);
        ResidueBits.Set(lane, kMax24 << (1 + fb));

        const FixedBiquad& filter = *job.Filter;
        X1.Set(lane, ValueOf(filter.X1)), X2.Set(lane, ValueOf(filter.X2));
        Y1.Set(lane, ValueOf(filter.Y1)), Y2.Set(lane, ValueOf(filter.Y2));
        E1.Set(lane, ValueOf(filter.E1) << (1 + fb)), E2.Set(lane, ValueOf(filter.E2) << (1 + fb));
    }

    Quad Step(Quad x) {
        const Quad bias = Quad::Of(kBias);
        const Quad forward = bias + Product(B2, X2) + Product(B1, X1) + Product(B0, x);
        const Quad older =
            Early((forward >> ForwardDown << ForwardUp) - ShiftedBiases + Product(TwiceMinusA2, Y2));
        const Quad residue = Early(bias + Product(TwiceMinusA2, E2)) + Product(TwiceMinusA1, E1);
        const Quad total = Early(older + Product(TwiceMinusA1, Y1)) + (residue >> ResidueDown);

        X2 = X1, X1 = x;
        Y2 = Y1, Y1 = ValueOf(total >> OutputDown);
        E2 = E1, E1 = total & ResidueBits;
        return Y1;
    }

    void End(size_t lane, const BiquadJob& job) const {
        const int residuePlaces = 1 + job.Settings.FeedbackShift;
        FixedBiquad& filter = *job.Filter;
        filter.X1 = WordOf(X1.Operand(lane)), filter.X2 = WordOf(X2.Operand(lane));
        filter.Y1 = WordOf(Y1.Operand(lane)), filter.Y2 = WordOf(Y2.Operand(lane));
        filter.E1 = WordOf(E1.Operand(lane) >> residuePlaces);
        filter.E2 = WordOf(E2.Operand(lane) >> residuePlaces);
    }

private:
    // The feed-forward coefficients are whole words, so that their sum is only ever shifted down.
    static constexpr int kWordPlaces = 8;

    // Makes a sum positive, so that shifting zeros in rounds it down as an arithmetic shift would.
    static constexpr int64_t kBias = int64_t{1} << 57;

    Quad B0, B1, B2, TwiceMinusA1, TwiceMinusA2;
    Quad ForwardDown, ForwardUp, ResidueDown, ShiftedBiases, OutputDown, ResidueBits;
    Quad X1, X2, Y1, Y2, E1, E2;
};

std::optional<BiquadJob> ToJob(const BiquadStep& step) {
    BiquadSettings settings = step.Filter->BeginBlock();
    // A section without feedback is stored with the largest shift, though any would do.
    if (settings.MinusA1 == 0 && settings.MinusA2 == 0) settings.FeedbackShift = 0;
    if (!FitsLanes(settings)) return std::nullopt;
    return BiquadJob{step, settings};
}

void RunPass(std::span<BiquadJob> jobs, int32_t frames) {
    const int32_t whole = WholeTiles(frames);
    RunSideBySide<Biquads, kQuadsPerPass>(jobs, whole);
    if (whole == frames) return;
    for (const BiquadJob& job : jobs)
        job.Filter->Filter(job.Settings, job.In + whole, job.Out + whole, frames - whole);
}

}  // namespace

void RunBiquads(std::span<const BiquadStep> steps, int32_t frames) {
    RunInPasses<kQuadsPerPass * kQuadLanes>(steps, frames, ToJob, RunPass, plain::RunBiquads);
}

}  // namespace qxdsp::avx2
