#include "dsp/rms_detector.h"

#include "dsp/avx2/kernels.h"
#include "dsp/avx2/lanes.h"
#include "dsp/plain_kernels.h"

namespace qxdsp::avx2 {
namespace {

struct RmsJob : RmsStep {
    Q23Word* Out;  // the level plane, which holds the mean squares until their roots are taken
};

// meanSquare = meanSquare x smoothing + square x (1 - smoothing), rounded once. This is the plain rule with
// the square moved inside the rounding, and a mean of two 23-bit numbers cannot saturate.
class MeanSquares {
public:
    void Begin(size_t lane, const RmsJob& job) {
        Smoothing.Set(lane, job.Smoothing);
        Complement.Set(lane, kOneQ23 - job.Smoothing);
        MeanSquare.Set(lane, job.MeanSquare->Low);
    }

    Quad Step(Quad x) {
        const Quad half = Quad::Of(kHalfQ23);
        const Quad square = Min((Product(x, x) + half) >> 23, Quad::Of(kMax24));
        MeanSquare = (Early(Product(square, Complement) + half) + Product(MeanSquare, Smoothing)) >> 23;
        return MeanSquare;
    }

    void End(size_t lane, const RmsJob& job) const {
        *job.MeanSquare = PackedPair::Of(MeanSquare.Operand(lane));
    }

private:
    Quad Smoothing, Complement, MeanSquare;
};

std::optional<RmsJob> ToJob(const RmsStep& step) {
    const auto isFraction = [](int32_t x) { return x >= 0 && x <= kMax24; };
    if (!isFraction(step.Smoothing) || !isFraction(step.MeanSquare->Low)) return std::nullopt;
    return RmsJob{step, step.Level};
}

// `x` has 23 significant bits, so a float holds it exactly. In any rounding mode the float's root truncates
// to the integer root, or to the next integer when the true root is just below that. The comparison in
// integers rounds both to nearest: sqrt(x) > r + 1/2 exactly when x > r^2 + r.
Words RoundedRoot(Words x) {
    const Words root{_mm256_cvttps_epi32(_mm256_sqrt_ps(_mm256_cvtepi32_ps(x.Bits)))};
    return root - (x > root * root + root);
}

void RunPass(std::span<RmsJob> jobs, int32_t frames) {
    const int32_t whole = WholeVectors(frames);
    RunSideBySide<MeanSquares, 1>(jobs, whole);
    for (const RmsJob& job : jobs) {
        for (int32_t i = 0; i < whole; i += kVectorWords)
            Store(job.Level + i, RoundedRoot(Load(job.Out + i) >> 1) << 16);
        const RmsStep rest{job.MeanSquare, job.Smoothing, job.In + whole, job.Level + whole};
        plain::RunRmsDetectors({&rest, 1}, frames - whole);
    }
}

}  // namespace

void RunRmsDetectors(std::span<const RmsStep> steps, int32_t frames) {
    RunInPasses<kQuadLanes>(steps, frames, ToJob, RunPass, plain::RunRmsDetectors);
}

}  // namespace qxdsp::avx2
