#include "dsp/design/iso226.h"

#include <array>
#include <cmath>

#include "util/portable_math.h"

namespace qxdsp {
namespace {

struct Band {
    double Frequency;    // f, in Hz
    double Exponent;     // alpha_f, the exponent of loudness perception
    double TransferDb;   // L_U, the magnitude of the linear transfer function, normalised at 1000 Hz
    double ThresholdDb;  // T_f, the threshold of hearing
};

// Table 1 of the standard.
// clang-format off
constexpr std::array<Band, 29> kBands{{
    {   20, 0.532, -31.6, 78.5},
    {   25, 0.506, -27.2, 68.7},
    { 31.5, 0.480, -23.0, 59.5},
    {   40, 0.455, -19.1, 51.1},
    {   50, 0.432, -15.9, 44.0},
    {   63, 0.409, -13.0, 37.5},
    {   80, 0.387, -10.3, 31.5},
    {  100, 0.367,  -8.1, 26.5},
    {  125, 0.349,  -6.2, 22.1},
    {  160, 0.330,  -4.5, 17.9},
    {  200, 0.315,  -3.1, 14.4},
    {  250, 0.301,  -2.0, 11.4},
    {  315, 0.288,  -1.1,  8.6},
    {  400, 0.276,  -0.4,  6.2},
    {  500, 0.267,   0.0,  4.4},
    {  630, 0.259,   0.3,  3.0},
    {  800, 0.253,   0.5,  2.2},
    { 1000, 0.250,   0.0,  2.4},
    { 1250, 0.246,  -2.7,  3.5},
    { 1600, 0.244,  -4.1,  1.7},
    { 2000, 0.243,  -1.0, -1.3},
    { 2500, 0.243,   1.7, -4.2},
    { 3150, 0.243,   2.5, -6.0},
    { 4000, 0.242,   1.2, -5.4},
    { 5000, 0.242,  -2.1, -1.5},
    { 6300, 0.245,  -7.1,  6.0},
    { 8000, 0.254, -11.2, 12.6},
    {10000, 0.271, -10.7, 13.9},
    {12500, 0.301,  -3.1, 12.3},
}};
// clang-format on

// The term that both equations form from a sound pressure level.
double Excitation(const Band& band, double spl) {
    return PowF64(0.4 * PowF64(10.0, (spl + band.TransferDb) / 10 - 9), band.Exponent);
}

}  // namespace

size_t Iso226NearestBand(double frequencyHz) {
    size_t index = 0;
    while (index + 1 < kBands.size() &&
           frequencyHz > (kBands[index].Frequency + kBands[index + 1].Frequency) / 2) {
        ++index;
    }
    return index;
}

// Clause 4.1 of the standard.
double Iso226PhonToSpl(double phon, double frequencyHz) {
    const Band& band = kBands[Iso226NearestBand(frequencyHz)];
    const double af = 4.47e-3 * (PowF64(10.0, 0.025 * phon) - 1.15) + Excitation(band, band.ThresholdDb);
    return 10 / band.Exponent * Log10F64(af) - band.TransferDb + 94;
}

// Clause 4.2 of the standard.
double Iso226SplToPhon(double spl, double frequencyHz) {
    const Band& band = kBands[Iso226NearestBand(frequencyHz)];
    const double bf = Excitation(band, spl) - Excitation(band, band.ThresholdDb) + 0.005135;
    return 40 * Log10F64(bf) + 94;
}

}  // namespace qxdsp
