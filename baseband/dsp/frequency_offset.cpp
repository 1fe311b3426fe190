#include "baseband/dsp/frequency_offset.h"

#include <algorithm>
#include <cmath>

#include "baseband/numeric/array_functions.h"

namespace ZD {

void frequencyOffset(const creal32_T* x, std::ptrdiff_t xStride, int rows, int cols, double fs, float df,
                     creal32_T* y, std::ptrdiff_t yStride, int firstRow)
{
    const float rate = static_cast<float>(fs);
    const float omega = df * 6.2831855F;
    const float dfZero = df * 0.0F;
    const float omegaZero = omega * 0.0F;
    // The phasors of a run of samples are made together (times and phases on
    // vectors, then one sine and cosine each) and turn that run of every column.
    constexpr int kRun = 64;
    creal32_T p[kRun];
    float re[kRun], im[kRun];
    for (int first = 0; first < rows; first += kRun) {
        const int count = std::min(kRun, rows - first);
        for (int i = 0; i < count; ++i) {
            const float t = static_cast<float>(firstRow + first + i) / rate;
            re[i] = t * dfZero - omegaZero;
            im[i] = t * omega + t * 0.0F;
        }
        for (int i = 0; i < count; ++i) {
            if (re[i] == 0.0F) {
                p[i] = {std::cos(im[i]), std::sin(im[i])};
            } else {
                p[i] = {re[i], im[i]};
                b_exp(p[i]);
            }
        }
        for (int c = 0; c < cols; ++c) {
            const creal32_T* v = x + static_cast<std::ptrdiff_t>(c) * xStride + first;
            creal32_T* w = y + static_cast<std::ptrdiff_t>(c) * yStride + first;
            for (int i = 0; i < count; ++i) {
                const creal32_T a = v[i];
                w[i] = {p[i].re * a.re - a.im * p[i].im, p[i].re * a.im + p[i].im * a.re};
            }
        }
    }
}

void frequencyOffset(const coder::array<creal32_T, 2>& x, double fs, float df,
                     coder::array<creal32_T, 2>& y)
{
    const int rows = x.size(0);
    const int cols = x.size(1);
    y.set_size(rows, cols);
    frequencyOffset(x.data(), rows, rows, cols, fs, df, y.data(), rows);
}

void frequencyOffset(const coder::array<creal32_T, 2>& x, double fs, double df,
                     coder::array<creal32_T, 2>& y)
{
    frequencyOffset(x, fs, static_cast<float>(df), y);
}

}  // namespace ZD
