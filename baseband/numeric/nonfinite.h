// The library's non-finite constants, shared by every routine that fills a
// result with NaN or reports an unbounded value.
#pragma once

extern const double rtNaN;
extern const double rtInf;
extern const double rtMinusInf;
extern const float rtNaNF;
extern const float rtInfF;
extern const float rtMinusInfF;
