#include "baseband/numeric/statistics.h"

#include "baseband/numeric/blocked_sum.h"
#include "baseband/numeric/scalar_math.h"
#include "baseband/numeric/sums.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ZD {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The larger part times sqrt(1 + ratio^2), with the equal-parts and NaN rules.
double scaled_hypot(double re, double im) { return b_abs(creal_T{re, im}); }

template <typename T, bool Greater>
T extreme(const T* x, int n, int& idx)
{
    auto better = [](T candidate, T best) { return Greater ? candidate > best : candidate < best; };
    if (n == 1) {
        idx = 1;
        return x[0];
    }
    if (n == 2) {
        if (better(x[1], x[0]) || (std::isnan(x[0]) && !std::isnan(x[1]))) {
            idx = 2;
            return x[1];
        }
        idx = 1;
        return x[0];
    }
    int k = 0;
    while (k < n && std::isnan(x[k])) ++k;
    if (k == n) {
        idx = 1;
        return x[0];
    }
    T best = x[k];
    idx = k + 1;
    for (int i = k + 1; i < n; ++i) {
        if (better(x[i], best)) {
            best = x[i];
            idx = i + 1;
        }
    }
    return best;
}

template <typename T>
T max_of(const T* x, int n)
{
    int idx;
    return extreme<T, true>(x, n, idx);
}

// mod(x, d) for a constant positive d.
double mod_positive(double x, double d)
{
    if (!std::isfinite(x)) return kNaN;
    if (x == 0.0) return 0.0;
    const double r = std::fmod(x, d);
    if (r == 0.0) return 0.0;
    return r < 0.0 ? r + d : r;
}

template <typename T, int N>
void square(const coder::array<T, N>& x, coder::array<T, N>& y, long long count)
{
    for (long long k = 0; k < count; ++k) y[static_cast<int>(k)] = x[static_cast<int>(k)] * x[static_cast<int>(k)];
}

}  // namespace

void linspace(double last, double count, coder::array<double, 2>& y)
{
    if (!(count >= 0.0)) {
        y.set_size(1, 0);
        return;
    }
    y.set_size(1, static_cast<long long>(std::min(std::floor(count), 4.0e18)));  // 2^31 or more is rejected
    const int k = y.size(1);
    if (k < 1) return;
    y[k - 1] = last;
    if (k >= 2) y[0] = 0.0;
    if (k >= 3) {
        const double step = last / (static_cast<double>(k) - 1.0);
        if (last != 0.0) {
            for (int j = 1; j <= k - 2; ++j) y[j] = static_cast<double>(j) * step;
        } else {
            for (int j = 2; j <= k - 1; ++j) y[j - 1] = static_cast<double>(2 * j - k - 1) * step;
            if ((k & 1) != 0) y[(k + 1) / 2 - 1] = 0.0;
        }
    }
}

void b_log(creal_T& z)
{
    if (z.im == 0.0) {
        z = {std::log(std::fabs(z.re)), z.re < 0.0 ? 3.1415926535897931 : 0.0};
        return;
    }
    double magnitude;
    if (std::fabs(z.re) > 8.988465674311579e307 || std::fabs(z.im) > 8.988465674311579e307) {
        magnitude = std::log(scaled_hypot(z.re / 2.0, z.im / 2.0)) + 0.6931471805599453;
    } else {
        magnitude = std::log(scaled_hypot(z.re, z.im));
    }
    z = {magnitude, coder::internal::scalar::b_atan2(z.im, z.re)};
}

namespace {
template <typename T>
T log2_exact(T x, T ln2)
{
    if (x == T(0)) return -std::numeric_limits<T>::infinity();
    if (x < T(0)) return std::numeric_limits<T>::quiet_NaN();
    if (!std::isfinite(x)) return x;
    int e;
    const T f = std::frexp(x, &e);
    if (f == T(0.5)) return static_cast<T>(e - 1);
    if (e == 1 && f < T(0.75)) return std::log(T(2) * f) / ln2;
    return std::log(f) / ln2 + static_cast<T>(e);
}
}  // namespace

