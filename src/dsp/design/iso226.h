// The equal-loudness contours of ISO 226:2003, at the standard's 29 frequencies from 20 Hz to 12500 Hz.
#pragma once

#include <cstddef>

namespace qxdsp {

// The index of the nearest of those frequencies; of two equally near, the lower.
size_t Iso226NearestBand(double frequencyHz);

// Both conversions work at the nearest frequency, without interpolation. They do not enforce the standard's
// range of levels, and far below the threshold of hearing their result is not a number.
double Iso226PhonToSpl(double phon, double frequencyHz);
double Iso226SplToPhon(double spl, double frequencyHz);

}  // namespace qxdsp
