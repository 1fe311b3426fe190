#include "baseband/dsp/fft.h"

#include <fftw3.h>

#include <algorithm>
#include <utility>

#include "baseband/dsp/fft_scaling.h"
#include "baseband/dsp/fftw_plan_cache.h"

namespace ZD {

namespace {

using coder::internal::fft::fftw::kPlannerFlags;
using coder::internal::fft::fftw::getCachedPlan;

constexpr int kForward = FFTW_FORWARD;
constexpr int kBackward = FFTW_BACKWARD;

void execute(fftwf_plan plan, const creal32_T* in, creal32_T* out)
{
    fftwf_execute_dft(plan, reinterpret_cast<fftwf_complex*>(const_cast<creal32_T*>(in)),
                      reinterpret_cast<fftwf_complex*>(out));
}

void execute(fftw_plan plan, const creal_T* in, creal_T* out)
{
    fftw_execute_dft(plan, reinterpret_cast<fftw_complex*>(const_cast<creal_T*>(in)),
                     reinterpret_cast<fftw_complex*>(out));
}

template <typename T, int N>
void fillZero(coder::array<T, N>& a)
{
    std::fill(a.begin(), a.end(), T{});
}

// Rotates each of `columns` runs of length s1 in place.
template <typename T>
void rotateColumns(T* data, int s1, int columns, bool forward)
{
    if (s1 < 2) return;
    const int h = s1 / 2;
    for (int c = 0; c < columns; ++c) {
        T* col = data + static_cast<long long>(c) * s1;
        if (s1 % 2 == 0) {
            for (int i = 0; i < h; ++i) std::swap(col[i], col[i + h]);
        } else {
            std::rotate(col, col + (forward ? h + 1 : h), col + s1);
        }
    }
}

}  // namespace

void fft(FftPlanState& plans, const coder::array<creal32_T, 1>& x, double nfft,
         coder::array<creal32_T, 1>& y)
{
    const int n = static_cast<int>(nfft);
    const int nx = x.size(0);
    y.set_size(n);
    if (nx == 0 || n == 0) {
        fillZero(y);
        return;
    }
    useMyFFTW::init();
    if (nx < n) {
        coder::array<creal32_T, 1> padded;
        padded.set_size(n);
        fillZero(padded);
        std::copy(x.begin(), x.end(), padded.begin());
        fftwf_plan plan =
            getCachedPlan(plans, n, n, n, kForward, kPlannerFlags, padded, y);
        execute(plan, padded.data(), y.data());
    } else {
        fftwf_plan plan =
            getCachedPlan(plans, n, nx, n, kForward, kPlannerFlags, x, y);
        execute(plan, x.data(), y.data());
    }
}

void fft(FftPlanState& plans, const coder::array<creal32_T, 3>& x,
         coder::array<creal32_T, 3>& y)
{
    const int s1 = x.size(0);
    const int s2 = x.size(1);
    const int s3 = x.size(2);
    y.set_size(s1, s2, s3);
    if (s1 == 0 || s2 == 0 || s3 == 0) return;
    useMyFFTW::init();
    const fftw_iodim batch[2] = {{s2, s1, s1}, {s3, s1 * s2, s1 * s2}};
    fftwf_plan plan =
        getCachedPlan(plans, s1, batch, kForward, kPlannerFlags, x, y);
    execute(plan, x.data(), y.data());
}

void fft(FftPlanState& plans, const coder::array<creal_T, 2>& x, double nfft,
         coder::array<creal_T, 2>& y)
{
    const int n = static_cast<int>(nfft);
    const int s1 = x.size(0);
    const int s2 = x.size(1);
    y.set_size(n, s2);
    if (s1 == 0 || s2 == 0 || n == 0) {
        fillZero(y);
        return;
    }
    useMyFFTW::init();
    if (s1 < n) {
        coder::array<creal_T, 2> padded;
        padded.set_size(n, s2);
        fillZero(padded);
        for (int c = 0; c < s2; ++c) {
            std::copy(x.data() + static_cast<long long>(c) * s1,
                      x.data() + static_cast<long long>(c + 1) * s1,
                      padded.data() + static_cast<long long>(c) * n);
        }
        fftw_plan plan = getCachedPlan(plans, n, s2, n, n, kForward,
                                                        kPlannerFlags, padded, y);
        execute(plan, padded.data(), y.data());
    } else {
        fftw_plan plan =
            getCachedPlan(plans, n, s2, s1, n, kForward, kPlannerFlags, x, y);
        execute(plan, x.data(), y.data());
    }
}

void b_ifft(FftPlanState& plans, const coder::array<creal_T, 3>& x,
            coder::array<creal_T, 3>& y)
{
    const int s1 = x.size(0);
    const int s2 = x.size(1);
    const int s3 = x.size(2);
    y.set_size(s1, s2, s3);
    if (s1 == 0 || s2 == 0 || s3 == 0) {
        fillZero(y);
        return;
    }
    useMyFFTW::init();
    const fftw_iodim batch[2] = {{s2, s1, s1}, {s3, s1 * s2, s1 * s2}};
    fftw_plan plan =
        getCachedPlan(plans, s1, batch, kBackward, kPlannerFlags, x, y);
    execute(plan, x.data(), y.data());
    detail::divideByLength(y.data(), y.numel(), static_cast<double>(s1));
}

void ifft(FftPlanState& plans, const coder::array<creal_T, 1>& x,
          coder::array<creal_T, 1>& y)
{
    const int n = x.size(0);
    y.set_size(n);
    if (n == 0) return;
    useMyFFTW::init();
    fftw_plan plan = getCachedPlan(plans, n, n, n, kBackward, kPlannerFlags, x, y);
    execute(plan, x.data(), y.data());
    detail::divideByLength(y.data(), n, static_cast<double>(n));
}

void ifft(FftPlanState& plans, const coder::array<creal_T, 3>& x,
          coder::array<creal_T, 3>& y)
{
    const int s1 = x.size(0);
    const int s3 = x.size(2);
    y.set_size(s1, 1, s3);
    if (s1 == 0 || s3 == 0) {
        fillZero(y);
        return;
    }
    useMyFFTW::init();
    const fftw_iodim batch[2] = {{1, s1, s1}, {s3, s1, s1}};
    fftw_plan plan =
        getCachedPlan(plans, s1, batch, kBackward, kPlannerFlags, x, y);
    execute(plan, x.data(), y.data());
    detail::divideByLength(y.data(), y.numel(), static_cast<double>(s1));
}

void fftshift(coder::array<creal32_T, 3>& x)
{
    rotateColumns(x.data(), x.size(0), x.size(1) * x.size(2), true);
}

void b_ifftshift(coder::array<creal_T, 3>& x)
{
    rotateColumns(x.data(), x.size(0), x.size(1) * x.size(2), false);
}

void ifftshift(coder::array<double, 1>& x) { rotateColumns(x.data(), x.size(0), 1, false); }

void ifftshift(coder::array<creal_T, 3>& x)
{
    rotateColumns(x.data(), x.size(0), x.size(2), false);
}

}  // namespace ZD
