/*
 * Offers many typed entry points over a few shared templates and helpers, which do the work on
 * plain pointers and element counts. Matrices are stored column by column, so element (i, j) of an
 * m-row matrix is at i + m * j. Positions and cell ranges given to or returned by callers are
 * 1-based, while the loops inside count from 0. Outputs are sized before they are filled, and no
 * state is kept between calls.
 */
#include "baseband/numeric/array_functions.h"

#include <cmath>
#include <cstdint>

namespace ZD {

namespace {

// Splits off the inputs for which the general formula would give NaN. With a zero imaginary part
// and an infinite real part, sin(0) times infinity is NaN, so that part is set to 0 directly. For
// minus infinity with an infinite angle, the cosine is NaN although the magnitude is 0.
template <typename C, typename T>
C complex_exp(C z)
{
    if (z.re == T(0)) return {std::cos(z.im), std::sin(z.im)};
    if (z.im == T(0)) return {std::exp(z.re), T(0)};
    if (std::isinf(z.im) && std::isinf(z.re) && z.re < T(0)) return {T(0), T(0)};
    // Multiplying twice by the root of the magnitude keeps results that fit from overflowing on
    // the way. In float, exp(89) is about 4.5e38 and overflows, but with a cosine of 0.5 the
    // product 0.5 * r * r is about 2.2e38 and fits.
    const T r = std::exp(z.re / T(2));
    return {std::cos(z.im) * r * r, std::sin(z.im) * r * r};
}

template <typename C>
void exp_in_place(C* x, long long n)
{
    for (long long k = 0; k < n; ++k) b_exp(x[k]);
}

// Appends the 1-based positions of the true elements among n.
template <int N>
void find_all(const bool* x, int n, coder::array<int, N>& out)
{
    // Counts first so that out is sized once. For false, true, true the count is 2 and out becomes
    // 2, 3; with no true element it is empty.
    int count = 0;
    for (int k = 0; k < n; ++k) count += x[k] ? 1 : 0;
    if constexpr (N == 1) {
        out.set_size(count);
    } else {
        out.set_size(1, count);
    }
    int w = 0;
    for (int k = 0; k < n; ++k) {
        if (x[k]) out[w++] = k + 1;
    }
}

// Character codes 9..13 and 28..32 on the low seven bits.
bool is_space(char c)
{
    // Going through unsigned char keeps codes above 127 from turning negative; 0xA0 becomes 0x20
    // and counts as a space.
    const int v = static_cast<unsigned char>(c) & 0x7F;
    return (v >= 9 && v <= 13) || (v >= 28 && v <= 32);
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

int hex_value(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    // Other characters count as digit 0 and raise no error, so "G1" reads as 1.
    return 0;
}

// Narrows the two characters to the digits from start to last_digit, both 1-based, and then reads
// those in base 16. A blank or null on either side is dropped, so " A" gives 10. A type letter at
// the end is dropped too, so "Au" also gives 10, while "FF" gives 255.
double hex_pair(char c1, char c2)
{
    const char chars[2] = {c1, c2};
    const int start = (c1 == '\0' || is_space(c1)) ? 2 : 1;
    int end = 2;
    if (start == 1 && (c2 == '\0' || is_space(c2))) end = 1;
    // Without this test the pair "0x" would still be searched for a type suffix; here both
    // characters are kept as digits, and x counts as 0.
    const bool bare_prefix = start == 1 && c1 == '0' && (c2 == 'x' || c2 == 'X');
    int last_digit = end;
    bool is_signed = false;
    int width = 0;
    if (!bare_prefix) {
        const bool suffix_first = start == 1 && end == 2 && is_digit(c2);
        const char candidate = suffix_first ? c1 : chars[end - 1];
        const int candidate_pos = suffix_first ? 1 : end;
        if (candidate == 'S' || candidate == 's' || candidate == 'U' || candidate == 'u') {
            last_digit = candidate_pos - 1;
            is_signed = candidate == 'S' || candidate == 's';
            width = suffix_first ? c2 - '0' : 0;
        }
    }
    std::uint64_t value = 0;
    for (int pos = start; pos <= last_digit; ++pos) value = value * 16U + static_cast<std::uint64_t>(hex_value(chars[pos - 1]));
    double result = static_cast<double>(value);
    const int digits = last_digit >= start ? last_digit - start + 1 : 0;
    if (is_signed && 4 * digits == width && static_cast<signed char>(chars[start - 1]) >= '8') {
        result -= std::pow(16.0, digits);
    }
    return result;
}

// Walks the selection twice, first to add up the widths and then to copy, so y is sized once. Each
// cell is read as a single row. y must not be one of the cells, because it is resized before they
// are copied.
void concatenate_cells(const coder::array<DoubleMatrixCell, 2>& cells, int first, int step, int last,
                       coder::array<double, 2>& y)
{
    int total = 0;
    // A negative step walks backward: 5, -2, 1 visits cells 5, 3 and 1. A step of 0 visits none,
    // which leaves y as 1 x 0.
    auto selected = [&](auto visit) {
        if (step > 0) {
            for (int c = first; c <= last; c += step) visit(c);
        } else if (step < 0) {
            for (int c = first; c >= last; c += step) visit(c);
        }
    };
    selected([&](int c) { total += cells[c - 1].f1.size(1); });
    y.set_size(1, total);
    int w = 0;
    selected([&](int c) {
        const coder::array<double, 2>& row = cells[c - 1].f1;
        for (int k = 0; k < row.size(1); ++k) y[w++] = row[k];
    });
}

}  // namespace

void diff(const coder::array<bool, 2>& x, coder::array<double, 2>& y)
{
    const int m = x.size(0), n = x.size(1);
    // With one row or none there is nothing to subtract, and y becomes 0 x n. A column false,
    // true, false gives 1, -1.
    const int rows = m > 1 ? m - 1 : 0;
    y.set_size(rows, n);
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < rows; ++i) {
            y[i + rows * j] = static_cast<double>(x[i + 1 + m * j]) - static_cast<double>(x[i + m * j]);
        }
    }
}

