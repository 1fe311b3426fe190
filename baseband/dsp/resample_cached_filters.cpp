/*
 * Resamples by a ratio in three steps: reduce it to a bounded p/q, find a filter for that pair,
 * and run the resampler in the workspace matching the signal's precision. Filters for listed pairs
 * come from a table shared by the whole process, and other pairs use a one-entry memo in the
 * caller's state. The shared table must be attached to that state before a listed pair is
 * requested.
 */
#include "baseband/dsp/resample_cached_filters.h"

#include <span>

#include "baseband/dsp/fir_design.h"
#include "baseband/dsp/kaiser.h"
#include "baseband/dsp/resample.h"
#include "baseband/dsp/resample_factors.h"
#include "baseband/numeric/shape_helpers.h"
#include "baseband/numeric/statistics.h"
#include "baseband/numeric/sums.h"

namespace {

// The position in this table is the slot number used by both the design loop and the lookup. Slot
// s + 25 holds the reciprocal of slot s: 3/4 is slot 13 and 4/3 is slot 38.
constexpr CachedResamplePair kPairs[kCachedResampleFilters] = {
    {1, 2}, {1, 4}, {1, 5}, {1, 8}, {1, 10}, {1, 20}, {1, 25}, {1, 40}, {1, 50}, {1, 100}, {1, 200},
    {2, 5}, {2, 25},
    {3, 4}, {3, 5}, {3, 8}, {3, 10}, {3, 20}, {3, 25}, {3, 40}, {3, 50}, {3, 100}, {3, 200},
    {4, 5}, {4, 25},
    {2, 1}, {4, 1}, {5, 1}, {8, 1}, {10, 1}, {20, 1}, {25, 1}, {40, 1}, {50, 1}, {100, 1}, {200, 1},
    {5, 2}, {25, 2},
    {4, 3}, {5, 3}, {8, 3}, {10, 3}, {20, 3}, {25, 3}, {40, 3}, {50, 3}, {100, 3}, {200, 3},
    {5, 4}, {25, 4},
};

// Must agree with the length designResamplingFilter produces, since that many taps are copied from
// its result; 3/4 gives 41.
int slotLength(const CachedResamplePair& pair)
{
    return 10 * (pair.p > pair.q ? pair.p : pair.q) + 1;
}

// The single-precision taps of every slot, designed once per process.
const ResampleFilterSlots& slotTaps()
{
    // A function-local static is initialised once even when several threads arrive together, and
    // its address stays valid for engines that keep a pointer to it.
    static const ResampleFilterSlots taps = [] {
        ResampleFilterSlots all;
        coder::array<double, 2> h;
        for (int s = 0; s < kCachedResampleFilters; ++s) {
            designResamplingFilter(kPairs[s].p, kPairs[s].q, h);
            all[s].set_size(slotLength(kPairs[s]));
            for (int i = 0; i < all[s].size(0); ++i) all[s][i] = static_cast<float>(h[i]);
        }
        return all;
    }();
    return taps;
}

// The single-precision filter for p/q: a cache slot, the filter kept from the
// last design, or a new design (which is then kept).
const coder::array<float, 1>& filterFor(ResampleFilterState& filters, double p, double q)
{
    const int slot = cachedResampleSlot(p, q);
    if (slot >= 0) return filters.resampleFilters.slot(slot);
    // The returned reference may point into the memo, so its contents last only until a different
    // unlisted pair is designed. Alternating between two such pairs designs a filter on every
    // call.
    ResampleDesignMemo& memo = filters.resampleDesignMemo;
    if (!memo.valid || memo.p != p || memo.q != q) {
        coder::array<double, 2> h;
        designResamplingFilter(p, q, h);
        memo.taps.set_size(h.numel());
        for (int i = 0; i < h.numel(); ++i) memo.taps[i] = static_cast<float>(h[i]);
        memo.p = p;
        memo.q = q;
        memo.valid = true;
    }
    return memo.taps;
}

// The workspace of each precision.
ZD::b_signal::internal::resample::SingleResampleWorkspace& workFor(ResampleFilterState& filters, creal32_T)
{
    return filters.singleWork;
}
ZD::b_signal::internal::resample::DoubleResampleWorkspace& workFor(ResampleFilterState& filters, creal_T)
{
    return filters.doubleWork;
}

// Resampling by the reduced ratio with its single-precision filter, the taps
// taken in the precision of the signal.
template <typename Complex>
void resampleWithFilterFor(ResampleFilterState& filters, const coder::array<Complex, 2>& x,
                           double ratio, coder::array<Complex, 2>& y)
{
    double q = 0;
    double p = ZD::rat(ratio, q);
    // Bounding comes before the filter lookup, so the lookup, the memo and the resampler all see
    // the same pair. A ratio of 0.75 becomes 3/4 and uses slot 13.
    ZD::b_signal::internal::resample::boundResampleFactors(ratio, p, q);
    const coder::array<float, 1>& taps = filterFor(filters, p, q);
    ZD::resample(x, p, q, std::span<const float>(taps.data(), static_cast<std::size_t>(taps.size(0))),
                 workFor(filters, Complex{}), y);
}

}  // namespace

const CachedResamplePair* cachedResamplePairs() { return kPairs; }

// The pair must already be in lowest terms: 6/8 returns -1 although 3/4 has a slot.
int cachedResampleSlot(double p, double q)
{
    for (int s = 0; s < kCachedResampleFilters; ++s) {
        if (kPairs[s].p == p && kPairs[s].q == q) return s;
    }
    return -1;
}

// For 3/4 the order is 40 and the cut-off 0.25, and the 41 taps are scaled to add up to 3.
void designResamplingFilter(double p, double q, coder::array<double, 2>& h)
{
    const double m = ZD::coder::internal::maximum2(p, q);
    const double order = 10.0 * m;
    coder::array<double, 1> w;
    ZD::kaiser(order + 1.0, w);
    ZD::fir1(order, 1.0 / m, w, h);
    const double s = ZD::sum(h);
    for (int i = 0; i < h.numel(); ++i) h[i] = (p * h[i]) / s;
}

// The first call in the process designs all the listed filters; later calls only store the
// pointer.
void shareCachedResampleFilters(ResampleFilterState& filters) { filters.resampleFilters.shared = &slotTaps(); }

void resampleWithCachedFilters(ResampleFilterState& filters, const coder::array<creal32_T, 2>& x,
                               double ratio, coder::array<creal32_T, 2>& y)
{
    resampleWithFilterFor(filters, x, ratio, y);
}

void resampleWithCachedFilters(ResampleFilterState& filters, const coder::array<creal_T, 2>& x,
                               double ratio, coder::array<creal_T, 2>& y)
{
    resampleWithFilterFor(filters, x, ratio, y);
}
