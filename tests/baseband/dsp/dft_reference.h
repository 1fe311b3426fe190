// Naive DFT in long double, the reference for the transform tests.
#pragma once

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <vector>

#include "tests/baseband/support/emulation.h"

namespace zdtest {

using cld = std::complex<long double>;

// The spacing of the bins the reference computes: every bin natively. Under
// emulation long double arithmetic may be done in software (IEEE quad on
// aarch64), and a reference of 4096 points took a minute, so longer
// transforms are checked at 64 bins spread over the band, and at the last.
inline int binSpacing(int n) { return emulation::active() && n > 256 ? n / 64 : 1; }

// X[k] = sum_j x[j] exp(sign * 2 pi i j k / n), unscaled; the bins
// binSpacing leaves out are NaN, and relativeError passes over them.
inline std::vector<cld> naiveDft(const std::vector<cld>& x, int sign)
{
    const int n = static_cast<int>(x.size());
    const int spacing = binSpacing(n);
    const long double skipped = std::numeric_limits<long double>::quiet_NaN();
    std::vector<cld> out(n, cld(skipped, skipped));
    const long double pi = 3.141592653589793238462643383279502884L;
    std::vector<cld> roots(n);
    for (int m = 0; m < n; ++m) {
        const long double a = sign * 2.0L * pi * static_cast<long double>(m) / n;
        roots[m] = cld(std::cos(a), std::sin(a));
    }
    for (int k = 0; k < n; ++k) {
        if (k % spacing != 0 && k != n - 1) continue;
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

// Largest deviation relative to the largest reference magnitude, over the
// bins the reference computed; infinite when an output is not finite.
template <typename Complex>
long double relativeError(const Complex* got, const std::vector<cld>& want)
{
    long double worst = 0;
    long double scale = 1e-30L;
    for (std::size_t i = 0; i < want.size(); ++i) {
        if (std::isnan(want[i].real())) continue;
        const long double deviation = std::abs(cld(got[i].re, got[i].im) - want[i]);
        if (!std::isfinite(deviation)) return std::numeric_limits<long double>::infinity();
        scale = std::max(scale, std::abs(want[i]));
        worst = std::max(worst, deviation);
    }
    return worst / scale;
}

}  // namespace zdtest
