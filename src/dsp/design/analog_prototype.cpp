#include "dsp/design/analog_prototype.h"

#include <array>
#include <cmath>
#include <limits>
#include <numbers>

#include "util/portable_math.h"

namespace qxdsp {
namespace {

using Complex = std::complex<double>;

constexpr Complex kJ{0, 1};
constexpr double kHalfPi = std::numbers::pi / 2;

// The elliptic pass-band edge divided by the stop-band edge.
constexpr double kSelectivity = 1 / (1 + 5 / std::numbers::e);

// Jacobi's elliptic functions of one modulus, with arguments in quarter periods. Each Landen transformation
// roughly squares the modulus, and at modulus 0 the functions are the circular ones.
class Jacobi {
public:
    explicit Jacobi(double modulus) {
        for (double& k : Moduli) {
            k = modulus;
            const double root = k / (1 + std::sqrt(1 - k * k));
            modulus = root * root;
        }
    }

    Complex Cd(Complex u) const {
        Complex w = CosOf(u * kHalfPi);
        for (size_t n = kSteps; n > 0; --n) w = (1 + Moduli[n]) * w / (1.0 + Moduli[n] * w * w);
        return w;
    }

    double Sn(double u) const { return Cd(1 - u).real(); }

    // The v for which sn(jv) = jy.
    double ImaginaryArcSn(double y) const {
        for (size_t n = 1; n <= kSteps; ++n) {
            y = 2 * y / ((1 + Moduli[n]) * (1 + HypotF64(1.0, Moduli[n - 1] * y)));
        }
        return AsinhF64(y) / kHalfPi;
    }

private:
    // Takes any modulus up to kSelectivity below 1e-32.
    static constexpr size_t kSteps = 5;

    std::array<double, kSteps + 1> Moduli;
};

// Where a section's pole lies between the imaginary axis (0) and the real axis (1): an odd multiple of
// 1 / order.
double PolePosition(int32_t order, int32_t index) {
    return (2.0 * (SectionCount(order) - index) - 1) / order;
}

bool IsFirstOrder(int32_t order, int32_t index) { return order % 2 == 1 && index == 0; }

// The pass band's ripple factor divided by the stop band's, from the degree equation.
double Discrimination(int32_t order, const Jacobi& jacobi) {
    double discrimination = PowF64(kSelectivity, order);
    for (int32_t index = 0; index < SectionCount(order); ++index) {
        discrimination *= PowF64(jacobi.Sn(PolePosition(order, index)), 4);
    }
    return discrimination;
}

}  // namespace

AnalogSection ButterworthSection(int32_t order, int32_t index) {
    return {kJ * UnitPolar(PolePosition(order, index) * kHalfPi), std::numeric_limits<double>::infinity(),
            IsFirstOrder(order, index)};
}

AnalogSection EllipticSection(int32_t order, int32_t index, double rippleDb) {
    const Jacobi jacobi(kSelectivity);
    const double rippleFactor = std::sqrt(Expm1F64(rippleDb / 10 * std::numbers::ln10));
    const double u = PolePosition(order, index);
    const double v = Jacobi(Discrimination(order, jacobi)).ImaginaryArcSn(1 / rippleFactor) / order;
    return {kJ * jacobi.Cd({u, -v}), 1 / (kSelectivity * jacobi.Cd(u).real()), IsFirstOrder(order, index)};
}

double EllipticDcGain(int32_t order, double rippleDb) {
    return order % 2 == 0 ? PowF64(10.0, -rippleDb / 20) : 1;
}

}  // namespace qxdsp
