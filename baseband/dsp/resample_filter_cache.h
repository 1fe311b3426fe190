// The cached anti-alias filters for the common resampling ratios: one
// single-precision FIR per listed ratio p/q, in the order of the ratio table.
#pragma once

#include <array>
#include <cstddef>

#include "baseband/dsp/upfirdn.h"
#include "baseband/numeric/coder_array.h"

inline constexpr int kCachedResampleFilters = 50;

using ResampleFilterSlots = std::array<ZD::coder::array<float, 1>, kCachedResampleFilters>;

// An engine's view of the filters: they are designed once per process and
// shared read-only, so building an engine copies none of them.
struct CachedResampleFilters {
    const ResampleFilterSlots* shared = nullptr;

    const ZD::coder::array<float, 1>& slot(int s) const { return (*shared)[static_cast<std::size_t>(s)]; }
};

// The filter designed last for a pair without a slot, kept for the next call
// with the same pair.
struct ResampleDesignMemo {
    bool valid = false;
    double p = 0;
    double q = 0;
    ZD::coder::array<float, 1> taps;
};

// The resampling state of one engine: the listed ratios' filters, the memo
// of the last other design and the workspace of the resampler.
struct ResampleFilterState {
    CachedResampleFilters resampleFilters;
    ResampleDesignMemo resampleDesignMemo;
    // The plans and filtered signals of the last calls, one per precision.
    ZD::b_signal::internal::resample::SingleResampleWorkspace singleWork;
    ZD::b_signal::internal::resample::DoubleResampleWorkspace doubleWork;
};
