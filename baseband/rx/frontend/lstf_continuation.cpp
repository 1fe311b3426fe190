#include "baseband/rx/frontend/lstf_continuation.h"

#include <cmath>
#include <complex>

namespace {

using cd = std::complex<double>;

cd sample(const coder::array<creal32_T, 2>& x, int row, int column)
{
    const creal32_T v = x.at(row, column);
    return {v.re, v.im};
}

}  // namespace

bool repeatsShortTraining(const coder::array<creal32_T, 2>& x, int period, int from, int to)
{
    const int antennas = x.size(1);
    cd turn = 0;
    for (int a = 0; a < antennas; ++a) {
        for (int n = from - period; n < from; ++n) turn += sample(x, n, a) * std::conj(sample(x, n - period, a));
    }
    if (std::abs(turn) == 0.0) return false;
    turn /= std::abs(turn);
    double left = 0;
    double power = 0;
    for (int a = 0; a < antennas; ++a) {
        for (int n = from; n < to; ++n) {
            const cd now = sample(x, n, a);
            const cd before = sample(x, n - period, a);
            left += std::norm(now - turn * before);
            power += std::norm(now) + std::norm(before);
        }
    }
    return 8.0 * left <= power;
}
