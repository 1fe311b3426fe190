#include "baseband/numeric/nonfinite.h"

#include <limits>

const double rtNaN = std::numeric_limits<double>::quiet_NaN();
const double rtInf = std::numeric_limits<double>::infinity();
const double rtMinusInf = -std::numeric_limits<double>::infinity();
const float rtNaNF = std::numeric_limits<float>::quiet_NaN();
const float rtInfF = std::numeric_limits<float>::infinity();
const float rtMinusInfF = -std::numeric_limits<float>::infinity();
