/*
 * Each overload flattens the trailing dimensions of y into columns of n samples and hands them to
 * one shared template. That template finds the interval of a query once and applies it to every
 * column, writing results q apart because yq is stored column by column.
 */
#include "baseband/dsp/interp1.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <vector>

namespace ZD {

namespace {

// 1-based interval low with x[low] <= v < x[low + 1] (v = x[n] gives n - 1),
// without ever forming the sum of two indices.
int intervalOf(std::span<const double> x, double v)
{
    const int n = static_cast<int>(x.size());
    int low = 1;
    int high = n;
    if (n < 3) return 1;
    while (high > low + 1) {
        // Halving each index first drops a half from each odd one, so 1 is added back when both
        // are odd: 3 and 5 give 1 + 2 + 1 = 4.
        const int mid = low / 2 + high / 2 + ((low & 1) == 1 && (high & 1) == 1 ? 1 : 0);
        if (v >= x[mid - 1]) {
            low = mid;
        } else {
            high = mid;
        }
    }
    return low;
}

double blend(double a, double b, double r) { return a * (1.0 - r) + b * r; }
float blend(float a, float b, double r)
{
    // The weights are formed in double and rounded separately, so the float result can differ from
    // rounding a double blend.
    const float wa = static_cast<float>(1.0 - r);
    const float wb = static_cast<float>(r);
    return wa * a + wb * b;
}

// The shared algorithm over `columns` runs of n samples; `extrapolate` picks
// the single-precision rule outside the abscissae.
template <typename T>
void interpolate(const double* xs, int n, const T* ys, long long columns, const double* xq, int q,
                 bool extrapolate, T* yq)
{
    const T nan = std::numeric_limits<T>::quiet_NaN();
    // This fill is the final answer for out-of-range queries when extrapolate is false, since the
    // loop below skips them.
    std::fill(yq, yq + q * columns, extrapolate ? T(0) : nan);
    if (q == 0) return;
    // Descending abscissae are read from reversed copies; ascending ones in place.
    std::span<const double> x(xs, static_cast<std::size_t>(n));
    std::span<const T> y(ys, static_cast<std::size_t>(n * columns));
    std::vector<double> reversedX;
    std::vector<T> reversedY;
    // Only the first two abscissae are compared; the search relies on the rest following the same
    // direction. Each column is reversed on its own to stay paired with x.
    if (n > 1 && x[0] > x[1]) {
        reversedX.assign(xs, xs + n);
        reversedY.assign(ys, ys + n * columns);
        std::reverse(reversedX.begin(), reversedX.end());
        if (columns > 0) {
            for (long long c = 0; c < columns; ++c) {
                std::reverse(reversedY.begin() + c * n, reversedY.begin() + (c + 1) * n);
            }
        }
        x = reversedX;
        y = reversedY;
    }
    for (int j = 0; j < q; ++j) {
        const double v = xq[j];
        T* row = yq + j;
        if (std::isnan(v)) {
            for (long long c = 0; c < columns; ++c) row[c * q] = nan;
            continue;
        }
        if (v > x[n - 1] || v < x[0]) {
            if (!extrapolate) continue;
            const bool above = v > x[n - 1];
            const int a = above ? n - 2 : 0;  // the segment a, a + 1 is extended
            const double base = above ? x[n - 1] : x[0];
            // t is measured from the nearer end. With x = 1, 2, 3 and y = 10, 20, 40, v = 4 gives
            // t = 1 and 20 * 1 + 40 = 60, while v = 0 gives t = -1 and 10 * -1 + 10 = 0.
            const float t = static_cast<float>((v - base) / (x[a + 1] - x[a]));
            for (long long c = 0; c < columns; ++c) {
                const T* col = y.data() + c * n;
                const T anchor = above ? col[n - 1] : col[0];
                row[c * q] = (col[a + 1] - col[a]) * t + anchor;
            }
            continue;
        }
        const int i = intervalOf(x, v) - 1;
        const double r = (v - x[i]) / (x[i + 1] - x[i]);
        for (long long c = 0; c < columns; ++c) {
            const T* col = y.data() + c * n;
            T out;
            // Exact hits and equal neighbours are copied, not blended. This returns the samples
            // unrounded and avoids NaN from 0 times infinity. A query equal to the last abscissa
            // lands here with r = 1.
            if (r == 0) {
                out = col[i];
            } else if (r == 1) {
                out = col[i + 1];
            } else if (col[i] == col[i + 1]) {
                out = col[i];
            } else {
                out = blend(col[i], col[i + 1], r);
            }
            row[c * q] = out;
        }
    }
}

}  // namespace

void interp1(const coder::array<double, 1>& x, const coder::array<double, 3>& y,
             const coder::array<double, 2>& xq, coder::array<double, 3>& yq)
{
    const int q = xq.size(1);
    yq.set_size(q, y.size(1), y.size(2));
    interpolate(x.data(), x.size(0), y.data(), static_cast<long long>(y.size(1)) * y.size(2),
                xq.data(), q, false, yq.data());
}

void interp1(const coder::array<double, 2>& x, const coder::array<float, 3>& y,
             const coder::array<double, 1>& xq, coder::array<float, 3>& yq)
{
    const int q = xq.size(0);
    yq.set_size(q, y.size(1), y.size(2));
    interpolate(x.data(), x.size(1), y.data(), static_cast<long long>(y.size(1)) * y.size(2),
                xq.data(), q, true, yq.data());
}

void interp1(const coder::array<double, 2>& x, const coder::array<float, 4>& y,
             const coder::array<double, 1>& xq, coder::array<float, 4>& yq)
{
    const int q = xq.size(0);
    yq.set_size(q, y.size(1), y.size(2), 2);
    // The last extent is fixed at 2, both in the size of yq and in the number of columns, so y
    // must hold two pages there.
    interpolate(x.data(), x.size(1), y.data(), static_cast<long long>(y.size(1)) * y.size(2) * 2,
                xq.data(), q, true, yq.data());
}

}  // namespace ZD
