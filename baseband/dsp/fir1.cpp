/*
 * Designs lowpass taps by sampling the ideal impulse response, windowing it and scaling the result
 * to a sum of 1. Half of the response is computed in r and mirrored into b, which makes the taps
 * symmetric.
 */
#include <cmath>
#include <vector>

#include "baseband/dsp/fir_design.h"
#include "baseband/numeric/sums.h"

namespace ZD {

namespace detail {
double designSinc(double x)
{
    // The band starting at 0 passes x = 0, where 0 / 0 would spread NaN into each tap.
    if (std::fabs(x) < 1.0020841800044864e-292) return 1.0;
    const double px = x * 3.141592653589793;
    return std::sin(px) / px;
}
}  // namespace detail

void fir1(double N, double w, const coder::array<double, 1>& window, coder::array<double, 2>& b)
{
    const double length = N + 1.0;
    const bool odd = std::isfinite(length) && std::fmod(length, 2.0) == 1.0;
    const int taps = static_cast<int>(length);
    const int half = odd ? (taps - 1) / 2 : taps / 2;

    // Offsets: k = 0.5, 1.5, ... (even length) or 1, 2, ... (odd length).
    std::vector<double> r(half, 0.0);
    // Centre value, used only for an odd length. With N = 2 and w = 0.5, r0 is 0.25 and r[0] about
    // 0.159, giving taps 0.318, 0.5, 0.318; a one-sample window of 1 then leaves about 0.28, 0.44,
    // 0.28.
    double r0 = 0.0;
    const double edges[2][2] = {{0.0, w / 2.0}, {w / 2.0, 0.5}};
    const int amps[2][2] = {{1, 1}, {0, 0}};
    for (int band = 0; band < 2; ++band) {
        const double f1 = edges[band][0];
        const double f2 = edges[band][1];
        // Both bands are flat, so m is 0 and only the pass band's c = 1 contributes. w must lie
        // strictly between 0 and 1, or a band has zero width and this divides 0 by 0.
        const double m = static_cast<double>(amps[band][1] - amps[band][0]) / (f2 - f1);
        const double c = amps[band][0] - m * f1;
        for (int i = 0; i < half; ++i) {
            const double k = odd ? i + 1.0 : i + 0.5;
            const double twoPiK = 6.283185307179586 * k;
            r[i] += (m / 39.47841760435743) * (std::cos(twoPiK * f2) - std::cos(twoPiK * f1)) / (k * k);
            const double twoK = 2.0 * k;
            r[i] += (m * f2 + c) * f2 * detail::designSinc(twoK * f2) -
                    (m * f1 + c) * f1 * detail::designSinc(twoK * f1);
        }
        if (odd) r0 += (f2 * f2 - f1 * f1) * (m * 0.5) + c * (f2 - f1);
    }

    b.set_size(1, taps);
    if (odd) {
        for (int i = 0; i < half; ++i) {
            const double tap = 4.0 * r[i] * 0.5;
            b[half - 1 - i] = tap;
            b[half + 1 + i] = tap;
        }
        b[half] = 4.0 * r0 * 0.5;
    } else {
        for (int i = 0; i < half; ++i) {
            const double tap = 4.0 * r[i] * 0.5;
            b[half - 1 - i] = tap;
            b[half + i] = tap;
        }
    }

    if (window.size(0) == 1) {
        for (int i = 0; i < taps; ++i) b[i] = b[i] * window[0];
    } else {
        for (int i = 0; i < taps; ++i) b[i] = b[i] * window[i];
    }
    // Summed after windowing, because the window changes the total.
    const double s = sum(b);
    for (int i = 0; i < taps; ++i) b[i] = b[i] / s;
}

}  // namespace ZD
