// Cosine, sine and tangent of any angle, equal on every target.
//
// The portable functions of util/ reduce an angle by 2 pi in double-double arithmetic, which is exact for the
// angles of ordinary designs, within a few turns. A negative frequency of a filter can reach angles far
// beyond that, and there the angle is reduced exactly first.
#pragma once

namespace qxdsp {

double AngleCos(double radians);
double AngleSin(double radians);
double AngleTan(double radians);

}  // namespace qxdsp
