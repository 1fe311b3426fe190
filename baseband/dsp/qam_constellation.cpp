/*
 * Builds M-point constellations on the odd-integer grid with one template for both precisions,
 * choosing a line, rectangle, square or cross from log2(M). The double-precision entry point then
 * scales the grid to unit mean power, while the single-precision one returns it as built.
 */
#include "baseband/dsp/qam_constellation.h"

#include <cmath>
#include <cstdint>

#include "baseband/numeric/scalar_math.h"
#include "baseband/numeric/statistics.h"

namespace ZD::comm::internal::qam {

namespace {

constexpr std::int8_t kRectangle[8][2] = {{-3, 1}, {-3, -1}, {-1, 1}, {-1, -1},
                                          {1, 1},  {1, -1},  {3, 1},  {3, -1}};

double power2(double e) { return rt_powd_snf(2.0, e); }
float power2(float e) { return rt_powf_snf(2.0F, e); }

// The unnormalised points, in the precision T.
template <typename T, typename Complex>
void points(T M, coder::array<Complex, 2>& out)
{
    const T a = b_log2(M);
    const int count = static_cast<int>(M);
    out.set_size(1, count);
    const bool odd = std::fmod(a, T(2)) == T(1);
    if (a == T(1)) {
        for (int k = 0; k < count; ++k) out[k] = {T(2 * k - 1), T(-0.0)};
    } else if (odd && a > T(3)) {
        // Odd powers from 32 up start as a c by d rectangle whose outer columns are folded above
        // and below it, giving a cross. For M = 32, c = 8, d = 4 and mask = 3.
        const T c = power2((a + T(1)) / T(2));
        const T d = power2((a - T(1)) / T(2));
        const long long mask = static_cast<long long>(std::floor((M - T(1)) / c));
        const long long ci = static_cast<long long>(c);
        const long long di = static_cast<long long>(d);
        for (int k = 0; k < count; ++k) {
            long long I = 2 * (k / di) + 1 - ci;
            long long Q = -(2 * (k & mask) + 1 - di);
            // For M = 32 only the columns with |I| = 7 move: point 0 goes from (-7, 3) to (-3, 5),
            // point 1 from (-7, 1) to (-1, 5).
            if (4 * std::llabs(I) > 3 * ci) {
                const long long h = std::llabs(Q);
                const long long sI = I < 0 ? -1 : 1;
                const long long sQ = Q < 0 ? -1 : 1;
                if (2 * h > di) {
                    Q = sQ * (2 * di - h);
                    I = sI * (std::llabs(I) - ci / 2);
                } else {
                    Q = sQ * (h + di);
                    I = sI * (ci - std::llabs(I));
                }
            }
            out[k] = {T(I), T(Q)};
        }
    } else if (!odd) {
        // For M = 16, n is 4 and point 5 lands on (-1, 1).
        const int n = static_cast<int>(power2(a / T(2)));
        for (int k = 0; k < count; ++k) {
            out[k] = {T(2 * (k / n) - (n - 1)), T((n - 1) - 2 * (k % n))};
        }
    } else {
        for (int k = 0; k < count; ++k) out[k] = {T(kRectangle[k][0]), T(kRectangle[k][1])};
    }
}

}  // namespace

void getConstellation(double M, coder::array<creal_T, 2>& out)
{
    points(M, out);
    const double a = b_log2(M);
    double x = M;
    // x makes 2(x - 1)/3 the mean energy of the grid: M = 8 gives x = 10 and energy 6, M = 32
    // gives x = 31 and energy 20.
    if (M == 2.0 || M == 8.0) {
        x = 5.0 * M / 4.0;
    } else if (std::fmod(a, 2.0) == 1.0) {
        x = 31.0 * M / 32.0;
    }
    const double factor = std::sqrt(1.0 / ((x - 1.0) * 2.0 / 3.0));
    for (creal_T& p : out) {
        p.re = p.re * factor;
        p.im = p.im * factor;
    }
}

void getSquareConstellation(float M, coder::array<creal32_T, 2>& out) { points(M, out); }

}  // namespace ZD::comm::internal::qam
