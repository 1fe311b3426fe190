#include "baseband/dsp/resample_factors.h"

#include <algorithm>
#include <cmath>

namespace ZD::b_signal::internal::resample {

namespace {

// The fraction closest to x (> 0) whose terms are both at most `bound`: the
// last continued-fraction convergent within the bound, or the best
// semiconvergent beyond it.
void closestBoundedFraction(double x, double bound, double& num, double& den)
{
    double h2 = 0, k2 = 1;  // convergent before the previous one
    double h1 = 1, k1 = 0;  // previous convergent
    double y = x;
    for (;;) {
        const double a = std::floor(y);
        const double h = a * h1 + h2;
        const double k = a * k1 + k2;
        if (h > bound || k > bound) {
            // Largest t <= a keeping (t h1 + h2) / (t k1 + k2) within the bound.
            double t = a;
            if (h1 > 0) t = std::min(t, std::floor((bound - h2) / h1));
            if (k1 > 0) t = std::min(t, std::floor((bound - k2) / k1));
            num = h1;
            den = k1;
            if (t >= 1) {
                const double hs = t * h1 + h2;
                const double ks = t * k1 + k2;
                if (std::fabs(hs / ks - x) < std::fabs(h1 / k1 - x)) {
                    num = hs;
                    den = ks;
                }
            }
            if (num < 1 || den < 1) {  // x beyond the bound itself
                num = std::max(1.0, std::min(bound, std::round(x)));
                den = 1;
            }
            return;
        }
        h2 = h1;
        k2 = k1;
        h1 = h;
        k1 = k;
        const double frac = y - a;
        if (frac == 0 || std::fabs(h / k - x) == 0) {
            num = h;
            den = k;
            return;
        }
        y = 1.0 / frac;
    }
}

}  // namespace

void boundResampleFactors(double ratio, double& up, double& down)
{
    if (up <= kMaxResampleFactor && down <= kMaxResampleFactor) return;
    closestBoundedFraction(ratio, kMaxResampleFactor, up, down);
}

}  // namespace ZD::b_signal::internal::resample
