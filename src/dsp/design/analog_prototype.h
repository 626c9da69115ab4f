// Analogue low-pass prototypes whose pass band ends at 1 rad/s.
#pragma once

#include <complex>
#include <cstdint>

namespace qxdsp {

// One factor of a transfer function: a pole and a zero, each with its conjugate unless it is of first order.
struct AnalogSection {
    std::complex<double> Pole;
    // The zero lies on the imaginary axis, at this many rad/s; it may be infinite.
    double ZeroFrequency;
    bool FirstOrder = false;
};

constexpr int32_t SectionCount(int32_t order) { return order / 2 + order % 2; }

// Both prototypes number their sections from 0, in the order of rising Q.
AnalogSection ButterworthSection(int32_t order, int32_t index);

// The stop band begins at 1 + 5/e rad/s; its depth follows from the order and the ripple. Each pole is
// paired with the zero that best tempers its resonance.
AnalogSection EllipticSection(int32_t order, int32_t index, double rippleDb);

// The gain at 0 rad/s that makes the pass band peak at 1.
double EllipticDcGain(int32_t order, double rippleDb);

}  // namespace qxdsp