float b_log2(float x) { return log2_exact(x, 0.6931472F); }
double b_log2(double x) { return log2_exact(x, 0.6931471805599453); }

float mag2db(float x) { return x < 0.0F ? std::numeric_limits<float>::quiet_NaN() : 20.0F * std::log10(x); }
double mag2db() { return 90.30899869919436; }

void b_mean(const coder::array<float, 2>& x, coder::array<float, 2>& y)
{
    const int n = x.size(1);
    y.set_size(1, n);
    for (int j = 0; j < n; ++j) y[j] = ((x[3 * j] + x[3 * j + 1]) + x[3 * j + 2]) / 3.0F;
}

void mean(const coder::array<float, 2>& x, coder::array<float, 2>& y)
{
    const int n = x.size(1);
    y.set_size(1, n);
    for (int j = 0; j < n; ++j) y[j] = (x[2 * j] + x[2 * j + 1]) * 0.5F;
}

float mean(const coder::array<float, 1>& x)
{
    return b_combineVectorElements(x) / static_cast<float>(x.size(0));
}

float mean(const coder::array<float, 2>& x) { return sum(x) / static_cast<float>(x.size(1)); }

float mean(const coder::array<float, 3>& x)
{
    const int n = x.size(2);
    if (n == 0) return std::numeric_limits<float>::quiet_NaN();
    return detail::blocked_sum_vector<float>(x.data(), n) / static_cast<float>(n);
}

double mean(const coder::array<double, 1>& x)
{
    return b_combineVectorElements(x) / static_cast<double>(x.size(0));
}

void mean(const coder::array<creal32_T, 3>& x, coder::array<creal32_T, 3>& y)
{
    b_combineVectorElements(x, y);
    const float count = static_cast<float>(x.size(1));
    for (int k = 0; k < y.numel(); ++k) {
        const creal32_T s = y[k];
        if (s.im == 0.0F) {
            y[k] = {s.re / count, 0.0F};
        } else if (s.re == 0.0F) {
            y[k] = {0.0F, s.im / count};
        } else {
            y[k] = {s.re / count, s.im / count};
        }
    }
}

double b_mod(double x) { return mod_positive(x, 2.0); }
double c_mod(double x) { return mod_positive(x, 4.0); }
double d_mod(double x) { return mod_positive(x, 3.0); }
double e_mod(double x) { return mod_positive(x, 8.0); }

double f_mod(double x)
{
    if (!std::isfinite(x)) return kNaN;
    if (x == 0.0) return -0.0;
    const double r = std::fmod(x, -4.0);
    if (r == 0.0) return -0.0;
    return r < 0.0 ? r : r - 4.0;
}

double b_mod(double a, double b) { return coder::internal::scalar::g_mod(a, b); }

long long b_mod(long long a, long long b)
{
    if (b == 0) return a;
    const unsigned long long ua = a < 0 ? 0ULL - static_cast<unsigned long long>(a) : static_cast<unsigned long long>(a);
    const unsigned long long ub = b < 0 ? 0ULL - static_cast<unsigned long long>(b) : static_cast<unsigned long long>(b);
    const unsigned long long q = ua / ub;
    unsigned long long floor_q;
    if ((a < 0) == (b < 0)) {
        floor_q = q;
    } else {
        floor_q = (ua % ub == 0) ? 0ULL - q : 0ULL - q - 1ULL;
    }
    return static_cast<long long>(static_cast<unsigned long long>(a) - static_cast<unsigned long long>(b) * floor_q);
}

int nextpow2(int a)
{
    if (a == std::numeric_limits<int>::min()) return 31;
    const unsigned int m = static_cast<unsigned int>(a < 0 ? -a : a);
    if (m <= 1) return 0;
    int lo = 0;
    int hi = 31;
    while (lo < hi) {  // smallest p with 2^p >= m
        const int mid = (lo + hi) / 2;
        const unsigned long long power = 1ULL << mid;
        if (power == m) return mid;
        if (power > m) {
            hi = mid;
        } else {
            lo = mid + 1;
        }
    }
    return lo;
}

