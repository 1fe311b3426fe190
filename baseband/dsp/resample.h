// Rational resampling by p/q with delay compensation: output sample k lines up
// with input time k q / p, and n input samples give ceil(n p / q) outputs.
// Columns are resampled independently; a row is resampled along its row.
#pragma once

#include <span>

#include "baseband/dsp/resample_factors.h"
#include "baseband/dsp/upfirdn.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

namespace ZD {

// Designs its anti-alias filter (least squares times a Kaiser window, 20 m + 1
// taps with m = max(P, Q), gain P). The factors P/Q come from
// designedResampleFactors: when the exact ratio would need more than
// kMaxDesignedResampleFactor for P or Q, the closest fraction within that
// bound is used instead.
void resample(const coder::array<creal32_T, 2>& x, float p, double q,
              coder::array<creal32_T, 2>& y);
// With a filter given as a row or a column, used unchanged.
void resample(const coder::array<creal32_T, 2>& x, double p, double q,
              const coder::array<float, 2>& h, coder::array<creal32_T, 2>& y);
void resample(const coder::array<creal_T, 2>& x, double p, double q,
              const coder::array<double, 2>& h, coder::array<creal_T, 2>& y);
// With a filter of single-precision taps and a workspace the caller keeps:
// once the workspace has grown, nothing is allocated.
void resample(const coder::array<creal32_T, 2>& x, double p, double q, std::span<const float> h,
              b_signal::internal::resample::SingleResampleWorkspace& work,
              coder::array<creal32_T, 2>& y);
void resample(const coder::array<creal_T, 2>& x, double p, double q, std::span<const float> h,
              b_signal::internal::resample::DoubleResampleWorkspace& work, coder::array<creal_T, 2>& y);

// Largest factor the designing resampler plans for (see resample_factors.h).
inline constexpr double kMaxDesignedResampleFactor = b_signal::internal::resample::kMaxResampleFactor;

// The factors the designing overload uses for the ratio p / q; returns P / Q,
// the ratio actually applied, so that callers can see an offset that the
// bound (or single-precision rounding of p) has changed or removed.
double designedResampleFactors(float p, double q, double& up, double& down);

}  // namespace ZD
