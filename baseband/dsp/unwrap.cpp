/*
 * Makes phase sequences continuous by taking out whole turns between neighbouring finite samples.
 * Both overloads hand their vectors to unwrapStrided, which keeps a running count of turns, begun
 * anew for each vector.
 */
#include "baseband/dsp/unwrap.h"

#include <cmath>

namespace ZD {

namespace {

constexpr float kTwoPi = 6.2831855F;
constexpr float kPi = 3.1415927F;

// Unwraps n elements that lie `stride` apart.
void unwrapStrided(float* v, int n, int stride)
{
    if (n < 2) return;
    int first = 0;
    while (first < n && !std::isfinite(v[first * stride])) ++first;
    if (first >= n - 1) return;
    float prev = v[first * stride];
    float cum = 0.0F;
    for (int i = first + 1; i < n; ++i) {
        float& e = v[i * stride];
        if (!std::isfinite(e)) continue;
        const float c = e;
        const float diff = c - prev;
        const float d = diff / kTwoPi;
        const float frac = std::isfinite(d) ? std::fmod(d, 1.0F) : NAN;
        // Rounds to the nearest turn, but an exact half goes towards zero, so a jump of just pi
        // stays. From 3.0 to -3.0, d is about -0.955, k is -1 and -3.0 becomes 3.283.
        const float k = std::fabs(frac) <= 0.5F ? std::trunc(d) : std::round(d);
        if (std::fabs(diff) >= kPi) cum += k;
        e = c - cum * kTwoPi;
        // Holds the value as it came in, not the corrected one, as cum already carries the earlier
        // turns.
        prev = c;
    }
}

}  // namespace

void unwrap(coder::array<float, 1>& p) { unwrapStrided(p.data(), p.size(0), 1); }

void unwrap(coder::array<float, 3>& p)
{
    const int s[3] = {p.size(0), p.size(1), p.size(2)};
    int dim = 0;
    while (dim < 3 && s[dim] == 1) ++dim;
    // An empty array must leave here, as n * stride could be 0 in the division below.
    if (dim == 3 || p.numel() == 0) return;
    const int stride = dim == 0 ? 1 : (dim == 1 ? s[0] : s[0] * s[1]);
    const int n = s[dim];
    // Every vector along `dim`: the inner index runs below the stride, the
    // outer one over blocks of n * stride.
    const int outer = p.numel() / (n * stride);
    for (int o = 0; o < outer; ++o) {
        for (int i = 0; i < stride; ++i) unwrapStrided(p.data() + o * n * stride + i, n, stride);
    }
}

}  // namespace ZD
