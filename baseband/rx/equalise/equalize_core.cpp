/*
 * Turns received samples and a channel estimate into per-stream symbols, with a CSI value for each
 * estimate row and stream. The equalizeCore3D forms fix the symbol count and the zero-forcing flag
 * and go through equalise, which sizes the outputs and picks a solver by stream count; the
 * one-stream entry builds its shape from caller-given sizes and goes straight to
 * combineSingleStream. Both solvers work on flat column-major spans, with EqualiserShape supplying
 * the strides and the estimate row to use. Apart from one kernel pointer, nothing is kept between
 * calls. binary_expand_op_193 is a separate matrix division helper.
 */
#include "baseband/rx/equalise/equalize_core.h"

#include <array>
#include <cmath>
#include <span>

#include "baseband/numeric/decompositions.h"
#include "baseband/numeric/linear_algebra.h"
#include "baseband/rx/equalise/mimo_channel_estimate.h"
#include "baseband/rx/equalise/weighted_sample_kernels.h"

namespace ZD {

namespace {

// Compared with the absolute noise variance: at or below it the noise is too small to make a
// rank-deficient H H^H invertible, so equaliseStreams turns to the pseudo-inverse.
constexpr float kNoiseThreshold = 5.9604645e-8f;  // 2^-24
// Sets the fixed size of Matrix and of the per-symbol work vector; equalise must turn larger
// stream counts away before they reach equaliseStreams.
constexpr int kMaxStreams = 8;

creal32_T mul(creal32_T a, creal32_T b) { return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re}; }
// a times the conjugate of b. With a = b = i it gives re = 0 + 1 = 1 and im = 0, so a value times
// itself is its power.
creal32_T mulConj(creal32_T a, creal32_T b) { return {a.re * b.re + a.im * b.im, a.im * b.re - a.re * b.im}; }
bool finite(creal32_T v) { return std::isfinite(v.re) && std::isfinite(v.im); }

// Sizes shared by both solvers. The arrays are column-major, so the samples step by subcarriers
// per symbol and by subcarriers * symbols per antenna, while the estimate steps by estimateRows.
struct EqualiserShape {
    int subcarriers;
    int symbols;
    int estimateRows;
    int streams;
    int antennas;
    // Estimate row of subcarrier k in symbol s.
    int row(int k, int s) const
    {
        // With 52 subcarriers and 3 symbols, 1 row always gives 0, 52 rows give k, and 156 rows
        // give k + 52 s, so k = 5, s = 2 reads row 109. With one symbol s is 0 and the last form
        // also gives k.
        if (estimateRows == 1) return 0;
        if (estimateRows == subcarriers && symbols > 1) return k;
        return k + subcarriers * s;
    }
};

// One stream: antennas combined with conj(H) / (sum |H|^2 + v); NaN results become 0.
void combineSingleStream(std::span<const creal32_T> rx, std::span<const creal32_T> h, const EqualiserShape& shape,
                         float noiseVar, std::span<creal32_T> eq, std::span<float> csi)
{
    // The CSI has to be complete before any weight is formed, because weight divides by csi[j].
    // One antenna with h = 3 + 4i and v = 0 gives CSI 25 and weight (3 - 4i) / 25, so a sample of
    // 3 + 4i becomes 1; v = 25 gives CSI 50 and shrinks the result to 0.5.
    const int rows = shape.estimateRows;
    for (int j = 0; j < rows; ++j) {
        float power = 0.0f;
        for (int r = 0; r < shape.antennas; ++r) {
            const creal32_T v = h[j + static_cast<std::size_t>(rows) * r];
            power += v.re * v.re + v.im * v.im;
        }
        csi[j] = power + noiseVar;
    }
    const std::size_t plane = static_cast<std::size_t>(shape.subcarriers) * shape.symbols;
    auto weight = [&](int j, int r) {
        const creal32_T v = h[j + static_cast<std::size_t>(rows) * r];
        return wlan::internal::divideByReal({v.re, -v.im}, csi[j]);
    };
    // Sums weight times sample over the antennas for one subcarrier and symbol. The weight source
    // is a callable, so the cached and uncached paths below share the same arithmetic.
    auto combine = [&](int k, int s, auto&& weightOf) {
        creal32_T acc{0.0f, 0.0f};
        for (int r = 0; r < shape.antennas; ++r) {
            const creal32_T p = mul(weightOf(r), rx[k + static_cast<std::size_t>(shape.subcarriers) * s + plane * r]);
            acc.re += p.re;
            acc.im += p.im;
        }
        if (std::isnan(acc.re) || std::isnan(acc.im)) acc = {0.0f, 0.0f};
        eq[k + static_cast<std::size_t>(shape.subcarriers) * s] = acc;
    };
    constexpr int kCachedAntennas = 16;
    constexpr int kStackedWeights = 4096;
    // Comparing symbols 0 and 1 of subcarrier 0 is enough, since row() follows one rule for the
    // whole shape. A full estimate with a single symbol compares false and takes the last loop,
    // where each weight is needed just once anyway.
    const bool sameRows = shape.row(0, 1) == shape.row(0, 0);
    // The product is formed in long long so that large sizes cannot overflow int before the
    // comparison. 256 subcarriers with 16 antennas just fit in 4096; 2048 with 4 antennas need
    // 8192 and fall to the per-subcarrier cache.
    if (sameRows && static_cast<long long>(shape.subcarriers) * shape.antennas <= kStackedWeights) {
        // Every subcarrier's weights formed once and kept on the stack; the
        // symbols are then combined a whole symbol at a time.
        std::array<creal32_T, kStackedWeights> w;
        const int antennas = shape.antennas;
        // The weights of one subcarrier lie next to each other, at k * antennas + r. The array
        // starts uninitialised, and this loop fills exactly the entries that are read later.
        for (int k = 0; k < shape.subcarriers; ++k) {
            const int j = shape.row(k, 0);
            for (int r = 0; r < antennas; ++r) w[static_cast<std::size_t>(k * antennas + r)] = weight(j, r);
        }
        // With one antenna the layout k * antennas + r shrinks to k, so w is already the weight
        // vector for a whole symbol. The kernel pointer is a local static: it is chosen on the
        // first pass through here and reused by later calls.
        if (antennas == 1) {
            // One antenna: the same steps as combine, a symbol at a time by the vector kernel.
            static WeightedSampleKernel* const weighted = weightedSampleKernels().best().function;
            for (int s = 0; s < shape.symbols; ++s) {
                const std::size_t at = static_cast<std::size_t>(shape.subcarriers) * s;
                weighted(w.data(), rx.data() + at, shape.subcarriers, eq.data() + at);
            }
            return;
        }
        for (int s = 0; s < shape.symbols; ++s) {
            for (int k = 0; k < shape.subcarriers; ++k) {
                combine(k, s, [&](int r) { return w[static_cast<std::size_t>(k * antennas + r)]; });
            }
        }
        return;
    }
    if (sameRows && shape.antennas <= kCachedAntennas) {
        // The same row serves every symbol: its weights are formed once.
        std::array<creal32_T, kCachedAntennas> w{};
        for (int k = 0; k < shape.subcarriers; ++k) {
            const int j = shape.row(k, 0);
            for (int r = 0; r < shape.antennas; ++r) w[static_cast<std::size_t>(r)] = weight(j, r);
            for (int s = 0; s < shape.symbols; ++s) combine(k, s, [&](int r) { return w[static_cast<std::size_t>(r)]; });
        }
        return;
    }
    // Reached when the row changes with the symbol or the antennas exceed the small cache; the
    // weights are then formed at each use.
    for (int s = 0; s < shape.symbols; ++s) {
        for (int k = 0; k < shape.subcarriers; ++k) {
            const int j = shape.row(k, s);
            combine(k, s, [&](int r) { return weight(j, r); });
        }
    }
}

using Matrix = std::array<creal32_T, kMaxStreams * kMaxStreams>;  // column-major n x n

// Inverse by Gauss-Jordan elimination with partial pivoting; false when a
// pivot is zero or not finite.
bool invert(Matrix a, int n, Matrix& inv)
{
    // The matrix a is a by-value copy, so elimination may destroy it. Elements are packed with
    // stride n, not kMaxStreams: for n = 2 only the first 4 are used. On a false return inv is
    // only partly worked and must not be read.
    for (int i = 0; i < n * n; ++i) inv[i] = {0.0f, 0.0f};
    for (int i = 0; i < n; ++i) inv[i + n * i] = {1.0f, 0.0f};
    for (int c = 0; c < n; ++c) {
        int pivot = c;
        // Starting below zero lets a zero magnitude register while a NaN never compares greater. A
        // column of NaNs leaves best at -1, which the test after the loop rejects along with zero
        // and infinity.
        float best = -1.0f;
        for (int r = c; r < n; ++r) {
            const creal32_T v = a[r + n * c];
            const float mag = std::abs(v.re) + std::abs(v.im);
            if (mag > best) {
                best = mag;
                pivot = r;
            }
        }
        if (!(best > 0.0f) || !std::isfinite(best)) return false;
        // Both matrices get the same row swap, so inv keeps recording the operations applied to a.
        if (pivot != c) {
            for (int k = 0; k < n; ++k) {
                std::swap(a[c + n * k], a[pivot + n * k]);
                std::swap(inv[c + n * k], inv[pivot + n * k]);
            }
        }
        // The pivot is copied because the scaling loop overwrites it. Its reciprocal is conj(p) /
        // |p|^2: for p = 2i, pp is 4 and pinv is -0.5i, and their product is 1.
        const creal32_T p = a[c + n * c];
        const float pp = p.re * p.re + p.im * p.im;
        const creal32_T pinv{p.re / pp, -p.im / pp};
        for (int k = 0; k < n; ++k) {
            a[c + n * k] = mul(a[c + n * k], pinv);
            inv[c + n * k] = mul(inv[c + n * k], pinv);
        }
        // Rows above and below the pivot are both cleared, so no back substitution is needed and
        // inv holds the inverse after the last column.
        for (int r = 0; r < n; ++r) {
            if (r == c) continue;
            // Copied first, since the loop below clears this very element at k = c and the later
            // columns still need the factor.
            const creal32_T f = a[r + n * c];
            if (f.re == 0.0f && f.im == 0.0f) continue;
            for (int k = 0; k < n; ++k) {
                const creal32_T x = mul(f, a[c + n * k]);
                const creal32_T y = mul(f, inv[c + n * k]);
                a[r + n * k].re -= x.re;
                a[r + n * k].im -= x.im;
                inv[r + n * k].re -= y.re;
                inv[r + n * k].im -= y.im;
            }
        }
    }
    return true;
}

// Copies the n x n part into a sized array for eml_pinv and back. It returns true without looking
// at the values; results that are not finite are zeroed later, output by output.
bool pseudoInvert(const Matrix& a, int n, Matrix& out)
{
    coder::array<creal32_T, 2> in, x;
    in.set_size(n, n);
    for (int i = 0; i < n * n; ++i) in[i] = a[i];
    eml_pinv(in, x);
    for (int i = 0; i < n * n; ++i) out[i] = x[i];
    return true;
}

// Several streams: (Y H^H) G per subcarrier (and symbol), G the inverse (or
// pseudo-inverse) of H H^H + v I. Non-finite results become 0 and an
// uninvertible subcarrier gets zero CSI.
void equaliseStreams(std::span<const creal32_T> rx, std::span<const creal32_T> h, const EqualiserShape& shape,
                     float noiseVar, bool zeroForcing, std::span<creal32_T> eq, std::span<float> csi)
{
    const int n = shape.streams;
    const int rows = shape.estimateRows;
    const bool pseudo = n > shape.antennas && noiseVar <= kNoiseThreshold;
    const std::size_t rxPlane = static_cast<std::size_t>(shape.subcarriers) * shape.symbols;
    auto chan = [&](int j, int m, int r) { return h[j + static_cast<std::size_t>(rows) * (m + n * r)]; };
    // The same condition under which row() ignores the symbol. The inverse is then formed once per
    // subcarrier: 234 subcarriers with 4 symbols need 234 inversions rather than 936.
    const bool common = rows == shape.subcarriers && shape.symbols > 1;
    const int blocks = common ? 1 : shape.symbols;
    Matrix a{}, g{};
    for (int k = 0; k < shape.subcarriers; ++k) {
        for (int b = 0; b < blocks; ++b) {
            const int j = shape.row(k, b);
            // Element (p, q) sums h_p conj(h_q) over the antennas.
            for (int p = 0; p < n; ++p) {
                for (int q = 0; q < n; ++q) {
                    creal32_T acc{0.0f, 0.0f};
                    for (int r = 0; r < shape.antennas; ++r) {
                        const creal32_T x = mulConj(chan(j, p, r), chan(j, q, r));
                        acc.re += x.re;
                        acc.im += x.im;
                    }
                    // v I: off the diagonal v 0, so a non-finite v makes the
                    // whole matrix unusable and the subcarrier gives zeros.
                    acc.re += p == q ? noiseVar : noiseVar * 0.0f;
                    a[p + n * q] = acc;
                }
            }
            const bool ok = pseudo ? pseudoInvert(a, n, g) : invert(a, n, g);
            const int s0 = common ? 0 : b;
            const int s1 = common ? shape.symbols : b + 1;
            // G depends only on the estimate row, so it serves every symbol of this block; only Y
            // H^H has to be formed again for each symbol.
            for (int s = s0; s < s1; ++s) {
                std::array<creal32_T, kMaxStreams> yh{};
                for (int m = 0; m < n; ++m) {
                    creal32_T acc{0.0f, 0.0f};
                    for (int r = 0; r < shape.antennas; ++r) {
                        const creal32_T x =
                            mulConj(rx[k + static_cast<std::size_t>(shape.subcarriers) * s + rxPlane * r], chan(j, m, r));
                        acc.re += x.re;
                        acc.im += x.im;
                    }
                    yh[m] = acc;
                }
                for (int m = 0; m < n; ++m) {
                    creal32_T acc{0.0f, 0.0f};
                    if (ok) {
                        for (int p = 0; p < n; ++p) {
                            // yh is a row vector multiplied from the left, so stream m uses column
                            // m of G. When the inversion failed this sum is skipped and the output
                            // stays zero without g being read.
                            const creal32_T x = mul(yh[p], g[p + n * m]);
                            acc.re += x.re;
                            acc.im += x.im;
                        }
                    }
                    if (!finite(acc)) acc = {0.0f, 0.0f};
                    eq[k + static_cast<std::size_t>(shape.subcarriers) * s + rxPlane * m] = acc;
                }
            }
            for (int m = 0; m < n; ++m) {
                float c = 0.0f;
                if (pseudo) {
                    if (zeroForcing) {
                        for (int r = 0; r < shape.antennas; ++r) {
                            const creal32_T v = chan(j, m, r);
                            c += v.re * v.re + v.im * v.im;
                        }
                    }
                } else if (ok) {
                    // The reciprocal of the diagonal of G matches the one-stream CSI when streams
                    // do not interfere: stream power 4 with v = 1 gives a diagonal of 5, G of 0.2
                    // and CSI 5. Coupling between streams lowers it.
                    c = 1.0f / g[m + n * m].re;
                    if (!std::isfinite(c)) c = 0.0f;
                }
                csi[j + static_cast<std::size_t>(rows) * m] = c;
            }
        }
    }
}

// Antenna and stream counts come from the estimate, and the samples are stepped by subcarriers *
// symbols per antenna, so the second dimension of rx has to equal symbols and its third has to
// cover the estimate's antennas.
void equalise(const coder::array<creal32_T, 3>& rx, const coder::array<creal32_T, 3>& chanEst, int symbols,
              float noiseVar, bool zeroForcing, coder::array<creal32_T, 3>& eqSym, coder::array<float, 2>& csi)
{
    const EqualiserShape shape{rx.size(0), symbols, chanEst.size(0), chanEst.size(1), chanEst.size(2)};
    // Sizing comes before the spans are taken, because set_size may move the storage they would
    // point to.
    eqSym.set_size(shape.subcarriers, shape.symbols, shape.streams);
    csi.set_size(shape.estimateRows, shape.streams);
    // Too many streams for the fixed matrices yields outputs of the normal shape filled with
    // zeros, not an error.
    if (shape.streams > kMaxStreams) {
        for (creal32_T& v : eqSym) v = {0.0f, 0.0f};
        for (float& v : csi) v = 0.0f;
        return;
    }
    const std::span<const creal32_T> in(rx.data(), static_cast<std::size_t>(rx.numel()));
    const std::span<const creal32_T> h(chanEst.data(), static_cast<std::size_t>(chanEst.numel()));
    const std::span<creal32_T> out(eqSym.data(), static_cast<std::size_t>(eqSym.numel()));
    const std::span<float> c(csi.data(), static_cast<std::size_t>(csi.numel()));
    // With zero streams neither solver runs, and the outputs are already empty.
    if (shape.streams == 1) combineSingleStream(in, h, shape, noiseVar, out, c);
    else if (shape.streams > 1) equaliseStreams(in, h, shape, noiseVar, zeroForcing, out, c);
}

}  // namespace

