/*
 * Gathers small numeric and shape routines: rational approximation by continued fractions, solving
 * for one unknown array extent, rounding, and copies that change the shape of data. The
 * computeDimsData overloads with explicit sizes pass them to free_dimension, while rat only picks
 * a tolerance for scalarRat. The last function divides complex elements by looked-up values,
 * stretching single-row inputs to fit.
 */
#include "baseband/numeric/shape_helpers.h"

#include "baseband/numeric/scalar_math.h"

#include <cmath>
#include <initializer_list>
#include <limits>

namespace ZD {

namespace {

// Distance from |x| to the next larger double.
double spacing(double x)
{
    const double a = std::fabs(x);
    // Below this bound the gap between neighbouring doubles no longer shrinks.
    if (a < 0x1p-1021) return std::numeric_limits<double>::denorm_min();
    int exponent;
    // frexp returns a fraction in [0.5, 1), so x = 1 has exponent 1 and a spacing of 2^-52.
    std::frexp(a, &exponent);
    return std::ldexp(1.0, exponent - 53);
}

double sign_of(double d)
{
    if (std::isnan(d)) return d;
    return d > 0.0 ? 1.0 : (d < 0.0 ? -1.0 : 0.0);
}

// Truncating a double size to int32 saturates instead of overflowing.
long long truncate_size(double s)
{
    if (std::isnan(s)) return 0;
    const double t = std::trunc(s);
    if (t > 2147483647.0) return 2147483647LL;
    if (t < -2147483648.0) return -2147483648LL;
    return static_cast<long long>(t);
}

// count / product of the given sizes, or 0 when the product is not positive.
// The product is formed in 64 bits and stops growing once it exceeds any count.
int free_dimension(int count, std::initializer_list<double> sizes)
{
    long long product = 1;
    for (double s : sizes) {
        const long long v = truncate_size(s);
        if (v <= 0) return 0;
        // Both factors are at most 2147483647 here, so the product fits in 64 bits. A count of 25
        // with sizes 2 and 3 gives 4, the remainder being dropped.
        product *= v;
        if (product > 2147483647LL) return 0;  // count / product truncates to 0
    }
    return static_cast<int>(count / product);
}

// Nearest integer, halves away from zero (exact for every input).
template <typename T>
T round_half_away(T x)
{
    return std::round(x);
}

}  // namespace

double scalarRat(double x, double tolerance, double& denominator)
{
    // The tolerance is never finer than the spacing of doubles at x, since a closer match could
    // not be told apart.
    const double tolx = std::isfinite(x) ? std::fmax(tolerance, spacing(x)) : tolerance;
    if (std::isnan(x)) {
        denominator = 0.0;
        return 0.0;
    }
    if (std::isinf(x)) {
        denominator = 0.0;
        return x > 0.0 ? 1.0 : -1.0;
    }
    double y = x;
    double n = 1.0, d = 0.0;
    double n_prev = 0.0, d_prev = 1.0;
    // Each pass adds one continued-fraction term, rounded to nearest. For 0.75 the terms 1 and -4
    // give 1/1 and then -3/-4, which the lines after the loop turn into 3 over 4.
    for (;;) {
        const double k = round_half_away(y);
        const double n_before = n, d_before = d;
        if (std::isinf(y)) {
            n = y;
            d = 0.0;
        } else {
            n = n * k + n_prev;
            d = d * k + d_prev;
            y = y - k;
        }
        if (y == 0.0 || std::fabs(n / d - x) <= tolx) break;
        y = 1.0 / y;
        n_prev = n_before;
        d_prev = d_before;
    }
    denominator = std::fabs(d);
    return n / sign_of(d);
}

double rat(double x, double& denominator)
{
    // The tolerance is relative, one millionth of |x|.
    return scalarRat(x, std::isfinite(x) ? 1.0E-6 * std::fabs(x) : 0.0, denominator);
}

double b_rem(double x)
{
    if (!std::isfinite(x)) return std::numeric_limits<double>::quiet_NaN();
    // The result takes the sign of x, so -5 gives -1.
    return std::fmod(x, 4.0);
}

void repelem(const coder::array<bool, 1>& v, coder::array<bool, 1>& out)
{
    const int n = v.size(0);
    out.set_size(2LL * n);
    for (int i = 0; i < n; ++i) {
        out[2 * i] = v[i];
        out[2 * i + 1] = v[i];
    }
}

float b_round(float x) { return round_half_away(x); }
double b_round(double x) { return round_half_away(x); }
// Integers are returned directly, as a trip through double would lose low bits beyond 2^53.
std::int64_t b_round(std::int64_t x) { return x; }

void b_sind(double& x) { x = detail::cosineOfDegrees(x, 1); }

void b_sqrt(float& x) { x = std::sqrt(x); }
void b_sqrt(double& x) { x = std::sqrt(x); }

void squeeze(const coder::array<creal32_T, 3>& a, coder::array<creal32_T, 2>& out)
{
    const int m = a.size(0), n = a.size(2);
    // A 1 x 1 x n input becomes an n x 1 column rather than a row. Storage order is the same in
    // both shapes, so the copy below is linear.
    if (m == 1 && n != 1) {
        out.set_size(n, 1);
    } else {
        out.set_size(m, n);
    }
    const long long count = static_cast<long long>(m) * n;
    for (long long k = 0; k < count; ++k) out[static_cast<int>(k)] = a[static_cast<int>(k)];
}

namespace coder::internal {

int computeDimsData(int count) { return count; }
int computeDimsData(int count, double s1) { return free_dimension(count, {s1}); }
int computeDimsData(int count, double s1, double s2) { return free_dimension(count, {s1, s2}); }
int computeDimsData(int count, double s1, double s2, double s3) { return free_dimension(count, {s1, s2, s3}); }
int computeDimsData(int count, double s1, double s2, double s3, double s4)
{
    return free_dimension(count, {s1, s2, s3, s4});
}
// Integer division drops any remainder, so 15 gives 1.
int b_computeDimsData(int count) { return count / 8; }
int c_computeDimsData(int count) { return count / 52; }

void useConstantDim(coder::array<double, 2>& x)
{
    const int n = x.size(1);
    // Replaces the row by its running sum: 1 2 3 becomes 1 3 6. The ascending order matters, as
    // each step uses the sum just stored.
    for (int k = 1; k < n; ++k) x[k] = x[k - 1] + x[k];
}

}  // namespace coder::internal
}  // namespace ZD

