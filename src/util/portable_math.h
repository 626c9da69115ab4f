// Floating-point operations whose result would otherwise depend on the C runtime, or be undefined.
//
// The runtimes' elementary functions differ in the last bit, each in its own places, and a different bit in a
// designed coefficient or time constant is a different DSP word. The real functions below are evaluated in
// double-double arithmetic, with some 100 bits of precision, and rounded once, so they give the correctly
// rounded value on every target unless the exact one lies within 2^-100 of halfway. They use only the four
// operations and the square root, which IEEE 754 defines exactly; a runtime's function gives at most the
// first guess of a Newton step. They serve parameter changes and designs, and are too slow for the audio
// loop.
#pragma once

#include <cmath>
#include <complex>

namespace qxdsp {

double ExpF64(double x);
double Expm1F64(double x);
double Log10F64(double x);
float Log10F32(float x);
double PowF64(double base, double exponent);
float PowF32(float base, float exponent);
double SinF64(double x);
double CosF64(double x);
double TanF64(double x);
double AtanF64(double x);
double AsinhF64(double x);
double HypotF64(double x, double y);

// Complex functions built on them in the textbook way; the same bits on every target, not always the
// nearest.
inline double AbsOf(std::complex<double> z) { return HypotF64(z.real(), z.imag()); }
inline std::complex<double> UnitPolar(double angle) { return {CosF64(angle), SinF64(angle)}; }
std::complex<double> SqrtOf(std::complex<double> z);
std::complex<double> CosOf(std::complex<double> z);

// Truncates toward zero and saturates to [lowest, highest]. Not-a-number gives `lowest`.
template <class Integer>
constexpr Integer TruncateWithin(double x, Integer lowest, Integer highest) {
    if (x >= static_cast<double>(highest)) return highest;
    return x > static_cast<double>(lowest) ? static_cast<Integer>(x) : lowest;
}

}  // namespace qxdsp
