// Naive DFT in long double, the reference for the transform tests.
#pragma once

#include <cmath>
#include <complex>
#include <vector>

namespace zdtest {

using cld = std::complex<long double>;

// X[k] = sum_j x[j] exp(sign * 2 pi i j k / n), unscaled.
inline std::vector<cld> naiveDft(const std::vector<cld>& x, int sign)
{
    const int n = static_cast<int>(x.size());
    std::vector<cld> out(n);
    const long double pi = 3.141592653589793238462643383279502884L;
    std::vector<cld> roots(n);
    for (int m = 0; m < n; ++m) {
        const long double a = sign * 2.0L * pi * static_cast<long double>(m) / n;
        roots[m] = cld(std::cos(a), std::sin(a));
    }
    for (int k = 0; k < n; ++k) {
        cld acc = 0;
        long long m = 0;  // (j * k) mod n, advanced without overflow
        for (int j = 0; j < n; ++j) {
            acc += x[j] * roots[m];
            m += k;
            if (m >= n) m -= n;
        }
        out[k] = acc;
    }
    return out;
}

// Largest deviation relative to the largest reference magnitude.
template <typename Complex>
long double relativeError(const Complex* got, const std::vector<cld>& want)
{
    long double worst = 0;
    long double scale = 1e-30L;
    for (std::size_t i = 0; i < want.size(); ++i) {
        scale = std::max(scale, std::abs(want[i]));
        worst = std::max(worst, std::abs(cld(got[i].re, got[i].im) - want[i]));
    }
    return worst / scale;
}

}  // namespace zdtest
