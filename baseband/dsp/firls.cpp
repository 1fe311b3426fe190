/*
 * Designs a symmetric two-band FIR filter by least squares, with gain 1 between the first two
 * edges and 0 between the last two. firls builds a right-hand side b and, when the bands are
 * apart, a matrix G, both summed band by band from closed forms, then finds the cosine amplitudes
 * a and mirrors them into the row h. The two detail helpers evaluate element-wise expressions in
 * which an operand of size one is stretched to the length of the others.
 */
#include <cmath>
#include <vector>

#include "baseband/dsp/fir_design.h"
#include "baseband/numeric/linear_algebra.h"

namespace ZD {

namespace {

// Largest and smallest edge, passing over NaN (both NaN when all are).
void edgeRange(const double F[4], double& lo, double& hi)
{
    lo = NAN;
    hi = NAN;
    for (int i = 0; i < 4; ++i) {
        if (std::isnan(F[i])) continue;
        if (std::isnan(lo) || F[i] < lo) lo = F[i];
        if (std::isnan(hi) || F[i] > hi) hi = F[i];
    }
}

}  // namespace

namespace detail {

void binary_expand_op_83(coder::array<double, 1>& y, double p, const coder::array<double, 1>& u,
                         double q, const coder::array<double, 1>& v)
{
    // A stride of 0 repeats the single element of a size-one operand. v is read with u's stride,
    // so it must have u's size.
    const int n = u.size(0) == 1 ? y.size(0) : u.size(0);
    const int su = u.size(0) != 1 ? 1 : 0;
    const int sy = y.size(0) != 1 ? 1 : 0;
    coder::array<double, 1> out;
    out.set_size(n);
    for (int i = 0; i < n; ++i) out[i] = (p * u[i * su] - q * v[i * su]) + y[i * sy];
    // y is also an operand, so the result is gathered in out and stored only after the last read
    // of y.
    y = out;
}

void binary_expand_op_84(coder::array<double, 1>& y, double p, const coder::array<double, 1>& u,
                         const coder::array<double, 1>& v, const coder::array<double, 1>& w)
{
    // The first operand whose size is not 1 sets the length, in the order w, u, y.
    int n = w.size(0);
    if (n == 1) n = u.size(0);
    if (n == 1) n = y.size(0);
    const int su = u.size(0) != 1 ? 1 : 0;
    const int sw = w.size(0) != 1 ? 1 : 0;
    const int sy = y.size(0) != 1 ? 1 : 0;
    coder::array<double, 1> out;
    out.set_size(n);
    for (int i = 0; i < n; ++i) {
        const double wi = w[i * sw];
        out[i] = ((u[i * su] - v[i * su]) * p) / (wi * wi) + y[i * sy];
    }
    y = out;
}

}  // namespace detail

void firls(double N, const double F[4], coder::array<double, 2>& h)
{
    double smallest = 0;
    double largest = 0;
    edgeRange(F, smallest, largest);
    // An edge outside 0 to 1 ends the call before h is touched, so h keeps what the caller had in
    // it.
    if (largest > 1.0 || smallest < 0.0) return;

    const double f[4] = {F[0] * 0.5, F[1] * 0.5, F[2] * 0.5, F[3] * 0.5};
    const double len = N + 1.0;
    const bool odd = std::fmod(len, 2.0) == 1.0;
    const double L = (len - 1.0) * 0.5;
    // n counts the distinct amplitudes: N = 4 gives len 5, L = 2 and n = 3; N = 5 gives len 6, L =
    // 2.5 and again n = 3.
    const int n = static_cast<int>(std::trunc(L)) + 1;

    // Right-hand side: b[0] is the zero-frequency entry for an odd length.
    std::vector<double> b(n, 0.0);
    // For an odd length position(0) is 0 and the loops below divide by k * k, so entry 0 is left
    // to its own formula.
    const int firstK = odd ? 1 : 0;
    auto position = [odd](int c) { return odd ? static_cast<double>(c) : c + 0.5; };

    const bool needG = !(f[2] - f[1] == 0.0);
    coder::array<double, 2> G;
    if (needG) {
        G.set_size(n, n);
        for (double& g : G) g = 0.0;
    }
    const int amps[4] = {1, 1, 0, 0};
    const int tableLength = 2 * n - 1;
    std::vector<double> sHi(needG ? tableLength : 0);
    std::vector<double> sLo(sHi.size());
    std::vector<double> dHi(sHi.size());
    std::vector<double> dLo(sHi.size());

    for (int band = 0; band < 2; ++band) {
        const double lo = f[2 * band];
        const double hi = f[2 * band + 1];
        const double slope =
            static_cast<double>(amps[2 * band + 1] - amps[2 * band]) / (hi - lo);
        const double intercept = amps[2 * band] - slope * lo;
        if (odd) b[0] = b[0] + ((hi * hi - lo * lo) * (slope * 0.5) + intercept * (hi - lo));
        for (int c = firstK; c < n; ++c) {
            const double k = position(c);
            const double w = k * 6.283185307179586;
            // Integrating a straight line times cos(w f) by parts leaves this cosine difference
            // over w squared (39.478... is 4 pi squared) and the boundary terms added in the next
            // loop.
            b[c] = ((std::cos(w * hi) - std::cos(lo * w)) * (slope / 39.47841760435743)) / (k * k) + b[c];
        }
        const double pHi = (slope * hi + intercept) * hi;
        const double pLo = (intercept + slope * lo) * lo;
        for (int c = firstK; c < n; ++c) {
            const double u = 2.0 * position(c);
            b[c] = (detail::designSinc(hi * u) * pHi - pLo * detail::designSinc(lo * u)) + b[c];
        }
        if (!needG) continue;
        const double H = 2.0 * hi;
        const double W = 2.0 * lo;
        const double o = odd ? 0.0 : 1.0;
        for (int j = 0; j < tableLength; ++j) {
            // Entry j stands for the difference r - c = j + 1 - n, so n = 3 covers -2 to 2; the
            // sums r + c also fit in 2n - 1 entries.
            const double d = (j + 1.0) - n;
            sHi[j] = detail::designSinc((o + j) * H);
            sLo[j] = detail::designSinc((o + j) * W);
            dHi[j] = detail::designSinc(H * d);
            dLo[j] = detail::designSinc(d * W);
        }
        for (int c = 0; c < n; ++c) {
            for (int r = 0; r < n; ++r) {
                const int sumIdx = r + c;
                const int diffIdx = r - c + n - 1;
                G.at(r, c) = ((sHi[sumIdx] + dHi[diffIdx]) * H - (sLo[sumIdx] + dLo[diffIdx]) * W) * 0.25 +
                             G.at(r, c);
            }
        }
    }

    std::vector<double> a(n);
    if (needG) {
        coder::array<double, 1> rhs;
        rhs.set_size(n);
        for (int i = 0; i < n; ++i) rhs[i] = b[i];
        coder::array<double, 1> solution;
        mldivide(G, rhs, solution);
        for (int i = 0; i < n; ++i) a[i] = solution[i];
    } else {
        // With bands that fill 0 to 0.5 without a gap, G would be diagonal with entries 0.25, and
        // 0.5 first for an odd length; hence the factors 4 and 2 in place of a solve.
        for (int i = 0; i < n; ++i) a[i] = 4.0 * b[i];
        if (odd) a[0] = a[0] * 0.5;
    }

    if (odd) {
        h.set_size(1, 2 * n - 1);
        for (int i = 1; i < n; ++i) {
            // Each amplitude is split over two mirrored taps, while a[0] is the lone centre tap: n
            // = 3 gives a[2]/2, a[1]/2, a[0], a[1]/2, a[2]/2.
            h[n - 1 - i] = 0.5 * a[i];
            h[n - 1 + i] = 0.5 * a[i];
        }
        h[n - 1] = a[0];
    } else {
        h.set_size(1, 2 * n);
        for (int i = 0; i < n; ++i) {
            h[n - 1 - i] = 0.5 * a[i];
            h[n + i] = 0.5 * a[i];
        }
    }
}

}  // namespace ZD
