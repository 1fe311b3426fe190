/*
 * Changes the sample rate of complex signals: upfirdnCore does the polyphase filter pass, and the
 * resampling code builds on it. A plan needs its signal, taps and factors in place before
 * findDelayAndZeroPadFilter sets the padded taps and the delay. resampleInPlace then filters with
 * those taps and drops the delay, and kernel wraps it to keep the input and restore a row. The
 * public functions choose the precision and whose buffers are used.
 */
#include "baseband/dsp/upfirdn.h"

#include <algorithm>
#include <cmath>

#include "baseband/numeric/scalar_math.h"
#include "baseband/numeric/statistics.h"

namespace ZD {

namespace {

// Output m is the sum of h[j] * x[i] over all i * p + j == m * q, counted from 0, so the zeros of
// upsampling are never multiplied. p and q must truncate to at least 1, and y must not be x, as it
// is resized and cleared first.
template <typename Complex, typename Real>
void upfirdnCore(const coder::array<Complex, 2>& x, const coder::array<Real, 1>& h, double pf,
                 double qf, UpfirdnPhases& phases, coder::array<Complex, 2>& y)
{
    const int p = static_cast<int>(pf);
    const int q = static_cast<int>(qf);
    const bool row = x.size(0) == 1;
    const int nx = row ? x.size(1) : x.size(0);
    const int columns = row ? 1 : x.size(1);
    const int lh = h.size(0);

    const long long total = static_cast<long long>(nx - 1) * p + lh;
    const long long t = total / q;
    // Rounds total / q up: 5 samples, p = 3, q = 2 and 4 taps give 16 / 2 = 8 outputs, 5 taps give
    // 9. A total of 0 still yields one output, through r = -q.
    const long long r = total == 0 ? -q : total % q;
    const int ny = static_cast<int>(r != 0 ? t + 1 : t);
    const int outColumns = std::max(columns, 1);
    y.set_size(ny, outColumns);
    std::fill(y.begin(), y.end(), Complex{});

    // Phase tables, formed from q mod p and q / p so that k * q is never needed.
    phases.firstTap.set_size(p);
    phases.lastSample.set_size(p);
    int* firstTap = phases.firstTap.data();
    int* lastSample = phases.lastSample.data();
    const long long qModP = q % p;
    const long long qDivP = q / p;
    for (int k = 0; k < p; ++k) {
        // Both entries count from 1. For p = 3 and q = 2, k * q is 0, 2, 4, so the first taps are
        // 1, 3, 2 and the last samples 1, 1, 2. After p outputs the taps repeat with the samples q
        // further on.
        firstTap[k] = static_cast<int>((k * qModP) % p) + 1;
        lastSample[k] = static_cast<int>((k * qModP) / p + k * qDivP) + 1;
    }

    const Real* taps = h.data();
    for (int c = 0; c < columns; ++c) {
        const Complex* xc = x.data() + static_cast<long long>(c) * nx;
        Complex* yc = y.data() + static_cast<long long>(c) * ny;
        for (int m = 0; m < ny; ++m) {
            const int k = m % p;
            long long j0 = firstTap[k];
            long long i0 = static_cast<long long>(m / p) * q + lastSample[k];
            // Past the end of the input, this steps back to the last sample; each sample skipped
            // moves p taps on, which keeps i * p + j unchanged.
            if (i0 > nx) {
                j0 += (i0 - nx) * p;
                i0 = nx;
            }
            // Counts the taps j0, j0 + p, ... up to lh, then caps them at the i0 samples
            // available. With lh = 8, j0 = 2 and p = 3 there are 3 terms (taps 2, 5, 8), or fewer
            // when i0 is below 3.
            long long terms = j0 <= lh ? (lh - j0) / p + 1 : 0;
            terms = std::min(terms, i0);
            Real re = 0;
            Real im = 0;
            const Real* tap = taps + (j0 - 1);
            const Complex* sample = xc + (i0 - 1);
            for (long long i = 0; i < terms; ++i) {
                const Real hv = tap[i * p];
                re += hv * sample[-i].re;
                im += hv * sample[-i].im;
            }
            yc[m] = {re, im};
        }
    }
    if (row) y.set_size(1, ny);
}

template <typename Complex>
void downsampleCore(const coder::array<Complex, 2>& x, int n, coder::array<Complex, 2>& y)
{
    const bool row = x.size(0) == 1;
    int dims[2] = {x.size(0), x.size(1)};
    circshift(dims, row ? -1 : 0);
    const int w = dims[0];
    const int runs = dims[1];
    // This is w / n rounded up: 10 samples with n = 3 keep 0, 3, 6 and 9. A factor of 0 gives an
    // empty result.
    const int m = (n == 0 || (n > 0 && w < 1)) ? 0 : div_s32(w - 1, n) + 1;
    if (row) {
        y.set_size(1, m);
    } else {
        y.set_size(m, runs);
    }
    for (int run = 0; run < runs; ++run) {
        for (int k = 0; k < m; ++k) {
            y[run * m + k] = x[run * w + k * n];
        }
    }
}

}  // namespace

void upfirdn(const coder::array<creal32_T, 2>& x, const coder::array<float, 1>& h, double p,
             double q, coder::array<creal32_T, 2>& y)
{
    UpfirdnPhases phases;
    upfirdnCore(x, h, p, q, phases, y);
}

void upfirdn(const coder::array<creal_T, 2>& x, const coder::array<double, 1>& h, double p,
             double q, coder::array<creal_T, 2>& y)
{
    UpfirdnPhases phases;
    upfirdnCore(x, h, p, q, phases, y);
}

void upfirdn(const coder::array<creal32_T, 2>& x, const coder::array<float, 1>& h, double p,
             double q, UpfirdnPhases& phases, coder::array<creal32_T, 2>& y)
{
    upfirdnCore(x, h, p, q, phases, y);
}

void upfirdn(const coder::array<creal_T, 2>& x, const coder::array<double, 1>& h, double p,
             double q, UpfirdnPhases& phases, coder::array<creal_T, 2>& y)
{
    upfirdnCore(x, h, p, q, phases, y);
}

void downsample(const coder::array<creal32_T, 2>& x, double n, coder::array<creal32_T, 2>& y)
{
    downsampleCore(x, static_cast<int>(n), y);
}

void downsample(const coder::array<creal_T, 2>& x, coder::array<creal_T, 2>& y)
{
    downsampleCore(x, 2, y);
}

}  // namespace ZD

