/*
 * Provides scalar arithmetic whose edge cases are settled by explicit branches, and lifts part of
 * it to whole arrays. The array forms of magnitude and phase size their output first and then run
 * one scalar kernel over the elements through map_elements, so the shape matters only for set_size
 * and for the element count. Single and double precision share the same templates for power,
 * magnitude and arctangent. Degree trigonometry goes through one quadrant reduction, selected by a
 * quarter-turn argument. The functions hold no state of their own between calls.
 */
#include "baseband/numeric/scalar_math.h"

#include "baseband/numeric/float_hyperbolic.h"
#include "baseband/numeric/label_format.h"

#include <bit>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {

template <typename T>
T power_special(T u0, T u1)
{
    // This test comes first, so a NaN wins even where std::pow would return 1, as for a base of 1
    // or an exponent of 0.
    if (std::isnan(u0) || std::isnan(u1)) return std::numeric_limits<T>::quiet_NaN();
    if (std::isinf(u1)) {
        // With an infinite exponent only the size of the base counts: a base of -0.5 with exponent
        // -Inf gives +Inf, and a base of -1 gives 1.
        const T magnitude = std::fabs(u0);
        if (magnitude == T(1)) return T(1);
        if (magnitude > T(1)) return u1 > T(0) ? std::numeric_limits<T>::infinity() : T(0);
        return u1 > T(0) ? T(0) : std::numeric_limits<T>::infinity();
    }
    if (u1 == T(0)) return T(1);
    if (u1 == T(1)) return u0;
    if (u1 == T(-1)) return T(1) / u0;
    if (u1 == T(2)) return u0 * u0;
    // A negative base skips this shortcut and meets the fractional-exponent test below.
    if (u1 == T(0.5) && u0 >= T(0)) return std::sqrt(u0);
    // u1 exceeds its floor exactly when it has a fractional part, so -8 to the power 0.25 is NaN
    // while -2 to the power 3 goes on to std::pow.
    if (u0 < T(0) && u1 > std::floor(u1)) return std::numeric_limits<T>::quiet_NaN();
    return std::pow(u0, u1);
}

}  // namespace

int div_s32(int numerator, int denominator)
{
    // A zero numerator counts as non-negative here, so 0 / 0 gives the largest int.
    if (denominator == 0) return numerator >= 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
    // Magnitudes are formed in unsigned arithmetic because negating -2147483648 as an int would
    // overflow; here it becomes 2147483648.
    const unsigned int n = numerator < 0 ? 0U - static_cast<unsigned int>(numerator) : static_cast<unsigned int>(numerator);
    const unsigned int d =
        denominator < 0 ? 0U - static_cast<unsigned int>(denominator) : static_cast<unsigned int>(denominator);
    const unsigned int q = n / d;
    // Two's complement wrap: -2147483648 / -1 comes back as -2147483648.
    return ((numerator < 0) != (denominator < 0)) ? static_cast<int>(0U - q) : static_cast<int>(q);
}

int div_nzp_s32_floor(int numerator, int denominator)
{
    const unsigned int n = numerator < 0 ? 0U - static_cast<unsigned int>(numerator) : static_cast<unsigned int>(numerator);
    const unsigned int d =
        denominator < 0 ? 0U - static_cast<unsigned int>(denominator) : static_cast<unsigned int>(denominator);
    const unsigned int q = n / d;
    const unsigned int r = n - q * d;
    // With opposite signs the truncated quotient lies above the floor whenever a remainder is
    // left, so it grows by one before negation. For -7 / 2, q = 3 and r = 1 give -4, where div_s32
    // gives -3.
    if ((numerator < 0) != (denominator < 0)) {
        return static_cast<int>(0U - (r != 0 ? q + 1U : q));
    }
    return static_cast<int>(q);
}

double rt_powd_snf(double u0, double u1) { return power_special(u0, u1); }

float rt_powf_snf(float u0, float u1) { return power_special(u0, u1); }

void CBWEnum2String(CBWEnum bandwidth, coder::array<char, 2>& out)
{
    ZD::b_sprintf(static_cast<std::int16_t>(bandwidth), out);
}

