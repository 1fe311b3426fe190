// The delayed-autocorrelation metric both packet detectors rest on: for the
// 2L samples i .. i + 2L - 1 of a samples x antennas block,
// M(i) = |C(i)|^2 / (P(i) + eps)^2 with C the moving sum over M = trunc(L)
// lags of x(n) conj(x(n + L)) and P that of (|x(n)|^2 + |x(n + L)|^2) / 2,
// both summed over antennas and divided by `scale`; eps = 2^-52.
#pragma once

#include <span>
#include <vector>

#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

// Buffers of the metric, kept by the caller: once grown, nothing is allocated.
struct LstfMetricWorkspace {
    std::vector<float> re, im, power, early, late;
    std::vector<creal32_T> lagged;
    coder::array<float, 1> metric;
};

// rows x cols column-major samples; work.metric gets rows - 2 trunc(L) + 1
// values (none when that is below 1).
void lstfAutocorrelationMetric(std::span<const creal32_T> samples, int rows, int cols, int lag, float scale,
                               LstfMetricWorkspace& work);

// A DC offset or a continuous tone is periodic at every lag, the L-STF at its
// period L but not at L/2: over one whole period of products its tones,
// 1.25 MHz apart, cancel there. The half-lag metric over the same stretch
// (two running sums of trunc(L)/2 products, trunc(L)/4 later) is taken off
// each of the `metric` values made at lag L where it exceeds `above`, so that
// a stationary tone neither looks like an L-STF nor hides where one starts.
// With `above` 0 every value is corrected; a higher bound leaves the noise's
// small share of the half-lag metric on a real L-STF.
void subtractHalfLagMetric(std::span<const creal32_T> samples, int rows, int cols, int lag, float scale,
                           float above, LstfMetricWorkspace& halfWork, coder::array<float, 1>& metric);
