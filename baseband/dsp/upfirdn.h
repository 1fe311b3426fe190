// The sample-rate machinery below rational resampling: the polyphase
// up-filter-down pass, the resampling plan and its kernels, and plain
// downsampling.
#pragma once

#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

namespace ZD {

// The phase tables of an up-filter-down pass (first tap and last sample of each
// of the p output phases), kept by a caller that repeats the pass.
struct UpfirdnPhases {
    coder::array<int, 1> firstTap;
    coder::array<int, 1> lastSample;
};

// Upsamples by trunc(p), filters with h and downsamples by trunc(q) in one
// pass, column by column; a one-row signal is one column and comes back as a row.
void upfirdn(const coder::array<creal32_T, 2>& x, const coder::array<float, 1>& h, double p,
             double q, coder::array<creal32_T, 2>& y);
void upfirdn(const coder::array<creal_T, 2>& x, const coder::array<double, 1>& h, double p,
             double q, coder::array<creal_T, 2>& y);
// The same with the caller's phase tables: nothing is allocated once they and
// y have grown.
void upfirdn(const coder::array<creal32_T, 2>& x, const coder::array<float, 1>& h, double p,
             double q, UpfirdnPhases& phases, coder::array<creal32_T, 2>& y);
void upfirdn(const coder::array<creal_T, 2>& x, const coder::array<double, 1>& h, double p,
             double q, UpfirdnPhases& phases, coder::array<creal_T, 2>& y);

// Keeps samples 0, n, 2n, ... of every run (a row is one run, otherwise each column).
void downsample(const coder::array<creal32_T, 2>& x, double n, coder::array<creal32_T, 2>& y);
// The same with the factor 2.
void downsample(const coder::array<creal_T, 2>& x, coder::array<creal_T, 2>& y);

}  // namespace ZD

namespace ZD::b_signal::internal::resample {

// A resampling plan: the reduced factors, the filter and its zero-padded form,
// the delay to drop and the signal oriented down its columns.
template <typename Complex, typename Real>
struct BasicResampleParser {
    double upFactor = 1;
    double downFactor = 1;
    bool rowInput = false;
    coder::array<Real, 1> taps;
    coder::array<Real, 1> paddedTaps;
    double delay = 0;
    coder::array<Complex, 2> signal;

    // Sets rowInput and writes x, a vector made a column, into out.
    void castAndOrientX(const coder::array<Complex, 2>& x, coder::array<Complex, 2>& out);
    // Fills paddedTaps and delay from taps, the factors and the signal length.
    void findDelayAndZeroPadFilter();
};
using ResampleParser = BasicResampleParser<creal_T, double>;
using b_ResampleParser = BasicResampleParser<creal32_T, float>;

// The filtered signal and the phase tables of a resampling pass.
template <typename Complex>
struct BasicResampleBuffers {
    coder::array<Complex, 2> filtered;
    UpfirdnPhases phases;
};

// A plan and its buffers, kept between the calls of one caller so that
// resampling allocates nothing once they have grown.
template <typename Complex, typename Real>
struct BasicResampleWorkspace {
    BasicResampleParser<Complex, Real> plan;
    BasicResampleBuffers<Complex> buffers;
};
using DoubleResampleWorkspace = BasicResampleWorkspace<creal_T, double>;
using SingleResampleWorkspace = BasicResampleWorkspace<creal32_T, float>;

// Resamples s in place with the plan (nothing happens for the factors 1/1).
void uniformResampleAlongFirstDim(coder::array<creal_T, 2>& s, const ResampleParser& plan);
void uniformResampleAlongFirstDim(coder::array<creal32_T, 2>& s, const b_ResampleParser& plan);
// y = x resampled with the plan, made a row again when the input was one; the
// forms with `work` filter in the caller's buffers.
void uniformResampleKernel(const coder::array<creal32_T, 2>& x, const b_ResampleParser& plan,
                           BasicResampleBuffers<creal32_T>& work, coder::array<creal32_T, 2>& y);
void uniformResampleKernel(const coder::array<creal_T, 2>& x, const ResampleParser& plan,
                           BasicResampleBuffers<creal_T>& work, coder::array<creal_T, 2>& y);
void uniformResampleKernel(const coder::array<creal32_T, 2>& x, const b_ResampleParser& plan,
                           coder::array<creal32_T, 2>& y);
void uniformResampleKernel(const coder::array<creal_T, 2>& x, const ResampleParser& plan,
                           coder::array<creal_T, 2>& y);

}  // namespace ZD::b_signal::internal::resample