void binary_expand_op_143(coder::array<creal32_T, 3>& out, const coder::array<creal32_T, 2>& a,
                          const coder::array<double, 1>& g, const coder::array<double, 1>& idx,
                          const coder::array<double, 1>& s)
{
    const int s_count = s.size(0);
    // Only the length of s is used, never its values; a length of 1 lets a set the row count.
    const int rows = s_count != 1 ? s_count : a.size(0);
    const int columns = a.size(1);
    const int a_rows = a.size(0);
    out.set_size(rows, 1, columns);
    for (int c = 0; c < columns; ++c) {
        for (int j = 0; j < rows; ++j) {
            const creal32_T num = a[(a_rows != 1 ? j : 0) + a_rows * c];
            // idx holds 1-based positions into g, and its stepping follows the length of s, so the
            // two must be equally long.
            const int position = static_cast<int>(std::trunc(idx[s_count != 1 ? j : 0])) - 1;
            const float d = static_cast<float>(g[position]);
            creal32_T q;
            // A zero part is kept at zero instead of being divided, which avoids a NaN from 0 / 0
            // when d is zero.
            if (num.im == 0.0F) {
                q = {num.re / d, 0.0F};
            } else if (num.re == 0.0F) {
                q = {0.0F, num.im / d};
            } else {
                q = {num.re / d, num.im / d};
            }
            out[j + rows * c] = q;
        }
    }
}
