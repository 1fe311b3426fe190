/*
 * Multiplies the streams of each mapped subcarrier by a streams x antennas weight matrix and
 * writes zeros on the others. mapFieldStreams first checks sizes, then fills the weights once for
 * Hadamard, Fourier or a single Custom matrix, or anew for each tone of a per-tone one. Data and
 * matrices are column-major, and the weights sit in a fixed buffer on the stack, so the stream and
 * antenna limits must be enforced before it is filled. Refusals are thrown as
 * std::invalid_argument.
 */
#include "baseband/tx/waveform/spatial_map_kernel.h"

#include <array>
#include "baseband/tx/waveform/number_text.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <string_view>

namespace ZD::wlan::internal {

namespace {

constexpr int kMaxStreams = 16;
constexpr int kMaxAntennas = 16;
// A Custom matrix with more rows than this is read as one matrix per tone, with tones as its first
// dimension; otherwise its rows are streams.
constexpr int kMaxSingleMatrixRows = 8;

using MatrixBuffer = std::array<creal_T, kMaxStreams * kMaxAntennas>;

[[noreturn]] void refuse(const std::string& what) { throw std::invalid_argument("spatial mapping: " + what); }

// A complex value divided by a real one, exact zero parts kept.
creal_T divideByReal(creal_T a, double d)
{
    // A zero part is written as plain 0.0, so a -0.0 does not carry its sign into the result.
    if (a.im == 0.0) return {a.re / d, 0.0};
    if (a.re == 0.0) return {0.0, a.im / d};
    return {a.re / d, a.im / d};
}

// W(s, t) of Hadamard or Fourier, streams x antennas, column-major.
void fixedMatrix(SpatialMappingKind kind, int nsts, int ntx, double numTx, MatrixBuffer& w)
{
    const double scale = std::sqrt(numTx);
    if (kind == SpatialMappingKind::Hadamard) {
        // The smallest power of two that holds ntx, since the sign pattern exists only for such
        // orders. Three antennas use order 4, so up to 4 streams are accepted.
        int order = 1;
        while (order < ntx) order *= 2;
        if (nsts > order) {
            refuse("Hadamard needs at most " + std::to_string(order) + " streams for " + std::to_string(ntx) +
                   " antennas, got " + std::to_string(nsts));
        }
        for (int t = 0; t < ntx; ++t) {
            for (int s = 0; s < nsts; ++s) {
                // The sign is the parity of the bits that s and t share: s = 3, t = 1 share one
                // bit and give -1, while s = 3, t = 3 share two and give +1.
                const double h = (__builtin_popcount(static_cast<unsigned>(s & t)) & 1) != 0 ? -1.0 : 1.0;
                w[s + t * nsts] = divideByReal({h, 0.0}, scale);
            }
        }
        return;
    }
    for (int t = 0; t < ntx; ++t) {
        for (int s = 0; s < nsts; ++s) {
            // For numTx = 4, s = 1 and t = 1 the angle is -pi/2, so the weight is about -0.5j
            // after division by 2.
            const double theta = static_cast<double>(t) * -6.283185307179586 * static_cast<double>(s) / numTx;
            // Also catches -0.0, which arises when t is 0, and so keeps the first row and column
            // exactly real.
            const creal_T e = theta == 0.0 ? creal_T{1.0, 0.0} : creal_T{std::cos(theta), std::sin(theta)};
            w[s + t * nsts] = divideByReal(e, scale);
        }
    }
}

// sqrt(nsts) * A / ||A||, first ntx columns; A(s, c) = data[s * rowStride + c *
// colStride] for s < nsts, c < cols.
void normalisedMatrix(const creal_T* data, int rowStride, int colStride, int nsts, int cols, int ntx,
                      const char* what, MatrixBuffer& w)
{
    // The norm covers all `cols` columns, even those past ntx that are not copied. A 2 x 2
    // identity with 2 streams has norm sqrt(2), which the factor sqrt(nsts) cancels, so it comes
    // out unchanged up to rounding.
    double sumSq = 0.0;
    for (int c = 0; c < cols; ++c) {
        for (int s = 0; s < nsts; ++s) {
            const creal_T v = data[s * rowStride + c * colStride];
            sumSq += v.re * v.re + v.im * v.im;
        }
    }
    const double norm = std::sqrt(sumSq);
    // With no streams the sum is 0 as well, but nothing is divided then, so that case passes.
    if (norm == 0.0 && nsts > 0) refuse(std::string(what) + " has norm 0");
    const double root = std::sqrt(static_cast<double>(nsts));
    for (int t = 0; t < ntx; ++t) {
        for (int s = 0; s < nsts; ++s) {
            const creal_T v = data[s * rowStride + t * colStride];
            w[s + t * nsts] = divideByReal({v.re * root, v.im * root}, norm);
        }
    }
}

int toneCount(int numRows)
{
    int k = 0;
    for (int r = 0; r < numRows; ++r) k += isMappedToneRow(r, numRows) ? 1 : 0;
    return k;
}

}  // namespace

// The match is exact and case-sensitive: "hadamard" selects Custom.
SpatialMappingKind spatialMappingKindOf(const coder::array<char, 2>& text)
{
    const std::string_view s(text.data(), static_cast<std::size_t>(text.numel()));
    if (s == "Direct") return SpatialMappingKind::Direct;
    if (s == "Hadamard") return SpatialMappingKind::Hadamard;
    if (s == "Fourier") return SpatialMappingKind::Fourier;
    return SpatialMappingKind::Custom;
}

// Takes a 0-based row and drops the edges and the centre of the known sizes. For 256 rows, 1 to 6,
// 128 to 130 and 252 to 256 go, which leaves 242. Sizes without a case here are mapped in full.
bool isMappedToneRow(int row, int numRows)
{
    const int r = row + 1;  // 1-based
    const int c = numRows / 2 + 1;
    switch (numRows) {
    case 32:
        return !(r <= 3 || r == c || r >= numRows - 1);
    case 64:
        return !(r <= 4 || r == c || r >= numRows - 2);
    case 128:
    case 256:
        return !(r <= 6 || (r >= c - 1 && r <= c + 1) || r >= numRows - 4);
    // Besides the edges and 11 rows around the centre 257, this drops three rows around 129 and
    // three around 385, which leaves 484.
    case 512: {
        if (r <= 6 || r >= numRows - 4) return false;
        const int d = r - c;
        return !((d >= -129 && d <= -127) || (d >= -5 && d <= 5) || (d >= 127 && d <= 129));
    }
    default:
        return true;
    }
}

// Cuts off the fraction, so 16.9 is accepted as 16 and 0.5 becomes 0. Negative values, NaN and
// infinity are refused before the cast.
int mappedAntennaCount(double numTx)
{
    if (!std::isfinite(numTx) || numTx < 0.0) refuse("antenna count " + numberText(numTx) + " is not a count");
    if (numTx >= kMaxAntennas + 1) {
        refuse("antenna count " + numberText(numTx) + " exceeds " + std::to_string(kMaxAntennas));
    }
    return static_cast<int>(numTx);
}

// Element (n, m, s) lies at n + m * nsc + s * page in both buffers. Checks come before any write
// to y, except that a zero-norm matrix of a single tone is found only when that tone is reached.
// Direct must be handled by the caller, because no branch here fills weights for it.
void mapFieldStreams(std::span<const creal_T> x, std::span<creal_T> y, const FieldShape& shape,
                     SpatialMappingKind kind, double numTx, const MappingMatrixView& matrix,
                     std::span<const double> rowIndices)
{
    const int nsc = shape.numSubcarriers;
    const int nsym = shape.numSymbols;
    const int nsts = shape.numStreams;
    const int ntx = mappedAntennaCount(numTx);
    const std::size_t page = static_cast<std::size_t>(nsc) * static_cast<std::size_t>(nsym);
    // Larger buffers are accepted, which the in-place caller needs when streams and antennas
    // differ in number.
    if (x.size() < page * static_cast<std::size_t>(nsts) || y.size() < page * static_cast<std::size_t>(ntx)) {
        refuse("buffers smaller than the field");
    }
    if (nsts > kMaxStreams) refuse(std::to_string(nsts) + " streams exceed " + std::to_string(kMaxStreams));
    // An empty field or zero antennas ends here, so the matrix is not checked in that case.
    if (ntx == 0 || page == 0) return;

    MatrixBuffer w{};
    const bool perTone = kind == SpatialMappingKind::Custom && matrix.d1 > kMaxSingleMatrixRows;
    if (kind == SpatialMappingKind::Hadamard || kind == SpatialMappingKind::Fourier) {
        fixedMatrix(kind, nsts, ntx, numTx, w);
    } else if (kind == SpatialMappingKind::Custom && !perTone) {
        // The second and third dimensions are laid end to end as columns, so a 2 x 2 x 2 matrix
        // offers 4 antenna columns.
        const int cols = matrix.d2 * matrix.d3;
        if (matrix.d1 < nsts || cols < ntx) {
            refuse("Custom matrix of " + std::to_string(matrix.d1) + " x " + std::to_string(cols) +
                   " cannot map " + std::to_string(nsts) + " streams onto " + std::to_string(ntx) + " antennas");
        }
        normalisedMatrix(matrix.data, 1, matrix.d1, nsts, cols, ntx, "Custom matrix", w);
    } else if (perTone) {
        if (matrix.d2 < nsts || matrix.d3 < ntx) {
            refuse("per-tone Custom matrix of " + std::to_string(matrix.d2) + " x " + std::to_string(matrix.d3) +
                   " per tone cannot map " + std::to_string(nsts) + " streams onto " + std::to_string(ntx) +
                   " antennas");
        }
        const int k = toneCount(nsc);
        if (rowIndices.empty()) {
            if (matrix.d1 < k) {
                refuse("per-tone Custom matrix has " + std::to_string(matrix.d1) + " rows for " +
                       std::to_string(k) + " tones");
            }
        } else {
            if (static_cast<int>(rowIndices.size()) < k) {
                refuse("row index list has " + std::to_string(rowIndices.size()) + " entries for " +
                       std::to_string(k) + " tones");
            }
            // Only the first k entries are used, so only they are checked. The negated range test
            // also refuses NaN, which would pass a plain out-of-range comparison.
            for (int i = 0; i < k; ++i) {
                const double r = rowIndices[static_cast<std::size_t>(i)];
                if (!(r >= 1.0 && r <= matrix.d1) || r != std::floor(r)) {
                    refuse("row index " + numberText(r) + " outside 1.." + std::to_string(matrix.d1));
                }
            }
        }
    }

    // One subcarrier of one symbol: all its streams are read before any
    // antenna is written, so x and y may share storage.
    std::array<creal_T, kMaxStreams> streams{};
    const auto mapOne = [&](std::size_t at) {
        for (int s = 0; s < nsts; ++s) streams[s] = x[at + s * page];
        for (int t = 0; t < ntx; ++t) {
            double re = 0.0;
            double im = 0.0;
            for (int s = 0; s < nsts; ++s) {
                const creal_T a = streams[s];
                const creal_T b = w[s + t * nsts];
                re += a.re * b.re - a.im * b.im;
                im += a.re * b.im + a.im * b.re;
            }
            // A plain product sum without conjugating the weights: antenna t receives the sum over
            // s of x(s) * w(s, t).
            y[at + t * page] = {re, im};
        }
    };
    // The zeros must be written out, because with shared storage these positions still hold the
    // input streams.
    const auto zeroOne = [&](std::size_t at) {
        for (int t = 0; t < ntx; ++t) y[at + t * page] = {0.0, 0.0};
    };
    if (!perTone) {
        // Symbol by symbol, subcarriers in memory order.
        for (int m = 0; m < nsym; ++m) {
            for (int n = 0; n < nsc; ++n) {
                const std::size_t at = n + m * static_cast<std::size_t>(nsc);
                if (isMappedToneRow(n, nsc)) {
                    mapOne(at);
                } else {
                    zeroOne(at);
                }
            }
        }
        return;
    }
    // Per tone: its matrix once, then every symbol.
    const std::size_t rowsBy2 = static_cast<std::size_t>(matrix.d1) * static_cast<std::size_t>(matrix.d2);
    // Counts mapped rows only. In a 64-row field the first mapped row is n = 4, and it uses tone
    // 0.
    int tone = 0;
    for (int n = 0; n < nsc; ++n) {
        const bool mapped = isMappedToneRow(n, nsc);
        if (mapped) {
            // List entries are 1-based, so an entry of 5 selects matrix row 4. The weight for
            // stream s and antenna t then lies at row + s * d1 + t * d1 * d2.
            const int row = rowIndices.empty() ? tone : static_cast<int>(rowIndices[tone]) - 1;
            normalisedMatrix(matrix.data + row, matrix.d1, static_cast<int>(rowsBy2), nsts, matrix.d3, ntx,
                             "Custom matrix of a tone", w);
            ++tone;
        }
        for (int m = 0; m < nsym; ++m) {
            const std::size_t at = n + m * static_cast<std::size_t>(nsc);
            if (mapped) {
                mapOne(at);
            } else {
                zeroOne(at);
            }
        }
    }
}

}  // namespace ZD::wlan::internal
