#include "baseband/dsp/resample.h"

#include <algorithm>
#include <cmath>

#include "baseband/dsp/fir_design.h"
#include "baseband/dsp/kaiser.h"
#include "baseband/dsp/upfirdn.h"
#include "baseband/numeric/shape_helpers.h"
#include "baseband/numeric/sums.h"

namespace ZD {

namespace {

using b_signal::internal::resample::BasicResampleParser;

// The fraction closest to x (> 0) whose terms are both at most `bound`: the
// last continued-fraction convergent within the bound, or the best
// semiconvergent beyond it.
void closestBoundedFraction(double x, double bound, double& num, double& den)
{
    double h2 = 0, k2 = 1;  // convergent before the previous one
    double h1 = 1, k1 = 0;  // previous convergent
    double y = x;
    for (;;) {
        const double a = std::floor(y);
        const double h = a * h1 + h2;
        const double k = a * k1 + k2;
        if (h > bound || k > bound) {
            // Largest t <= a keeping (t h1 + h2) / (t k1 + k2) within the bound.
            double t = a;
            if (h1 > 0) t = std::min(t, std::floor((bound - h2) / h1));
            if (k1 > 0) t = std::min(t, std::floor((bound - k2) / k1));
            num = h1;
            den = k1;
            if (t >= 1) {
                const double hs = t * h1 + h2;
                const double ks = t * k1 + k2;
                if (std::fabs(hs / ks - x) < std::fabs(h1 / k1 - x)) {
                    num = hs;
                    den = ks;
                }
            }
            if (num < 1 || den < 1) {  // x beyond the bound itself
                num = std::max(1.0, std::min(bound, std::round(x)));
                den = 1;
            }
            return;
        }
        h2 = h1;
        k2 = k1;
        h1 = h;
        k1 = k;
        const double frac = y - a;
        if (frac == 0 || std::fabs(h / k - x) == 0) {
            num = h;
            den = k;
            return;
        }
        y = 1.0 / frac;
    }
}

template <typename Complex, typename Real>
void prepare(BasicResampleParser<Complex, Real>& plan, const coder::array<Complex, 2>& x)
{
    plan.castAndOrientX(x, plan.signal);
}

template <typename Real>
void takeTaps(coder::array<Real, 1>& taps, const coder::array<Real, 2>& h)
{
    taps.set_size(h.numel());
    std::copy(h.begin(), h.end(), taps.begin());
}

}  // namespace

double designedResampleFactors(float p, double q, double& up, double& down)
{
    const double ratio = static_cast<double>(p) / q;
    up = scalarRat(ratio, 1e-12, down);
    if (up > kMaxDesignedResampleFactor || down > kMaxDesignedResampleFactor) {
        closestBoundedFraction(ratio, kMaxDesignedResampleFactor, up, down);
    }
    return up / down;
}

void resample(const coder::array<creal32_T, 2>& x, float p, double q,
              coder::array<creal32_T, 2>& y)
{
    b_signal::internal::resample::b_ResampleParser plan;
    prepare(plan, x);
    designedResampleFactors(p, q, plan.upFactor, plan.downFactor);

    const double m = std::max(plan.upFactor, plan.downFactor);
    const double lh = m * 20.0 + 1.0;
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
        plan.taps[j] = static_cast<float>(plan.upFactor * g[j] / s);
    }
    plan.findDelayAndZeroPadFilter();
    b_signal::internal::resample::uniformResampleKernel(plan.signal, plan, y);
}

void resample(const coder::array<creal32_T, 2>& x, double p, double q,
              const coder::array<float, 2>& h, coder::array<creal32_T, 2>& y)
{
    b_signal::internal::resample::b_ResampleParser plan;
    prepare(plan, x);
    plan.upFactor = scalarRat(p / q, 1e-12, plan.downFactor);
    takeTaps(plan.taps, h);
    plan.findDelayAndZeroPadFilter();
    b_signal::internal::resample::uniformResampleKernel(plan.signal, plan, y);
}

void resample(const coder::array<creal_T, 2>& x, double p, double q,
              const coder::array<double, 2>& h, coder::array<creal_T, 2>& y)
{
    b_signal::internal::resample::ResampleParser plan;
    prepare(plan, x);
    plan.upFactor = scalarRat(p / q, 1e-12, plan.downFactor);
    takeTaps(plan.taps, h);
    plan.findDelayAndZeroPadFilter();
    b_signal::internal::resample::uniformResampleKernel(plan.signal, plan, y);
}

}  // namespace ZD