void b_exp(creal32_T& x) { x = complex_exp<creal32_T, float>(x); }
void b_exp(creal_T& x) { x = complex_exp<creal_T, double>(x); }
void b_exp(creal_T x[2]) { exp_in_place(x, 2); }
void b_exp(coder::array<creal32_T, 1>& x) { exp_in_place(x.data(), x.numel()); }
void b_exp(coder::array<creal32_T, 2>& x) { exp_in_place(x.data(), x.numel()); }
void b_exp(coder::array<creal32_T, 3>& x) { exp_in_place(x.data(), x.numel()); }
void b_exp(coder::array<creal_T, 1>& x) { exp_in_place(x.data(), x.numel()); }
void b_exp(coder::array<creal_T, 2>& x) { exp_in_place(x.data(), x.numel()); }
void b_exp(coder::array<creal_T, 3>& x)
{
    // The second dimension is taken to be 1. The product is formed in 64 bits so that two int
    // sizes can't overflow it.
    exp_in_place(x.data(), static_cast<long long>(x.size(0)) * x.size(2));
}

void b_eml_find(const coder::array<bool, 2>& x, coder::array<int, 1>& i) { find_all(x.data(), x.numel(), i); }
void c_eml_find(const coder::array<bool, 1>& x, coder::array<int, 1>& i) { find_all(x.data(), x.numel(), i); }

void d_eml_find(const coder::array<bool, 2>& x, coder::array<int, 1>& i)
{
    const int n = x.numel();
    for (int k = 0; k < n; ++k) {
        if (x[k]) {
            i.set_size(1);
            i[0] = k + 1;
            return;
        }
    }
    i.set_size(0);
}

// Searches from the end, so it stops at the last true element without counting the others; the
// result is empty if there is none.
void e_eml_find(const coder::array<bool, 1>& x, coder::array<int, 1>& i)
{
    for (int k = x.numel() - 1; k >= 0; --k) {
        if (x[k]) {
            i.set_size(1);
            i[0] = k + 1;
            return;
        }
    }
    i.set_size(0);
}

void eml_find(const coder::array<bool, 2>& x, coder::array<int, 2>& i) { find_all(x.data(), x.size(1), i); }
void g_eml_find(const bool x[11], coder::array<int, 2>& i) { find_all(x, 11, i); }
void h_eml_find(const bool x[5], coder::array<int, 2>& i) { find_all(x, 5, i); }
void i_eml_find(const bool x[4], coder::array<int, 2>& i) { find_all(x, 4, i); }

void j_eml_find(const coder::array<bool, 2>& x, coder::array<int, 2>& i, coder::array<int, 2>& j)
{
    // The columns come first, because their count sets the size of the row list.
    find_all(x.data(), x.size(1), j);
    i.set_size(1, j.size(1));
    for (int k = 0; k < i.numel(); ++k) i[k] = 1;
}

void flipud(coder::array<creal32_T, 1>& x)
{
    const int n = x.size(0);
    // Swaps pairs from the outside in; with an odd length the middle element stays where it is.
    for (int k = 0; k < n / 2; ++k) {
        const creal32_T t = x[k];
        x[k] = x[n - 1 - k];
        x[n - 1 - k] = t;
    }
}

