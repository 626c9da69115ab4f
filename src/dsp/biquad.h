// The fixed-point second-order section behind every filter of the effects.
#pragma once

#include <cstddef>
#include <span>

#include "dsp/bank.h"
#include "dsp/biquad_coeffs.h"
#include "dsp/fixed_point.h"
#include "dsp/stereo_block.h"

namespace qxdsp {

// The power of two, at most 2^23, by which the conversion scales up a group of coefficients whose largest
// magnitude is `peak`: the smallest that lifts it above 0.5.
int ScalingUpShift(double peak);

// A block's words as one call works with them: 24-bit values, and right shifts from -63 to 63.
struct BiquadSettings {
    int32_t B0, B1, B2, MinusA1, MinusA2;
    int32_t FeedForwardShift, FeedbackShift;
};

// The first eight words are the value of a filter's DSP parameter. Each group of coefficients is scaled
// by a power of two to fill its words, and its shift undoes that.
struct alignas(8) BiquadCoeffBlock {
    // The old format halves all words, never scales down and has no feedback shift.
    void FromFloat(const BiquadCoeffs& coeffs, WordFormat format);

    // Reads the words back. Exact only for an unscaled block in the old format; `Design` has the rest.
    BiquadCoeffs ToFloat() const;

    void SetFeedbackShift(int32_t shift);

    // The words as the kernel reads them.
    BiquadSettings Settings() const;

    Setting<Q23Word> B0;
    Setting<uint32_t> Zero;
    Setting<Q23Word> B2;
    Setting<Q23Word> B1;
    Setting<Q23Word> MinusA2;
    Setting<Q23Word> MinusA1;
    Setting<int32_t> FeedForwardShift;
    Setting<uint32_t> ResetAndFeedbackShift;  // low half: clear the history; high half: the signed shift
    float FeedForwardScale;
    float FeedbackScale;
    BiquadCoeffs Design;  // as passed to FromFloat
    Reserved<4> Unused;
};
static_assert(sizeof(BiquadCoeffBlock) == 64);
static_assert(offsetof(BiquadCoeffBlock, ResetAndFeedbackShift) == 28 &&
              offsetof(BiquadCoeffBlock, Design) == 40);

// One channel's filter, in direct form I:
//   y[n] = (B0 x[n] + B1 x[n-1] + B2 x[n-2]) / 2^ff + (MinusA1 y[n-1] + MinusA2 y[n-2]) / 2^fb
// The output is truncated, and the 23 bits cut off are fed back with it, which keeps low corner
// frequencies quiet. It wraps beyond full scale, as the DSP's does.
struct FixedBiquad {
    // Attaches the block and sets it to the identity.
    void Init(BiquadCoeffBlock& block);
    void Clear();

    // `out` may be `in`.
    void Process(const Q23Word* in, Q23Word* out, int32_t n) { Filter(BeginBlock(), in, out, n); }

    // The halves of Process: serving the block's reset request and loading its words, then filtering.
    BiquadSettings BeginBlock();
    void Filter(const BiquadSettings& settings, const Q23Word* in, Q23Word* out, int32_t n);

    Q23Word X1, X2, Y2, Y1;
    Q23Word E1, E2;  // the unsigned 23 bits below Y1 and Y2
    BiquadCoeffBlock* Block;
    Reserved<16> Unused;
};
static_assert(sizeof(FixedBiquad) == 48);

// Clears any number of filters and arrays of filters.
inline void ClearFilters(FixedBiquad& filter) { filter.Clear(); }

template <class T, size_t N>
void ClearFilters(std::array<T, N>& filters) {
    for (T& element : filters) ClearFilters(element);
}

template <class... Filters>
requires(sizeof...(Filters) > 1) void ClearFilters(Filters&... filters) { (ClearFilters(filters), ...); }

// Attaches filters that share one block.
inline void InitFilters(std::span<FixedBiquad> filters, BiquadCoeffBlock& block) {
    for (FixedBiquad& filter : filters) filter.Init(block);
}

// Attaches each section of a cascade to its own block.
template <size_t Sections>
void InitCascade(std::array<FixedBiquad, Sections>& filters, std::array<BiquadCoeffBlock, Sections>& blocks) {
    for (size_t s = 0; s < Sections; ++s) filters[s].Init(blocks[s]);
}

template <size_t Sections>
using StereoCascade = PerChannel<std::array<FixedBiquad, Sections>>;

struct BiquadStep {
    FixedBiquad* Filter;
    const Q23Word* In;
    Q23Word* Out;
};

// Steps may feed each other in any way; two planes are either the same or do not overlap. A filter
// appears at most once. Cascades run fastest when they are added section by section, across the channels.
void RunSteps(std::span<const BiquadStep> steps, int32_t frames);

class BiquadBank : public Bank<BiquadStep, 64> {
public:
    using Bank::Add;
    using Bank::Bank;

    void Add(FixedBiquad& filter, Q23Word* plane) { Add({&filter, plane, plane}); }

    // One section on each channel of a block, in place.
    void Add(PerChannel<FixedBiquad>& filters, const StereoBlock& block) {
        for (int32_t c = 0; c < block.Channels; ++c) Add(filters[c], block.Planes[c]);
    }

    // A cascade on each channel of a block, from `in` to `out`.
    template <size_t Sections>
    void Add(StereoCascade<Sections>& cascades, const StereoBlock& in, const StereoBlock& out) {
        for (size_t s = 0; s < Sections; ++s) {
            for (int32_t c = 0; c < out.Channels; ++c)
                Add({&cascades[c][s], (s == 0 ? in : out).Planes[c], out.Planes[c]});
        }
    }
};

}  // namespace qxdsp