namespace ZD::b_signal::internal::resample {

namespace {

int vectorLength(int rows, int cols) { return rows == 0 || cols == 0 ? 0 : std::max(rows, cols); }

// Resamples s in place; the workspace holds the filtered signal before the
// delay is dropped.
template <typename Complex, typename Real>
void resampleInPlace(coder::array<Complex, 2>& s, const BasicResampleParser<Complex, Real>& plan,
                     BasicResampleBuffers<Complex>& work)
{
    coder::array<Complex, 2>& z = work.filtered;
    const double p = plan.upFactor;
    const double q = plan.downFactor;
    // s keeps its shape here, whereas a row that is resampled below comes out as a column.
    if (p == 1.0 && q == 1.0) return;
    const int rows = s.size(0);
    const int cols = s.size(1);
    const int delay = static_cast<int>(plan.delay);
    upfirdn(s, plan.paddedTaps, p, q, work.phases, z);
    if (rows != 1 && cols != 1) {
        const double outRows = std::ceil(rows * p / q);
        const int n = outRows < 1 ? 0 : static_cast<int>(outRows);
        const int zc = z.size(1);
        const int zr = z.size(0);
        s.set_size(n, zc);
        for (int c = 0; c < zc; ++c) {
            for (int j = 0; j < n; ++j) s[c * n + j] = z[c * zr + delay + j];
        }
        return;
    }
    const int n = static_cast<int>(std::ceil(vectorLength(rows, cols) * p / q));
    s.set_size(n, 1);
    // Reads z up to delay + n - 1. The zeros that findDelayAndZeroPadFilter puts after the taps
    // make z long enough for the signal length the plan was formed with.
    for (int j = 0; j < n; ++j) s[j] = z[delay + j];
}

template <typename Complex, typename Real>
void kernel(const coder::array<Complex, 2>& x, const BasicResampleParser<Complex, Real>& plan,
            BasicResampleBuffers<Complex>& work, coder::array<Complex, 2>& y)
{
    y = x;
    resampleInPlace(y, plan, work);
    if (plan.rowInput) y.set_size(1, vectorLength(y.size(0), y.size(1)));
}

}  // namespace

template <typename Complex, typename Real>
void BasicResampleParser<Complex, Real>::castAndOrientX(const coder::array<Complex, 2>& x,
                                                        coder::array<Complex, 2>& out)
{
    // A 1 x 1 input counts as a row too.
    rowInput = x.size(0) == 1;
    out = x;
    if (x.size(0) == 1 || x.size(1) == 1) out.set_size(vectorLength(x.size(0), x.size(1)), 1);
}

template <typename Complex, typename Real>
void BasicResampleParser<Complex, Real>::findDelayAndZeroPadFilter()
{
    const double p = upFactor;
    const double q = downFactor;
    const double lh = taps.size(0);
    const double lx = signal.size(0);
    // The delay of symmetric taps, in steps of the upsampled rate. The front zeros bring it to a
    // multiple of q (half a step short for an even lh), so that dropping whole output samples
    // removes it. If half is a multiple already, q zeros are still added.
    const double half = (lh - 1.0) * 0.5;
    const double front = std::floor(q - coder::internal::scalar::g_mod(half, q));
    delay = std::floor(std::ceil(front + half) / q);
    const double outLen = std::ceil(lx * p / q);
    // Grows until outLen samples remain after the delay. With lh = 1, p = 3, q = 2 and lx = 4,
    // front is 2, delay 1 and outLen 6: back = 0 leaves 6 - 1 = 5 samples, back = 1 leaves 7 - 1 =
    // 6.
    double back = 0;
    while (std::ceil(((lx - 1.0) * p + (lh + front) + back) / q) - delay < outLen) back += 1.0;
    const int padded = static_cast<int>(lh + front + back);
    paddedTaps.set_size(padded);
    std::fill(paddedTaps.begin(), paddedTaps.end(), Real(0));
    const int offset = static_cast<int>(front);
    for (int k = 0; k < taps.size(0); ++k) paddedTaps[offset + k] = taps[k];
}

// The member definitions are in this source file, so other files link to these two instantiations.
template struct BasicResampleParser<creal_T, double>;
template struct BasicResampleParser<creal32_T, float>;

void uniformResampleAlongFirstDim(coder::array<creal_T, 2>& s, const ResampleParser& plan)
{
    BasicResampleBuffers<creal_T> work;
    resampleInPlace(s, plan, work);
}

void uniformResampleAlongFirstDim(coder::array<creal32_T, 2>& s, const b_ResampleParser& plan)
{
    BasicResampleBuffers<creal32_T> work;
    resampleInPlace(s, plan, work);
}

void uniformResampleKernel(const coder::array<creal32_T, 2>& x, const b_ResampleParser& plan,
                           BasicResampleBuffers<creal32_T>& work, coder::array<creal32_T, 2>& y)
{
    kernel(x, plan, work, y);
}

void uniformResampleKernel(const coder::array<creal_T, 2>& x, const ResampleParser& plan,
                           BasicResampleBuffers<creal_T>& work, coder::array<creal_T, 2>& y)
{
    kernel(x, plan, work, y);
}

void uniformResampleKernel(const coder::array<creal32_T, 2>& x, const b_ResampleParser& plan,
                           coder::array<creal32_T, 2>& y)
{
    BasicResampleBuffers<creal32_T> work;
    kernel(x, plan, work, y);
}

void uniformResampleKernel(const coder::array<creal_T, 2>& x, const ResampleParser& plan,
                           coder::array<creal_T, 2>& y)
{
    BasicResampleBuffers<creal_T> work;
    kernel(x, plan, work, y);
}

}  // namespace ZD::b_signal::internal::resample