namespace ZD {

namespace {

// Divides by the larger component before squaring, so large inputs do not overflow midway. For 3
// and 4 the ratio is 0.75, its root term 1.25, and the result 4 * 1.25 = 5.
template <typename T>
T magnitude(T re, T im)
{
    const T a = std::fabs(re);
    const T b = std::fabs(im);
    if (b > a) {
        const T ratio = a / b;
        return b * std::sqrt(ratio * ratio + T(1));
    }
    if (a > b) {
        const T ratio = b / a;
        return a * std::sqrt(ratio * ratio + T(1));
    }
    // Control arrives here when the parts have equal size or one of them is NaN. A NaN in a alone
    // needs no test, since the product below carries it through.
    if (std::isnan(b)) return std::numeric_limits<T>::quiet_NaN();
    return a * static_cast<T>(1.4142135623730951);
}

// Masking the top bit also turns -0.0 into +0.0 and leaves the other bits of a NaN as they were.
float clear_sign(float x) { return std::bit_cast<float>(std::bit_cast<std::uint32_t>(x) & 0x7FFFFFFFU); }
double clear_sign(double x)
{
    return std::bit_cast<double>(std::bit_cast<std::uint64_t>(x) & 0x7FFFFFFFFFFFFFFFULL);
}

// Applies f to `count` elements in storage order.
template <typename In, typename Out, typename F>
void map_elements(const In* x, Out* y, long long count, F f)
{
    // The output must already hold `count` elements, so each caller resizes y before it asks for
    // y.data().
    for (long long k = 0; k < count; ++k) y[k] = f(x[k]);
}

float complex_magnitude(const creal32_T& v) { return magnitude(v.re, v.im); }
float real_magnitude(float v) { return clear_sign(v); }
float phase(const creal32_T& v) { return coder::internal::scalar::b_atan2(v.im, v.re); }

template <typename T>
T atan2_special(T y, T x)
{
    if (std::isnan(y) || std::isnan(x)) return std::numeric_limits<T>::quiet_NaN();
    // Two infinities are reduced to their signs, which leaves a diagonal direction: y = +Inf and x
    // = -Inf become atan2(1, -1), or 135 degrees.
    if (std::isinf(y) && std::isinf(x)) return std::atan2(y > T(0) ? T(1) : T(-1), x > T(0) ? T(1) : T(-1));
    // A zero x is handled apart so that its sign has no effect: y = 0 with x = -0.0 gives 0, where
    // std::atan2 would give pi.
    if (x != T(0)) return std::atan2(y, x);
    if (y > T(0)) return static_cast<T>(1.5707963267948966);
    if (y < T(0)) return -static_cast<T>(1.5707963267948966);
    return T(0);
}

}  // namespace

float b_abs(float x) { return clear_sign(x); }
double b_abs(double x) { return clear_sign(x); }
double b_abs(const creal_T& x) { return magnitude(x.re, x.im); }
float b_abs(const creal32_T& x) { return magnitude(x.re, x.im); }

void b_abs(const coder::array<float, 1>& x, coder::array<float, 1>& y)
{
    y.set_size(x.size(0));
    map_elements(x.data(), y.data(), x.size(0), real_magnitude);
}

void b_abs(const coder::array<double, 1>& x, coder::array<double, 1>& y)
{
    y.set_size(x.size(0));
    map_elements(x.data(), y.data(), x.size(0), [](double v) { return clear_sign(v); });
}

void b_abs(const coder::array<creal32_T, 1>& x, coder::array<float, 1>& y)
{
    y.set_size(x.size(0));
    map_elements(x.data(), y.data(), x.size(0), complex_magnitude);
}

void b_abs(const coder::array<creal32_T, 2>& x, coder::array<float, 2>& y)
{
    y.set_size(x.size(0), x.size(1));
    // The cast comes before the multiplication so that the element count is formed in 64 bits.
    map_elements(x.data(), y.data(), static_cast<long long>(x.size(0)) * x.size(1), complex_magnitude);
}

void b_abs(const coder::array<creal32_T, 3>& x, coder::array<float, 3>& y)
{
    assert(x.size(1) == 1 && "second extent fixed at 1");
    y.set_size(x.size(0), 1, x.size(2));
    // The count leaves out the middle extent, which the assertion holds at 1.
    map_elements(x.data(), y.data(), static_cast<long long>(x.size(0)) * x.size(2), complex_magnitude);
}

void b_abs(const coder::array<creal_T, 1>& x, coder::array<double, 1>& y)
{
    y.set_size(x.size(0));
    map_elements(x.data(), y.data(), x.size(0), [](const creal_T& v) { return magnitude(v.re, v.im); });
}

void b_abs(const double x[2], double y[2])
{
    y[0] = clear_sign(x[0]);
    y[1] = clear_sign(x[1]);
}

void c_abs(const coder::array<creal32_T, 2>& x, coder::array<float, 2>& y)
{
    assert(x.size(0) == 2 && "two rows");
    y.set_size(2, x.size(1));
    map_elements(x.data(), y.data(), 2LL * x.size(1), complex_magnitude);
}

void c_abs(const coder::array<creal32_T, 3>& x, coder::array<float, 3>& y)
{
    y.set_size(x.size(0), x.size(1), x.size(2));
    map_elements(x.data(), y.data(), static_cast<long long>(x.size(0)) * x.size(1) * x.size(2), complex_magnitude);
}

void d_abs(const coder::array<creal32_T, 2>& x, coder::array<float, 2>& y)
{
    assert(x.size(0) == 3 && "three rows");
    y.set_size(3, x.size(1));
    map_elements(x.data(), y.data(), 3LL * x.size(1), complex_magnitude);
}

void e_abs(const coder::array<creal32_T, 2>& x, coder::array<float, 2>& y)
{
    // Treats x as a single row: x.size(0) is not read, so the first x.size(1) elements in storage
    // order are converted.
    y.set_size(1, x.size(1));
    map_elements(x.data(), y.data(), x.size(1), complex_magnitude);
}

void angle(const coder::array<creal32_T, 1>& x, coder::array<float, 1>& y)
{
    y.set_size(x.size(0));
    map_elements(x.data(), y.data(), x.size(0), phase);
}

void angle(const coder::array<creal32_T, 2>& x, coder::array<float, 2>& y)
{
    y.set_size(1, x.size(1));
    map_elements(x.data(), y.data(), x.size(1), phase);
}

void angle(const coder::array<creal32_T, 3>& x, coder::array<float, 3>& y)
{
    y.set_size(x.size(0), x.size(1), x.size(2));
    map_elements(x.data(), y.data(), static_cast<long long>(x.size(0)) * x.size(1) * x.size(2), phase);
}

double b_ceil(double x) { return std::ceil(x); }

double detail::cosineOfDegrees(double x, int quarterTurnsBack)
{
    if (!std::isfinite(x)) return std::numeric_limits<double>::quiet_NaN();
    constexpr double kDegree = 0.017453292519943295;
    // fmod is exact and keeps the sign of x; the next line folds the remainder into -180 .. 180,
    // so 270 becomes -90.
    double r = std::fmod(x, 360.0);
    if (std::fabs(r) > 180.0) r = r > 0.0 ? r - 360.0 : r + 360.0;
    // r = t + 90 q with |t| <= 45 degrees, q in -2 .. 2.
    const double a = std::fabs(r);
    const int q = a <= 45.0 ? 0 : (a <= 135.0 ? (r > 0.0 ? 1 : -1) : (r > 0.0 ? 2 : -2));
    // The product 90 * q is exact, so a multiple of 90 leaves t at zero and the result is exactly
    // 0, 1 or -1.
    const double t = (r - 90.0 * q) * kDegree;
    // Adding 4 keeps the selector in 0 .. 3, since % can give a negative result. For the sine of
    // 30 degrees, q = 0 and quarterTurnsBack = 1 give -1, then 3, which selects sin(t).
    switch (((q - quarterTurnsBack) % 4 + 4) % 4) {
    case 0:
        return std::cos(t);
    case 1:
        return -std::sin(t);
    case 2:
        return -std::cos(t);
    default:
        return std::sin(t);
    }
}

void b_cosd(double& x) { x = detail::cosineOfDegrees(x, 0); }

void b_char(const coder::array<double, 2>& x, coder::array<char, 2>& y)
{
    const int rows = x.size(0);
    y.set_size(rows, 2);
    for (long long k = 0; k < 2LL * rows; ++k) {
        const double v = x[static_cast<int>(k)];
        unsigned char byte = 0;
        if (std::isfinite(v)) {
            const double r = std::fmod(std::trunc(v), 256.0);
            // A negative remainder is wrapped by hand, because converting a negative double to an
            // unsigned type is undefined. Thus -1 gives 255, and 300.7 gives 44.
            byte = r < 0.0 ? static_cast<unsigned char>(256.0 - std::fabs(r)) : static_cast<unsigned char>(r);
        }
        y[static_cast<int>(k)] = static_cast<char>(byte);
    }
}

void circshift(int a[2], int shift)
{
    // Rotating two elements has period 2, so the lowest bit decides; it is also set for negative
    // odd shifts such as -3.
    if ((shift & 1) != 0) {
        const int t = a[0];
        a[0] = a[1];
        a[1] = t;
    }
}

void b_sprintf(std::int16_t bandwidth, coder::array<char, 2>& out)
{
    detail::format_label("CBW%d", static_cast<int>(bandwidth), out);
}

namespace coder::internal {

// The list must hold at least one element; the first is the result.
double checkNonEmptyCellValueList(const coder::array<double, 2>& list) { return list[0]; }

namespace scalar {

float b_atan2(float y, float x) { return atan2_special(y, x); }
double b_atan2(double y, double x) { return atan2_special(y, x); }

// The project's own atanh, the same bits on every processor (it is the one the LDPC decoder's
// vector kernels evaluate lane by lane).
void b_atanh(float* x) { *x = ZD::numeric::hyperbolic::atanhOf<ZD::numeric::hyperbolic::FloatOps>(*x); }

}  // namespace scalar
}  // namespace coder::internal

}  // namespace ZD
