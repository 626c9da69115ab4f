/*
 * Runs the same biquad sections through the AVX2 and the plain kernels and demands equal words.
 * RunBank builds coefficient blocks, filters and steps from the sections, runs one kernel table
 * over the planes, and returns the planes with each filter's history. One test sweeps the shifts
 * over independent planes, the other varies how steps share planes. Inputs are random, with
 * extreme values set by hand.
 */
#include "dsp/biquad.h"

#include "dsp/avx2/twin_test.h"

namespace qxdsp::test {
namespace {

// One filter of the bank. In and Out are plane indexes: equal ones filter in place, and an Out
// that is a later section's In makes a cascade.
struct Section {
    BiquadSettings Settings;
    bool ResetRequested;
    std::array<Q23Word, 6> History;
    int32_t In, Out;
};

// The planes after the bank has run, followed by each filter's history.
std::vector<Samples> RunBank(const KernelTable& kernels, const std::vector<Section>& sections,
                             std::vector<Samples> planes) {
    // Sized before the loop because filters point to blocks and steps point to filters. Growing
    // either vector later would leave those pointers dangling.
    std::vector<BiquadCoeffBlock> blocks(sections.size());
    std::vector<FixedBiquad> filters(sections.size());
    std::vector<BiquadStep> steps;
    for (size_t j = 0; j < sections.size(); ++j) {
        const auto& [k, resetRequested, h, in, out] = sections[j];
        BiquadCoeffBlock& block = blocks[j];
        block.B0 = WordOf(k.B0), block.B1 = WordOf(k.B1), block.B2 = WordOf(k.B2);
        block.MinusA1 = WordOf(k.MinusA1), block.MinusA2 = WordOf(k.MinusA2);
        block.FeedForwardShift = k.FeedForwardShift;
        // This replaces the whole field, so it has to come before SetFeedbackShift puts in the
        // shift.
        block.ResetAndFeedbackShift = resetRequested;
        block.SetFeedbackShift(k.FeedbackShift);
        filters[j] = {h[0], h[1], h[2], h[3], h[4], h[5], &block, {}};
        steps.push_back({&filters[j], planes[in].data(), planes[out].data()});
    }

    // The steps write into the function's own copy of the planes, so both kernel tables start from
    // the same input.
    kernels.RunBiquads(steps, static_cast<int32_t>(planes[0].size()));

    // The history is compared as well, because a wrong state may show in the output only in a
    // later block.
    for (const FixedBiquad& f : filters) planes.push_back({f.X1, f.X2, f.Y1, f.Y2, f.E1, f.E2});
    return planes;
}

class Avx2Biquads : public TwinTest {
protected:
    Section AnySection(int32_t feedForwardShift, int32_t feedbackShift, int32_t in, int32_t out) {
        const auto word = [&] { return WordOf(AnyValue()); };
        // The mask clears the sign, so the two residues E1 and E2 start between 0 and kMax24,
        // while the other history words may be negative.
        const auto residue = [&] { return WordOf(AnyValue() & kMax24); };
        return {{AnyValue(), AnyValue(), AnyValue(), AnyValue(), AnyValue(), feedForwardShift, feedbackShift},
                OneIn(10),
                {word(), word(), word(), word(), residue(), residue()},
                in,
                out};
    }
};

TEST_F(Avx2Biquads, EqualTheirTwinsAtEveryShift) {
    // The ranges give 129 x 36 = 4644 pairs of shifts, among them negative ones and ones as wide
    // as a 64-bit word.
    for (int32_t forward = -64; forward <= 64; ++forward) {
        for (int32_t back = -10; back <= 25; ++back) {
            std::vector<Section> sections;
            // Each section has a plane to itself and works in place, so no step depends on another
            // here.
            for (int32_t plane = 0; plane < 4; ++plane)
                sections.push_back(AnySection(forward, back, plane, plane));
            std::vector<Samples> planes = AnySignals(4, 24);

            // One section has the largest sums there are, and one has no feedback.
            sections[0].Settings = {kMin24, kMin24, kMin24, kMin24, kMin24, forward, back};
            planes[0].assign(24, OneOf({INT32_MIN, INT32_MAX}));
            sections[1].Settings.MinusA1 = sections[1].Settings.MinusA2 = 0;

            ASSERT_EQ(RunBank(kAvx2Kernels, sections, planes), RunBank(kPlainKernels, sections, planes))
                << "shifts " << forward << " and " << back;
        }
    }
}

// Few planes make long cascades, forks and overwritten inputs; many make independent lanes.
TEST_F(Avx2Biquads, EqualTheirTwinsHoweverTheStepsShareTheirPlanes) {
    for (int trial = 0; trial < 1500; ++trial) {
        const int32_t planeCount = OneOf({1, 2, 3, 6, 20});
        // An empty bank is among the cases and must leave the planes as they are.
        std::vector<Section> sections(Between(0, 40));
        for (Section& section : sections) {
            const int32_t in = Between(0, planeCount - 1);
            // At least half of the sections work in place. The others overwrite a plane that later
            // steps may read, so the order of the steps matters.
            const int32_t out = OneIn(2) ? in : Between(0, planeCount - 1);
            // A shift of -4 is kept rare, so that it turns up among sections with ordinary shifts.
            const int32_t feedbackShift = OneIn(30) ? -4 : Between(-1, 3);
            section = AnySection(Between(-2, 12), feedbackShift, in, out);
        }
        const std::vector<Samples> planes = AnySignals(planeCount, AnyLength());
        ASSERT_EQ(RunBank(kAvx2Kernels, sections, planes), RunBank(kPlainKernels, sections, planes))
            << "trial " << trial;
    }
}

}  // namespace
}  // namespace qxdsp::test
