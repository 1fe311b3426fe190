#include "baseband/dsp/frequency_offset.h"

#include "baseband/numeric/array_functions.h"

namespace ZD {

void frequencyOffset(const coder::array<creal32_T, 2>& x, double fs, float df,
                     coder::array<creal32_T, 2>& y)
{
    const int rows = x.size(0);
    const int cols = x.size(1);
    const float rate = static_cast<float>(fs);
    const float omega = df * 6.2831855F;
    y.set_size(rows, cols);
    // Each sample's phasor is made once and turns that sample of every column.
    for (int n = 0; n < rows; ++n) {
        const float t = static_cast<float>(n) / rate;
        const float theta = t * omega;
        creal32_T p{t * (df * 0.0F) - omega * 0.0F, theta + t * 0.0F};
        b_exp(p);
        for (int c = 0; c < cols; ++c) {
            const creal32_T v = x[c * rows + n];
            y[c * rows + n] = {p.re * v.re - v.im * p.im, p.re * v.im + p.im * v.re};
        }
    }
}

void frequencyOffset(const coder::array<creal32_T, 2>& x, double fs, double df,
                     coder::array<creal32_T, 2>& y)
{
    frequencyOffset(x, fs, static_cast<float>(df), y);
}

}  // namespace ZD
