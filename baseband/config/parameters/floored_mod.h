// Remainder of a floored division: takes the sign of the divisor, and a zero
// divisor gives the dividend back.
#pragma once

#include <cmath>

namespace ZD::wlan::internal {

inline double flooredMod(double x, double y)
{
    if (y == 0.0) return x;
    const double r = std::fmod(x, y);
    return (r != 0.0 && ((r < 0.0) != (y < 0.0))) ? r + y : r;
}

}  // namespace ZD::wlan::internal
