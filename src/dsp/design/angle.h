// Cosine, sine and tangent of any angle, equal on every target.
//
// The runtimes agree closely on the angles of ordinary designs, within a turn or two. Beyond that their
// reductions by 2 pi part ways (one of them is off in the sixth digit at 1e15 and meaningless beyond 1e19),
// and a negative frequency of a filter can reach such angles. There the angle is reduced exactly first.
#pragma once

namespace qxdsp {

double AngleCos(double radians);
double AngleSin(double radians);
double AngleTan(double radians);

}  // namespace qxdsp
