#include "baseband/dsp/fir_filter.h"

#include <cblas.h>

#include <algorithm>
#include <cmath>

namespace ZD {

namespace {

// Runs longer than this go to the linear-algebra library.
constexpr int kLibraryRunLength = 32;

bool nonZero(float a) { return a != 0.0F || std::isnan(a); }
bool nonZero(double a) { return a != 0.0 || std::isnan(a); }
template <typename C>
bool nonZero(const C& a)
{
    return a.re != 0 || a.im != 0 || std::isnan(a.re) || std::isnan(a.im);
}

// One run: y[i] += multiplier * v[i] for i < len, each product and sum
// rounded on its own. The overloads that have a library routine use it for
// long runs with a non-zero multiplier.
void addRun(float a, const float* v, float* y, int len)
{
    if (len > kLibraryRunLength && nonZero(a)) {
        cblas_saxpy(len, a, v, 1, y, 1);
        return;
    }
    for (int i = 0; i < len; ++i) y[i] = v[i] * a + y[i];
}

template <typename C, typename R>
void addRealTimesComplex(R b, const C* v, C* y, int len)
{
    for (int i = 0; i < len; ++i) {
        y[i].re = v[i].re * b + y[i].re;
        y[i].im = v[i].im * b + y[i].im;
    }
}

// Real coefficient times complex samples (coefficient-driven form).
void addRun(float a, const creal32_T* v, creal32_T* y, int len)
{
    if (len > kLibraryRunLength && nonZero(a)) {
        const creal32_T alpha{a, 0.0F};
        cblas_caxpy(len, &alpha, v, 1, y, 1);
        return;
    }
    addRealTimesComplex(a, v, y, len);
}

void addRun(double a, const creal_T* v, creal_T* y, int len)
{
    if (len > kLibraryRunLength && nonZero(a)) {
        const creal_T alpha{a, 0.0};
        cblas_zaxpy(len, &alpha, v, 1, y, 1);
        return;
    }
    addRealTimesComplex(a, v, y, len);
}

// Complex sample times real coefficients (sample-driven form): no library
// routine for this pairing.
template <typename C, typename R>
void addRun(const C& a, const R* v, C* y, int len)
{
    for (int i = 0; i < len; ++i) {
        y[i].re = a.re * v[i] + y[i].re;
        y[i].im = a.im * v[i] + y[i].im;
    }
}

void addRun(const creal32_T& a, const creal32_T* v, creal32_T* y, int len)
{
    if (len > kLibraryRunLength && nonZero(a)) {
        cblas_caxpy(len, &a, v, 1, y, 1);
        return;
    }
    for (int i = 0; i < len; ++i) {
        y[i].re = (v[i].re * a.re - v[i].im * a.im) + y[i].re;
        y[i].im = (v[i].re * a.im + v[i].im * a.re) + y[i].im;
    }
}

// Filters `columns` runs of nx samples; y must hold zeros on entry.
template <typename Tap, typename Sample>
void filterColumns(const Tap* b, int nb, const Sample* x, int nx, int columns, Sample* y)
{
    for (int c = 0; c < columns; ++c) {
        const Sample* xc = x + static_cast<long long>(c) * nx;
        Sample* yc = y + static_cast<long long>(c) * nx;
        if (nx < 2 * nb) {
            for (int j = 0; j < nx; ++j) addRun(xc[j], b, yc + j, std::min(nb, nx - j));
        } else {
            for (int k = 0; k < nb; ++k) addRun(b[k], xc, yc + k, nx - k);
        }
    }
}

template <typename T, int N>
void fillZero(coder::array<T, N>& a)
{
    std::fill(a.begin(), a.end(), T{});
}

}  // namespace

void filter(const coder::array<float, 1>& b, const coder::array<float, 2>& x,
            coder::array<float, 2>& y)
{
    y.set_size(x.size(0), x.size(1));
    fillZero(y);
    filterColumns(b.data(), b.size(0), x.data(), x.size(0), x.size(1), y.data());
}

void filter(const coder::array<float, 1>& b, const coder::array<creal32_T, 3>& x,
            coder::array<creal32_T, 3>& y)
{
    y.set_size(x.size(0), 1, x.size(2));
    fillZero(y);
    filterColumns(b.data(), b.size(0), x.data(), x.size(0), x.size(2), y.data());
}

void filter(const coder::array<double, 2>& b, const coder::array<creal_T, 2>& x,
            coder::array<creal_T, 2>& y)
{
    y.set_size(x.size(0), x.size(1));
    fillZero(y);
    filterColumns(b.data(), b.size(1), x.data(), x.size(0), x.size(1), y.data());
}

void filter(const coder::array<creal32_T, 1>& b, const coder::array<creal32_T, 2>& x,
            coder::array<creal32_T, 2>& y)
{
    y.set_size(x.size(0), x.size(1));
    fillZero(y);
    filterColumns(b.data(), b.size(0), x.data(), x.size(0), x.size(1), y.data());
}

}  // namespace ZD