double b_floor(double x) { return std::floor(x); }

void hex2dec(const coder::array<char, 2>& s, coder::array<double, 1>& x)
{
    const int m = s.size(0);
    x.set_size(m);
    // The text is m x 2 by columns, so the second character of row k lies m places after the
    // first.
    for (int k = 0; k < m; ++k) x[k] = hex_pair(s[k], s[k + m]);
}

bool b_isinf(double x) { return std::isinf(x); }
bool b_isnan(double x) { return std::isnan(x); }

void c_isnan(const coder::array<creal_T, 2>& x, coder::array<bool, 2>& b)
{
    b.set_size(x.size(0), x.size(1));
    for (int k = 0; k < x.numel(); ++k) b[k] = std::isnan(x[k].re) || std::isnan(x[k].im);
}

void int2bit(const double x[3], coder::array<double, 1>& y)
{
    y.set_size(24);
    for (int k = 0; k < 3; ++k) {
        // Truncation to int64, saturating (NaN counts as 0) instead of overflowing.
        const double t = std::isnan(x[k]) ? 0.0 : std::trunc(x[k]);
        // The upper test uses >= because 2^63 itself is already too large for int64, and
        // converting an out-of-range double is undefined.
        const std::int64_t whole = t >= 0x1p63 ? INT64_MAX : (t < -0x1p63 ? INT64_MIN : static_cast<std::int64_t>(t));
        const std::uint64_t v = static_cast<std::uint64_t>(whole);
        // Only the low eight bits of each value are kept: 5 gives 1, 0, 1 and five zeros, 257
        // gives the same as 1, and -1 gives eight ones.
        for (int b = 0; b < 8; ++b) y[8 * k + b] = static_cast<double>((v >> b) & 1U);
    }
}

bool isequal(const coder::array<int, 2>& a, const coder::array<int, 2>& b)
{
    // Shapes are compared first, so 1 x 0 and 0 x 1 differ, and the loop can index both arrays by
    // one count.
    if (a.size(0) != b.size(0) || a.size(1) != b.size(1)) return false;
    for (int k = 0; k < a.numel(); ++k) {
        if (a[k] != b[k]) return false;
    }
    return true;
}

void kron(const coder::array<double, 2>& a, const coder::array<double, 2>& b, coder::array<double, 2>& k)
{
    const int m = a.size(0), n = a.size(1), q = b.size(1);
    k.set_size(m, static_cast<long long>(n) * q);  // an unrepresentable size is rejected by the array
    for (int j = 0; j < n; ++j) {
        for (int l = 0; l < q; ++l) {
            // Column j of a, scaled by b[l], fills column j * q + l. For a = 1 2 and b = 3 4 5 the
            // result is 3 4 5 6 8 10.
            for (int i = 0; i < m; ++i) k[i + m * (j * q + l)] = a[i + m * j] * b[l];
        }
    }
}

namespace coder::internal {

void b_horzcatCellList(const coder::array<DoubleMatrixCell, 2>& cells, const int range[3], coder::array<double, 2>& y)
{
    if (cells.size(1) == 0) {
        y.set_size(1, 0);
        return;
    }
    concatenate_cells(cells, range[0], range[1], range[2], y);
}

void c_horzcatCellList(const coder::array<DoubleMatrixCell, 2>& cells, const int range[3], coder::array<double, 2>& y)
{
    if (cells.size(0) == 0 || cells.size(1) == 0) {
        y.set_size(1, 0);
        return;
    }
    // Only the last entry of range is used here and in horzcatCellList; the walk starts at cell 1
    // with step 1. b_horzcatCellList follows all three entries.
    concatenate_cells(cells, 1, 1, range[2], y);
}

void horzcatCellList(const coder::array<DoubleMatrixCell, 2>& cells, const int range[3], coder::array<double, 2>& y)
{
    if (cells.size(1) == 0) {
        y.set_size(1, 0);
        return;
    }
    concatenate_cells(cells, 1, 1, range[2], y);
}

namespace {
// An empty condition is false, unlike the usual reading of "all" over no elements.
bool nonempty_and_all(const bool* x, int n)
{
    if (n == 0) return false;
    for (int k = 0; k < n; ++k) {
        if (!x[k]) return false;
    }
    return true;
}
}  // namespace

bool ifWhileCond(const coder::array<bool, 2>& x) { return nonempty_and_all(x.data(), x.size(1)); }
bool b_ifWhileCond(const coder::array<bool, 1>& x) { return nonempty_and_all(x.data(), x.size(0)); }

}  // namespace coder::internal
}  // namespace ZD
