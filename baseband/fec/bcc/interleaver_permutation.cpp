/*
 * Checks interleaver dimensions and lists the positions of both directions, which undo each other
 * for the same geometry and rotation factor. makeGeometry must come first, and its valid flag must
 * hold before the lists are built, since they divide by its fields and rely on columns x rows = n.
 */
#include "baseband/fec/bcc/interleaver_permutation.h"

#include <cmath>

namespace ZD::wlan::internal::interleave {

namespace {

bool wholePositive(double v, int& out)
{
    // Written as a negated comparison so that NaN is refused too; the upper limit keeps the cast
    // within int.
    if (!(v >= 1.0) || v > 1.0e8 || std::floor(v) != v) return false;
    out = static_cast<int>(v);
    return true;
}

int floorMod(long long a, int b)
{
    const long long r = a % b;
    return static_cast<int>(r < 0 ? r + b : r);
}

}  // namespace

Geometry makeGeometry(double bitsPerSubcarrier, double n, double columns, double rows, double rotation)
{
    Geometry g;
    const double half = bitsPerSubcarrier / 2.0;
    const double s = half > 1.0 ? half : 1.0;
    if (!wholePositive(n, g.n) || !wholePositive(columns, g.columns) || !wholePositive(rows, g.rows) ||
        !wholePositive(s, g.s)) {
        return g;
    }
    g.rotationStep = rotation * bitsPerSubcarrier;
    // n must be a multiple of s, or the last rotation group would run past the block.
    g.valid = static_cast<long long>(g.columns) * g.rows == g.n && g.n % g.s == 0;
    return g;
}

int streamRotation(int stream, int streams)
{
    if (streams <= 1) return 0;
    const int m = stream - 1;
    // Streams 1 to 4 get the factors 0, 2, 1 and 3.
    if (streams <= 4) return (2 * m) % 3 + 3 * (m / 3);
    // Beyond eight streams the table repeats (more streams are not supported).
    return ZD::bccStreamRotationTable[static_cast<std::size_t>(m % 8)];
}

namespace {

long long rotationOffset(const Geometry& g, int rotationFactor)
{
    if (rotationFactor == 0 || !std::isfinite(g.rotationStep)) return 0;
    return std::llround(static_cast<double>(rotationFactor) * g.rotationStep);
}

}  // namespace

void interleavedPositions(const Geometry& g, int rotationFactor, int* dest)
{
    const long long shift = rotationOffset(g, rotationFactor);
    const int n = g.n;
    const int c = g.columns;
    const int s = g.s;
    for (int k = 0; k < n; ++k) {
        // For n = 208, 13 columns, 16 rows and s = 2, k = 1 gives i = 16, then j = 16 + (208 + 16
        // - 1) mod 2 = 17.
        const int i = g.rows * (k % c) + k / c;
        const int j = s * (i / s) + floorMod(static_cast<long long>(n) + i - (static_cast<long long>(c) * i) / n, s);
        dest[k] = floorMod(static_cast<long long>(j) - shift, n);
    }
}

void deinterleavedPositions(const Geometry& g, int rotationFactor, int* dest)
{
    const long long shift = rotationOffset(g, rotationFactor);
    const int n = g.n;
    const int c = g.columns;
    const int s = g.s;
    for (int r = 0; r < n; ++r) {
        const int j = floorMod(static_cast<long long>(r) + shift, n);
        const int i = s * (j / s) + floorMod(static_cast<long long>(j) + (static_cast<long long>(c) * j) / n, s);
        const long long ci = static_cast<long long>(c) * i;
        // Undoes the row and column step: continuing that example, j = 17 gives i = 16 and 208 -
        // 207 x 1 = 1.
        dest[r] = static_cast<int>(ci - static_cast<long long>(n - 1) * (ci / n));
    }
}

}  // namespace ZD::wlan::internal::interleave
