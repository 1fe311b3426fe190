// Resampling by a rational factor with cached anti-alias filters:
// the ratio is reduced to p/q; one of 50 listed pairs takes its filter from the
// cache, any other pair has its filter designed (and kept for the next call
// with the same pair, which then gives identical results). A pair with a term
// above the factor bound of resample_factors.h is replaced by the closest
// fraction within it, so that no filter of millions of taps is designed.
#pragma once

#include "baseband/dsp/resample_filter_cache.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

void resampleWithCachedFilters(ResampleFilterState& filters, const coder::array<creal32_T, 2>& x,
                               double ratio, coder::array<creal32_T, 2>& y);
void resampleWithCachedFilters(ResampleFilterState& filters, const coder::array<creal_T, 2>& x,
                               double ratio, coder::array<creal_T, 2>& y);

// An engine's initialiser: its filter record views the process-wide filters
// (designed by the first engine of the process).
void shareCachedResampleFilters(ResampleFilterState& filters);

// The filter for p/q in double: 10 max(p, q) + 1 taps by the window method
// with a Kaiser window, cut-off 1 / max(p, q), gain p.
void designResamplingFilter(double p, double q, coder::array<double, 2>& h);

// The (p, q) pair of each cache slot, in slot order, and the 0-based slot of
// a pair (-1 when it has none).
struct CachedResamplePair {
    int p;
    int q;
};
const CachedResamplePair* cachedResamplePairs();
int cachedResampleSlot(double p, double q);
