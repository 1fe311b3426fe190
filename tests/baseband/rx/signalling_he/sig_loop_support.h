// Sample handling of the HE and EHT signalling loops: the first transmit
// chain of a field, a seeded white-noise channel and concatenation.
#pragma once

#include <cmath>
#include <random>
#include <vector>

#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

namespace sig_loop {

using ZD::coder::array;

inline void take(const array<creal_T, 2>& y, std::vector<creal32_T>& out)
{
    out.clear();
    for (int i = 0; i < y.size(0); ++i) out.push_back({static_cast<float>(y[i].re), static_cast<float>(y[i].im)});
}

// Complex white noise of variance `noiseVar` (0: none), seeded.
inline array<creal32_T, 2> received(const std::vector<creal32_T>& x, float noiseVar, std::mt19937& rng)
{
    std::normal_distribution<float> g(0.0f, std::sqrt(noiseVar / 2.0f));
    array<creal32_T, 2> a;
    a.set_size(static_cast<int>(x.size()), 1);
    for (int i = 0; i < a.numel(); ++i) {
        a[i] = x[static_cast<std::size_t>(i)];
        if (noiseVar > 0.0f) {
            a[i].re += g(rng);
            a[i].im += g(rng);
        }
    }
    return a;
}

inline array<creal32_T, 2> concat(const array<creal32_T, 2>& a, const array<creal32_T, 2>& b)
{
    array<creal32_T, 2> c;
    c.set_size(a.size(0) + b.size(0), 1);
    for (int i = 0; i < a.size(0); ++i) c[i] = a[i];
    for (int i = 0; i < b.size(0); ++i) c[a.size(0) + i] = b[i];
    return c;
}

}  // namespace sig_loop