namespace comm::internal::ofdm {

void equalizeCore3D(const coder::array<creal32_T, 3>& rx, const coder::array<creal32_T, 3>& chanEst, float noiseVar,
                    coder::array<creal32_T, 3>& eqSym, coder::array<float, 2>& csi)
{
    equalise(rx, chanEst, rx.size(1), noiseVar, false, eqSym, csi);
}

// The flag affects only the CSI of the pseudo-inverse path; noiseVar alone decides how the symbols
// are equalised.
void equalizeCore3D(const coder::array<creal32_T, 3>& rx, const coder::array<creal32_T, 3>& chanEst, float noiseVar,
                    double zeroForcing, coder::array<creal32_T, 3>& eqSym, coder::array<float, 2>& csi)
{
    equalise(rx, chanEst, rx.size(1), noiseVar, zeroForcing != 0.0, eqSym, csi);
}

// The fixed 2 is also the antenna stride in symbols, so rx must hold exactly two symbols per
// antenna.
void b_equalizeCore3D(const coder::array<creal32_T, 3>& rx, const coder::array<creal32_T, 3>& chanEst, float noiseVar,
                      coder::array<creal32_T, 3>& eqSym, coder::array<float, 2>& csi)
{
    equalise(rx, chanEst, 2, noiseVar, false, eqSym, csi);
}

// The double sizes are truncated to int and not compared with the arrays. The estimate is read as
// rows x antennas, so its stream dimension has to be 1.
void equalizeCoreNRxGreaterthanEqualOneStream(const coder::array<creal32_T, 3>& rx,
                                              const coder::array<creal32_T, 3>& chanEst, double numSubcarriers,
                                              double numSymbols, double numEstimateRows, double numAntennas,
                                              float noiseVar, coder::array<creal32_T, 2>& eqSym,
                                              coder::array<float, 1>& csi)
{
    const EqualiserShape shape{static_cast<int>(numSubcarriers), static_cast<int>(numSymbols),
                               static_cast<int>(numEstimateRows), 1, static_cast<int>(numAntennas)};
    eqSym.set_size(shape.subcarriers, shape.symbols);
    csi.set_size(shape.estimateRows);
    combineSingleStream(std::span<const creal32_T>(rx.data(), static_cast<std::size_t>(rx.numel())),
                        std::span<const creal32_T>(chanEst.data(), static_cast<std::size_t>(chanEst.numel())), shape,
                        noiseVar, std::span<creal32_T>(eqSym.data(), static_cast<std::size_t>(eqSym.numel())),
                        std::span<float>(csi.data(), static_cast<std::size_t>(csi.numel())));
}

}  // namespace comm::internal::ofdm

