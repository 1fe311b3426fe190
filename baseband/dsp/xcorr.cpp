/*
 * Correlates two complex vectors over the lags -(m - 1) to m - 1, m being the longer length, with
 * lag 0 in the middle of r. xcorr compares the estimated cost of direct sums and of the transform
 * route; both write the same layout into the lag workspace before r is touched. That workspace
 * belongs to the caller's FftPlanState, so two calls must not use one state at the same time.
 */
#include "baseband/dsp/xcorr.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>

#include "baseband/dsp/fft.h"
#include "baseband/dsp/fft_scaling.h"
#include "baseband/dsp/fftw_plan_cache.h"

namespace ZD {

namespace {

// A NaN in a transform spreads over the whole output, whereas in the direct sums it touches only
// the lags that use it, hence this test before the FFT is chosen.
bool allFinite(const coder::array<creal32_T, 1>& v)
{
    for (const creal32_T& z : v) {
        if (!std::isfinite(z.re) || !std::isfinite(z.im)) return false;
    }
    return true;
}

// Exponent p of the smallest power of two not below v (v >= 1).
int nextPowerOfTwoExponent(double v)
{
    // frexp gives f in [0.5, 1): 8 is 0.5 * 2^4, so the result is 3, and 9 is 0.5625 * 2^4, so it
    // is 4.
    int e = 0;
    const double f = std::frexp(std::fabs(v), &e);
    return f == 0.5 ? e - 1 : e;
}

// Counts the operations of the direct sums, 8c - 2 for a lag with c products. The first part
// covers one side of lag 0, the second lag 0 and the other side, where overlap stays full up to
// lag d. For m = n = 2 and maxLag = 1 they are 6 and 20.
double directCost(double m, double n, double maxLag)
{
    const double h = 8.0 * n - 2.0;
    const double d = m - n;
    const double a = maxLag <= n - 1.0 ? ((h - 4.0 * maxLag) - 4.0) * maxLag
                                       : (n - 1.0) * h - (n - 1.0) * 4.0 * n;
    const double b = maxLag > d ? ((m - maxLag + n) * 4.0 - 6.0) * (maxLag - d) + (d * h + h)
                                : maxLag * h + h;
    return a + b;
}

creal32_T lagSum(const creal32_T* xs, const creal32_T* ys, int count)
{
    float re = 0.0F;
    float im = 0.0F;
    for (int j = 0; j < count; ++j) {
        const creal32_T a = xs[j];
        const creal32_T b = ys[j];
        re += a.im * b.im + a.re * b.re;
        im += a.im * b.re - a.re * b.im;
    }
    return {re, im};
}

void direct(const coder::array<creal32_T, 1>& x, const coder::array<creal32_T, 1>& y,
            int maxLag, creal32_T* work)
{
    const int nx = x.size(0);
    const int ny = y.size(0);
    for (int lag = 0; lag <= maxLag; ++lag) {
        // Zero or negative where nothing overlaps; lagSum then returns 0, so every slot of the
        // uncleared workspace is still written.
        const int count = std::min(nx - lag, ny);
        work[maxLag + lag] = lagSum(x.data() + lag, y.data(), count);
    }
    for (int k = 1; k <= maxLag; ++k) {
        const int count = std::min(nx, ny - k);
        work[maxLag - k] = lagSum(x.data(), y.data() + k, count);
    }
}

// The spectra of both inputs (length fftLength) in the workspace, their
// product X conj(Y) transformed back into the second; the lags in `work`.
void viaFft(FftPlanState& plans, const coder::array<creal32_T, 1>& x,
            const coder::array<creal32_T, 1>& y, int maxLag, int fftLength, creal32_T* work)
{
    coder::array<creal32_T, 1>& fx = plans.workspace.spectrumX;
    coder::array<creal32_T, 1>& z = plans.workspace.spectrumY;
    fft(plans, x, fftLength, fx);
    fft(plans, y, fftLength, z);
    for (int i = 0; i < fftLength; ++i) {
        const creal32_T a = fx[i];
        const creal32_T b = z[i];
        fx[i] = {a.re * b.re + a.im * b.im, a.im * b.re - a.re * b.im};
    }
    const fftw_iodim batch{1, fftLength, fftLength};
    fftwf_plan plan = coder::internal::fft::fftw::cachedPlan(
        plans, fftLength, {&batch, 1}, FFTW_BACKWARD, coder::internal::fft::fftw::kPlannerFlags,
        fx.data(), z.data());
    fftwf_execute_dft(plan, reinterpret_cast<fftwf_complex*>(fx.data()),
                      reinterpret_cast<fftwf_complex*>(z.data()));
    // Only the lags kept are scaled.
    detail::divideByLength(z.data(), maxLag + 1, static_cast<float>(fftLength));
    detail::divideByLength(z.data() + (fftLength - maxLag), maxLag, static_cast<float>(fftLength));
    // Negative lags sit at the end of the circular result. For m = 3, fftLength is 8 and z[6],
    // z[7], z[0], z[1], z[2] become lags -2 to 2.
    for (int k = 0; k < maxLag; ++k) work[k] = z[fftLength - maxLag + k];
    for (int k = 0; k <= maxLag; ++k) work[maxLag + k] = z[k];
}

}  // namespace

void xcorr(FftPlanState& plans, const coder::array<creal32_T, 1>& x,
           const coder::array<creal32_T, 1>& y, coder::array<creal32_T, 1>& r)
{
    const int nx = x.size(0);
    const int ny = y.size(0);
    const int m = std::max(nx, ny);
    if (m == 0) {
        r.set_size(0);
        return;
    }
    const int n = std::min(nx, ny);
    const int maxLag = m - 1;
    const int p = nextPowerOfTwoExponent(2.0 * m - 1.0);
    // At least 2m - 1 points, so that positive and negative lags do not wrap onto each other.
    const int fftLength = static_cast<int>(std::ldexp(1.0, p));

    // The lags are gathered apart from r, which may be one of the inputs;
    // either method writes every one of them.
    coder::array<creal32_T, 1>& work = plans.workspace.lags;
    work.set_size(2 * maxLag + 1);
    const bool useFft = allFinite(x) && allFinite(y) &&
                        (15.0 * p + 6.0) * fftLength <= directCost(m, n, maxLag);
    if (useFft) {
        viaFft(plans, x, y, maxLag, fftLength, work.data());
    } else {
        direct(x, y, maxLag, work.data());
    }
    r.set_size(2 * m - 1);
    std::copy(work.begin(), work.begin() + (2 * m - 1), r.begin());
}

}  // namespace ZD
