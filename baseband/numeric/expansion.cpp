/*
 * Array expansion, concatenation, colon ranges and interval search, with no state kept between
 * calls. Most bsxfun overloads only choose the extents, the expanding dimensions and a scalar
 * operation; expand sizes the output and expand_apply walks it once in storage order, stepping an
 * offset into each operand. The complex quarter turn has its own loop. The cat overloads share
 * concatenate_rows, and the floating ranges share float_colon with some arguments fixed. Outputs
 * are resized before they are filled.
 */
#include "baseband/numeric/expansion.h"

#include "baseband/numeric/complex_division.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>

namespace ZD {

namespace {

// The output extent where both operands may vary.
int expanded(int a, int b)
{
    // An extent of 1 yields to the other one, even to 0. Two different extents above 1 are cut to
    // the smaller, so 3 against 5 gives 3.
    if (b == 1) return a;
    if (a == 1) return b;
    return std::min(a, b);
}

// c(i) = op(a(ia), b(ib)) over the output in storage order; an operand's index
// in a dimension is 0 where its extent is 1.
template <int N, typename TA, typename TB, typename TC, typename Op>
void expand_apply(const TA* a, const std::array<int, N>& ea, const TB* b, const std::array<int, N>& eb, TC* c,
                  const std::array<int, N>& ec, Op op)
{
    long long total = 1;
    for (int d = 0; d < N; ++d) total *= ec[d];
    if (total == 0) return;
    std::array<long long, N> sa{}, sb{};
    long long stride_a = 1, stride_b = 1;
    for (int d = 0; d < N; ++d) {
        // Strides come from the operand's own extents, not the output's, so they stay right when
        // the output is cut to the smaller extent. Stride 0 rereads the same element along an
        // expanded dimension.
        sa[d] = ea[d] == 1 ? 0 : stride_a;
        sb[d] = eb[d] == 1 ? 0 : stride_b;
        stride_a *= ea[d];
        stride_b *= eb[d];
    }
    std::array<int, N> idx{};
    long long pa = 0, pb = 0;
    for (long long k = 0; k < total; ++k) {
        c[k] = op(a[pa], b[pb]);
        // The index counts like an odometer, first dimension fastest. For a of 2 x 3 and b of 1 x
        // 3, sa is {1, 2} and sb is {0, 1}: after two rows pa goes back from 1 to 0 and then on to
        // 2, while pb moves from 0 to 1.
        for (int d = 0; d < N; ++d) {
            if (++idx[d] < ec[d]) {
                pa += sa[d];
                pb += sb[d];
                break;
            }
            // Only ec[d] - 1 steps were added in this dimension, because the step that overflowed
            // the index added none.
            pa -= sa[d] * (ec[d] - 1);
            pb -= sb[d] * (ec[d] - 1);
            idx[d] = 0;
        }
    }
}

template <typename T, int N>
std::array<int, N> extents(const coder::array<T, N>& x)
{
    std::array<int, N> e{};
    for (int d = 0; d < N; ++d) e[d] = x.size(d);
    return e;
}

// The rank selects one branch at compile time; a rank outside 2 to 5 would compile and leave x at
// its old size.
template <typename T, int N>
void resize(coder::array<T, N>& x, const int* e)
{
    if constexpr (N == 2) x.set_size(e[0], e[1]);
    if constexpr (N == 3) x.set_size(e[0], e[1], e[2]);
    if constexpr (N == 4) x.set_size(e[0], e[1], e[2], e[3]);
    if constexpr (N == 5) x.set_size(e[0], e[1], e[2], e[3], e[4]);
}

// A (rank N) op B with the listed dimensions expanding and the others from A.
template <int N, typename TA, typename TB, typename TC, typename Op>
void expand(const coder::array<TA, N>& a, const std::array<int, N>& eb, const TB* b,
            const std::array<bool, N>& expanding, coder::array<TC, N>& c, Op op)
{
    const std::array<int, N> ea = extents(a);
    std::array<int, N> ec{};
    // A dimension not marked as expanding keeps A's extent whatever eb says, so the callers pass 1
    // there to have B repeated.
    for (int d = 0; d < N; ++d) ec[d] = expanding[d] ? expanded(ea[d], eb[d]) : ea[d];
    resize(c, ec.data());
    expand_apply<N>(a.data(), ea, b, eb, c.data(), ec, op);
}

float times(float x, float y) { return x * y; }
// y is rounded to single before the multiplication, so the product is rounded in single precision
// too; multiplying in double first could change the last bit.
float times_single(float x, double y) { return static_cast<float>(y) * x; }

creal32_T complex_times(creal32_T a, creal32_T b)
{
    return {b.re * a.re - a.im * b.im, b.re * a.im + b.im * a.re};
}

creal32_T complex_over(creal32_T a, creal_T b)
{
    // The divisor is narrowed before the division, which therefore runs wholly in single
    // precision.
    return detail::divide(a, creal32_T{static_cast<float>(b.re), static_cast<float>(b.im)});
}

// Concatenation of the columns of a and b along dimension 1.
template <typename T, int N>
void concatenate_rows(const coder::array<T, N>& a, const coder::array<T, N>& b, coder::array<T, N>& c,
                      std::array<int, N> ec)
{
    const int ra = a.size(0), rb = b.size(0);
    // Summed in 64 bits so that the total cannot wrap before set_size sees it. ec[0] is never
    // read, and the callers pass 0 for it.
    const long long rows = static_cast<long long>(ra) + rb;
    if constexpr (N == 3) c.set_size(rows, ec[1], ec[2]);  // more than 2^31 - 1 rows is rejected
    if constexpr (N == 4) c.set_size(rows, ec[1], ec[2], ec[3]);
    // The trailing dimensions are flattened into one run of columns. Both inputs must hold at
    // least this many, since the count comes from ec alone.
    long long columns = 1;
    for (int d = 1; d < N; ++d) columns *= ec[d];
    long long out = 0;
    for (long long j = 0; j < columns; ++j) {
        for (int i = 0; i < ra; ++i) c[static_cast<int>(out++)] = a[static_cast<int>(i + ra * j)];
        for (int i = 0; i < rb; ++i) c[static_cast<int>(out++)] = b[static_cast<int>(i + rb * j)];
    }
}

// The floating range s:d:e.
void float_colon(double s, double d, double e, coder::array<double, 2>& y)
{
    // The step count is rounded to nearest, so the end may be overshot by up to half a step. For
    // 0:2:5, n is 3 and last is 6, one past the end, so the count becomes 3 and last 4.
    const double n = std::floor((e - s) / d + 0.5);
    double last = s + n * d;
    const double diff = d > 0.0 ? last - e : e - last;
    double count;
    // A last value within rounding error of e counts as hitting it, and e itself is then stored.
    if (std::fabs(diff) < 4.440892098500626e-16 * std::max(std::fabs(s), std::fabs(e))) {
        count = n + 1.0;
        last = e;
    } else if (diff > 0.0) {
        count = n;
        last = s + (n - 1.0) * d;
    } else {
        count = n + 1.0;
    }
    // Written as a negation so that a NaN count, from a NaN bound or step, also gives the empty
    // row.
    if (!(count >= 0.0)) {
        y.set_size(1, 0);
        return;
    }
    // A count beyond 2^31 - 1 is rejected by the array instead of overflowing.
    y.set_size(1, static_cast<long long>(std::min(count, 4.0e18)));
    const int k = y.size(1);
    if (k == 0) return;
    y[0] = s;
    if (k >= 2) y[k - 1] = last;
    // Filled from both ends towards the middle, so rounding errors stay symmetric. With k = 5, m
    // is 2: the loop sets y[1] and y[3], and y[2] is the mean of the ends. With k = 6 the middle
    // pair y[2] and y[3] is set, one from each end.
    const int m = (k - 1) / 2;
    for (int q = 1; q <= m - 1; ++q) {
        y[q] = static_cast<double>(q) * d + s;
        y[k - 1 - q] = last - static_cast<double>(q) * d;
    }
    if (((k - 1) & 1) != 0) {
        y[m] = s + static_cast<double>(m) * d;
        y[m + 1] = last - static_cast<double>(m) * d;
    } else {
        y[m] = (s + last) / 2.0;
    }
}

}  // namespace

void bsxfun(const coder::array<float, 2>& a, const coder::array<float, 2>& b, coder::array<float, 2>& c)
{
    expand<2>(a, {1, b.size(1)}, b.data(), {false, true}, c, [](float x, float y) { return x + y; });
}

void bsxfun(const coder::array<float, 3>& a, const coder::array<float, 1>& b, coder::array<float, 3>& c)
{
    // The walk below takes 48 as fixed for both operands, so a different extent would misplace the
    // strides.
    assert(a.size(1) == 48 && b.numel() >= 48 && "48 values along dimension 2");
    const std::array<int, 3> ea{a.size(0), 48, a.size(2)};
    c.set_size(ea[0], 48, ea[2]);
    expand_apply<3>(a.data(), ea, b.data(), {1, 48, 1}, c.data(), ea, times);
}

void bsxfun(const coder::array<float, 4>& a, const coder::array<float, 4>& b, coder::array<float, 4>& c)
{
    // B's extents in dimensions 1 and 3 are taken as 1 without being read.
    expand<4>(a, {1, b.size(1), 1, b.size(3)}, b.data(), {false, true, false, true}, c, times);
}

void bsxfun(const coder::array<float, 4>& a, const coder::array<double, 4>& b, coder::array<float, 4>& c)
{
    expand<4>(a, {1, b.size(1), 1, b.size(3)}, b.data(), {false, true, false, true}, c, times_single);
}

void bsxfun(const coder::array<float, 5>& a, const coder::array<float, 5>& b, coder::array<float, 5>& c)
{
    expand<5>(a, {1, b.size(1), 1, b.size(3), b.size(4)}, b.data(), {false, true, false, true, true}, c, times);
}

void bsxfun(const coder::array<float, 5>& a, const coder::array<double, 5>& b, coder::array<float, 5>& c)
{
    expand<5>(a, {1, b.size(1), 1, b.size(3), b.size(4)}, b.data(), {false, true, false, true, true}, c,
              times_single);
}

void bsxfun(const coder::array<double, 1>& a, const coder::array<float, 2>& b, coder::array<float, 2>& c)
{
    const std::array<int, 2> ea{a.size(0), 1};
    const std::array<int, 2> eb{1, b.size(1)};
    const std::array<int, 2> ec{ea[0], eb[1]};
    c.set_size(ec[0], ec[1]);
    expand_apply<2>(a.data(), ea, b.data(), eb, c.data(), ec, [](double x, float y) { return static_cast<float>(x) * y; });
}

void bsxfun(const coder::array<double, 2>& a, coder::array<double, 2>& c)
{
    static constexpr double offsets[4] = {2.0, 1.0, 4.0, 3.0};
    const int n = a.size(1);
    c.set_size(4, n);
    expand_apply<2>(a.data(), {1, n}, offsets, {4, 1}, c.data(), {4, n}, [](double x, double y) { return x + y; });
}

void bsxfun(const coder::array<creal32_T, 3>& a, coder::array<creal32_T, 3>& c)
{
    const int m = a.size(0), p = a.size(2);
    c.set_size(m, 2, p);
    for (int k = 0; k < p; ++k) {
        for (int i = 0; i < m; ++i) {
            // The offsets assume exactly two columns per page in a.
            const creal32_T first = a[i + 2 * m * k];
            const creal32_T second = a[i + m + 2 * m * k];
            c[i + 2 * m * k] = first;
            // Multiplying by -i is a swap and a sign change, with no rounding: 3 + 4i becomes 4 -
            // 3i.
            c[i + m + 2 * m * k] = {second.im, -second.re};
        }
    }
}

void bsxfun(const coder::array<creal32_T, 3>& a, const coder::array<creal32_T, 2>& b, coder::array<creal32_T, 3>& c)
{
    expand<3>(a, {b.size(0), b.size(1), 1}, b.data(), {true, true, false}, c, complex_times);
}

void bsxfun(const coder::array<creal32_T, 3>& a, const coder::array<creal_T, 1>& b, coder::array<creal32_T, 3>& c)
{
    expand<3>(a, {b.size(0), 1, 1}, b.data(), {true, false, false}, c, complex_over);
}

void cat(const coder::array<signed char, 4>& a, const coder::array<signed char, 4>& b, coder::array<signed char, 4>& c)
{
    // The fourth extent is fixed at 2 instead of being read from a, so both inputs need two such
    // blocks.
    concatenate_rows(a, b, c, {0, a.size(1), a.size(2), 2});
}

void cat(const coder::array<float, 3>& a, const coder::array<float, 3>& b, coder::array<float, 3>& c)
{
    concatenate_rows(a, b, c, {0, a.size(1), a.size(2)});
}

void eml_float_colon(double a, double b, coder::array<double, 2>& y) { float_colon(a, 1.0, b, y); }
void eml_float_colon(double a, double d, double b, coder::array<double, 2>& y) { float_colon(a, d, b, y); }
void eml_float_colon(double x, coder::array<double, 2>& y) { float_colon(x, -1.0, 0.0, y); }
void b_eml_float_colon(double x, coder::array<double, 2>& y) { float_colon(x, 1.0, 64.0, y); }
void b_eml_float_colon(double d, double b, coder::array<double, 2>& y) { float_colon(0.0, d, b, y); }
void c_eml_float_colon(double d, double b, coder::array<double, 2>& y) { float_colon(1.0, d, b, y); }

void eml_integer_colon_dispatcher(unsigned int a, unsigned int d, unsigned int b, coder::array<unsigned int, 2>& y)
{
    // Tested before the subtraction, which would wrap for b < a, and before the division by d.
    if (d == 0 || b < a) {
        y.set_size(1, 0);
        return;
    }
    // Counted in 64 bits: 0:1:4294967295 has 2^32 elements, which the array rejects.
    const unsigned long long count = static_cast<unsigned long long>(b - a) / d + 1ULL;
    y.set_size(1, static_cast<long long>(count));
    // k * d never exceeds b - a, so no element wraps: 3:4:12 counts 9 / 4 + 1 = 3 elements, 3, 7
    // and 11.
    for (int k = 0; k < y.size(1); ++k) y[k] = a + static_cast<unsigned int>(k) * d;
}

namespace coder::internal {

int c_bsearch(const coder::array<double, 2>& x, double v)
{
    const int n = x.size(1);
    // With fewer than three points there is at most one interval, so v is not looked at.
    if (n < 3) return 1;
    int low = 1;
    int high = n;
    while (high > low + 1) {
        // The midpoint of low and high without forming their sum, which could overflow; two odd
        // bounds lose a half each, hence the added 1: 3 and 5 give 1 + 2 + 1 = 4.
        const int mid = (low >> 1) + (high >> 1) + (((low & 1) == 1 && (high & 1) == 1) ? 1 : 0);
        if (v >= x[mid - 1]) {
            low = mid;
        } else {
            high = mid;
        }
    }
    // The result lies in 1 to n - 1: values below x(1) and NaN give 1, values from x(n) on give n
    // - 1. For x = [0 10 20 30] and v = 20, mid is 2 and then 3, and the result is 3.
    return low;
}

}  // namespace coder::internal
}  // namespace ZD
