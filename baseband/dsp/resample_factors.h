// The bound on the factors of a designed resampling filter. A filter for p/q
// has 10 or 20 times max(p, q) taps, so a ratio whose exact reduction has a
// larger term is replaced by the closest fraction within the bound.
#pragma once

namespace ZD::b_signal::internal::resample {

// Largest factor a resampling filter is designed for (20 * 65536 + 1 =
// 1310721 taps at most). Replacing a ratio near 1 by the closest fraction
// within this bound moves it by at most about 1 / (2 * 65536), i.e. 7.6e-6
// relative (153 Hz at 20 MHz); a smaller offset may reduce to exactly 1/1.
inline constexpr double kMaxResampleFactor = 65536.0;

// Leaves up/down as they are when both are within the bound; otherwise
// replaces them by the closest fraction to ratio (> 0) whose terms are.
void boundResampleFactors(double ratio, double& up, double& down);

}  // namespace ZD::b_signal::internal::resample
