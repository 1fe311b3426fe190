/*
 * Resamples complex signals by filling a plan with the oriented signal, the reduced factors and
 * the filter taps, then handing it to a shared kernel. One overload designs its own filter from
 * the bounded factors; the others take the caller's taps and reduce p/q without applying that
 * bound. Overloads without a workspace parameter build their working storage anew on each call.
 */
#include "baseband/dsp/resample.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "baseband/dsp/fir_design.h"
#include "baseband/dsp/kaiser.h"
#include "baseband/dsp/resample_factors.h"
#include "baseband/dsp/upfirdn.h"
#include "baseband/numeric/shape_helpers.h"
#include "baseband/numeric/sums.h"

namespace ZD {

namespace {

using b_signal::internal::resample::BasicResampleParser;
using b_signal::internal::resample::BasicResampleWorkspace;

// Resampling by the reduced p/q with the caller's filter, taken as it stands,
// in the caller's workspace.
template <typename Complex, typename Real, typename Tap>
void resampleWithTaps(const coder::array<Complex, 2>& x, double p, double q, std::span<const Tap> h,
                      BasicResampleWorkspace<Complex, Real>& work, coder::array<Complex, 2>& y)
{
    // The order matters: the signal, factors and taps are put in the plan before the delay step,
    // and the kernel runs last. Copying the taps leaves the caller's filter untouched and converts
    // them to the plan's element type.
    BasicResampleParser<Complex, Real>& plan = work.plan;
    plan.castAndOrientX(x, plan.signal);
    plan.upFactor = scalarRat(p / q, 1e-12, plan.downFactor);
    plan.taps.set_size(static_cast<int>(h.size()));
    std::copy(h.begin(), h.end(), plan.taps.begin());
    plan.findDelayAndZeroPadFilter();
    b_signal::internal::resample::uniformResampleKernel(plan.signal, plan, work.buffers, y);
}

// The view owns nothing, so the array must outlive it. A row and a column give the same sequence
// of taps.
template <typename T>
std::span<const T> viewOf(const coder::array<T, 2>& a)
{
    return {a.data(), static_cast<std::size_t>(a.numel())};
}

}  // namespace

// The bound works from the unrounded ratio. For example, 1000001/1000000 has both terms above
// 65536 and becomes 1/1, so 1 is returned.
double designedResampleFactors(float p, double q, double& up, double& down)
{
    const double ratio = static_cast<double>(p) / q;
    up = scalarRat(ratio, 1e-12, down);
    b_signal::internal::resample::boundResampleFactors(ratio, up, down);
    return up / down;
}

void resample(const coder::array<creal32_T, 2>& x, float p, double q,
              coder::array<creal32_T, 2>& y)
{
    b_signal::internal::resample::b_ResampleParser plan;
    plan.castAndOrientX(x, plan.signal);
    designedResampleFactors(p, q, plan.upFactor, plan.downFactor);

    const double m = std::max(plan.upFactor, plan.downFactor);
    const double lh = m * 20.0 + 1.0;
    // The cut-off is 1/m as a fraction of the Nyquist frequency at the upsampled rate, the lower
    // of the input and output limits. For factors 2/3, m = 3 gives 61 taps and a cut-off of 1/3.
    // The repeated edge leaves no transition band.
    const double c = 2.0 * (0.5 / m);
    const double edges[4] = {0.0, c, c, 1.0};
    coder::array<double, 2> d;
    firls(lh - 1.0, edges, d);
    coder::array<double, 1> w;
    kaiser(lh, w);
    coder::array<double, 1> g;
    g.set_size(d.numel());
    for (int j = 0; j < g.size(0); ++j) g[j] = d[j] * w[j];
    const double s = b_combineVectorElements(g);
    plan.taps.set_size(g.size(0));
    for (int j = 0; j < g.size(0); ++j) {
        // Dividing by the sum and multiplying by the up factor makes the taps add up to that
        // factor, which offsets the level lost to the zeros inserted by upsampling. Rounding to
        // single precision comes last.
        plan.taps[j] = static_cast<float>(plan.upFactor * g[j] / s);
    }
    plan.findDelayAndZeroPadFilter();
    b_signal::internal::resample::uniformResampleKernel(plan.signal, plan, y);
}

void resample(const coder::array<creal32_T, 2>& x, double p, double q,
              const coder::array<float, 2>& h, coder::array<creal32_T, 2>& y)
{
    b_signal::internal::resample::SingleResampleWorkspace work;
    resampleWithTaps(x, p, q, viewOf(h), work, y);
}

void resample(const coder::array<creal_T, 2>& x, double p, double q,
              const coder::array<double, 2>& h, coder::array<creal_T, 2>& y)
{
    b_signal::internal::resample::DoubleResampleWorkspace work;
    resampleWithTaps(x, p, q, viewOf(h), work, y);
}

void resample(const coder::array<creal32_T, 2>& x, double p, double q, std::span<const float> h,
              b_signal::internal::resample::SingleResampleWorkspace& work,
              coder::array<creal32_T, 2>& y)
{
    resampleWithTaps(x, p, q, h, work, y);
}

// The single-precision taps are widened here, while the signal keeps double precision.
void resample(const coder::array<creal_T, 2>& x, double p, double q, std::span<const float> h,
              b_signal::internal::resample::DoubleResampleWorkspace& work, coder::array<creal_T, 2>& y)
{
    resampleWithTaps(x, p, q, h, work, y);
}

}  // namespace ZD