namespace wlan::internal {

void wlanEqualize(const coder::array<creal32_T, 3>& rx, const coder::array<creal32_T, 3>& chanEst, float noiseVar,
                  coder::array<creal32_T, 3>& eqSym, coder::array<float, 2>& csi)
{
    comm::internal::ofdm::equalizeCore3D(rx, chanEst, noiseVar, eqSym, csi);
}

void b_wlanEqualize(const coder::array<creal32_T, 3>& rx, const coder::array<creal32_T, 3>& chanEst, float noiseVar,
                    coder::array<creal32_T, 3>& eqSym, coder::array<float, 2>& csi)
{
    comm::internal::ofdm::b_equalizeCore3D(rx, chanEst, noiseVar, eqSym, csi);
}

}  // namespace wlan::internal

void binary_expand_op_193(coder::array<creal32_T, 2>& result, const coder::array<float, 2>& a,
                          const coder::array<creal32_T, 2>& b, const coder::array<float, 2>& c)
{
    // A dimension of 1 in c takes the size from b, otherwise c decides. A 4 x 4 b with a 1 x 1 c
    // gives a 4 x 4 sum in which c's value is added to every element, not just to the diagonal.
    const int rows = c.size(0) == 1 ? b.size(0) : c.size(0);
    const int cols = c.size(1) == 1 ? b.size(1) : c.size(1);
    coder::array<creal32_T, 2> sum;
    sum.set_size(rows, cols);
    for (int j = 0; j < cols; ++j) {
        for (int i = 0; i < rows; ++i) {
            // A dimension of size 1 is pinned to index 0, which repeats its element; any other
            // size must equal that of the sum.
            const creal32_T v = b[(b.size(0) == 1 ? 0 : i) + b.size(0) * (b.size(1) == 1 ? 0 : j)];
            const float w = c[(c.size(0) == 1 ? 0 : i) + c.size(0) * (c.size(1) == 1 ? 0 : j)];
            sum[i + rows * j] = {v.re + w, v.im};
        }
    }
    coder::internal::mrdiv(a, sum, result);
}

}  // namespace ZD