double nextpow2(double x)
{
    const double a = std::fabs(x);
    if (!std::isfinite(a)) return a;
    if (a == 0.0) return 0.0;
    int e;
    const double f = std::frexp(a, &e);
    return f == 0.5 ? static_cast<double>(e - 1) : static_cast<double>(e);
}

void pol2cart(const coder::array<float, 3>& theta, const coder::array<float, 3>& r, coder::array<float, 3>& x,
              coder::array<float, 3>& y)
{
    const int s0 = r.size(0), s1 = r.size(1), s2 = r.size(2);
    x.set_size(s0, s1, s2);
    y.set_size(s0, s1, s2);
    for (int k = 0; k < x.numel(); ++k) {
        x[k] = std::cos(theta[k]) * r[k];
        y[k] = std::sin(theta[k]) * r[k];
    }
}

void power(const coder::array<float, 1>& x, coder::array<float, 1>& y)
{
    y.set_size(x.size(0));
    square(x, y, y.numel());
}

void power(const coder::array<float, 2>& x, coder::array<float, 2>& y)
{
    y.set_size(x.size(0), x.size(1));
    square(x, y, y.numel());
}

void power(const coder::array<float, 3>& x, coder::array<float, 3>& y)
{
    y.set_size(x.size(0), x.size(1), x.size(2));
    square(x, y, y.numel());
}

namespace coder::internal {

float maximum(const coder::array<float, 1>& x) { return max_of(x.data(), x.size(0)); }
float maximum(const coder::array<float, 1>& x, int& idx) { return extreme<float, true>(x.data(), x.size(0), idx); }
double maximum(const coder::array<double, 1>& x) { return max_of(x.data(), x.size(0)); }
double maximum(const coder::array<double, 1>& x, int& idx) { return extreme<double, true>(x.data(), x.size(0), idx); }
double maximum(const coder::array<double, 2>& x) { return max_of(x.data(), x.size(1)); }

float minimum(const coder::array<float, 1>& x)
{
    int idx;
    return extreme<float, false>(x.data(), x.size(0), idx);
}
float minimum(const coder::array<float, 2>& x, int& idx) { return extreme<float, false>(x.data(), x.size(1), idx); }
double minimum(const coder::array<double, 2>& x, int& idx) { return extreme<double, false>(x.data(), x.size(1), idx); }
double minimum(const coder::array<double, 3>& x, int& idx) { return extreme<double, false>(x.data(), x.size(2), idx); }

float maximum2(float x) { return std::fmax(x, 0.0F); }
double maximum2(double a, double b) { return std::fmax(a, b); }
float minimum2(float a, double b) { return std::fmin(a, static_cast<float>(b)); }
double minimum2(double a, double b) { return std::fmin(a, b); }

namespace scalar {

double g_mod(double a, double b)
{
    if (b == 0.0) {
        if (std::isnan(a)) return kNaN;
        return a == 0.0 ? b : a;
    }
    if (std::isnan(a) || std::isnan(b) || std::isinf(a)) return kNaN;
    if (a == 0.0) return 0.0 / b;
    if (std::isinf(b)) return ((a < 0.0) != (b < 0.0)) ? b : a;
    const double r = std::fmod(a, b);
    if (r == 0.0) return b * 0.0;
    if (b > std::floor(b)) {
        const double q = std::fabs(a / b);
        if (std::fabs(q - std::floor(q + 0.5)) <= 2.220446049250313e-16 * q) return b * 0.0;
    }
    if ((r < 0.0 && !(b < 0.0)) || (r > 0.0 && b < 0.0)) return r + b;
    return r;
}

}  // namespace scalar
}  // namespace coder::internal

}  // namespace ZD
