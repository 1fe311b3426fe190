/*
 * Reorders bits for transmission by reading each output bit of a block through a table of source
 * positions. Every public form builds a geometry, and the interleaving ones then pass through one
 * template that sizes the output and one loop that moves the blocks. The table holds N entries per
 * stream and lives in a cache owned by the caller. The forms without a cache argument make one for
 * a single call, so they work the table out each time.
 */
#include "baseband/fec/bcc/interleaver_bcc.h"

#include "baseband/fec/bcc/interleaver_geometry.h"
#include "baseband/fec/bcc/interleaver_permutation.h"

#include <algorithm>
#include <vector>

namespace ZD {

namespace wlan::internal {

namespace {

// Serves as the cache key test. A field that changes the positions but is missing from this
// comparison would let a table for another geometry be reused.
bool sameGeometry(const interleave::Geometry& a, const interleave::Geometry& b)
{
    return a.valid == b.valid && a.n == b.n && a.columns == b.columns && a.rows == b.rows && a.s == b.s &&
           a.rotationStep == b.rotationStep;
}

// The cache's positions for a valid geometry and stream count, worked out
// unless they are the ones it holds.
const int* sourcePositions(InterleaverPositionCache& cache, const interleave::Geometry& g, int streams)
{
    // A fresh cache holds 0 streams, so the first request for one or more streams misses whatever
    // its default geometry contains.
    if (cache.streams != streams || !sameGeometry(cache.geometry, g)) {
        cache.sources.resize(static_cast<std::size_t>(g.n) * static_cast<std::size_t>(streams));
        for (int m = 0; m < streams; ++m) {
            // The rotation rule counts streams from 1, hence m + 1, while the table of stream m
            // starts at entry m * N.
            interleave::deinterleavedPositions(g, interleave::streamRotation(m + 1, streams),
                                               cache.sources.data() + static_cast<std::size_t>(m) * g.n);
        }
        cache.geometry = g;
        cache.streams = streams;
    }
    // The pointer stays good only until the cache is asked for another geometry or stream count,
    // which resizes and overwrites the same vector.
    return cache.sources.data();
}

// Interleaves every block of N bits of a (rows x streams x segments) array
// into `out` (not the input): out[block + k] = in[block + source[k]], the
// source of each output position being its deinterleaved position, so that
// the output is written in order. Rows past the last whole block, and the
// whole array when the geometry is not valid, are copied unchanged.
void interleaveBlocks(InterleaverPositionCache& cache, const signed char* in, signed char* out, int rows,
                      int streams, int segments, const interleave::Geometry& g)
{
    const long long total = static_cast<long long>(rows) * streams * segments;
    // Leaving here also keeps the block length of an invalid geometry out of the division below.
    if (!g.valid || rows <= 0) {
        std::copy(in, in + total, out);
        return;
    }
    // With 110 rows and N = 52 there are 2 symbols, whole is 104, and the last 6 rows of each
    // column are copied as they are.
    const int symbols = rows / g.n;
    const long long whole = static_cast<long long>(symbols) * g.n;
    const int* sources = sourcePositions(cache, g, streams);
    for (int m = 0; m < streams; ++m) {
        // The table depends on the stream alone, so all segments of a stream share it.
        const int* source = sources + static_cast<std::size_t>(m) * g.n;
        for (int seg = 0; seg < segments; ++seg) {
            // Columns lie one after another, with streams running faster than segments: for 104
            // rows and 2 streams, stream 1 of segment 1 starts at 104 * (1 + 2 * 1) = 312.
            const long long column = static_cast<long long>(rows) * (m + static_cast<long long>(streams) * seg);
            for (int t = 0; t < symbols; ++t) {
                const signed char* src = in + column + static_cast<long long>(t) * g.n;
                signed char* dst = out + column + static_cast<long long>(t) * g.n;
                for (int k = 0; k < g.n; ++k) dst[k] = src[source[k]];
            }
            std::copy(in + column + whole, in + column + rows, out + column + whole);
        }
    }
}

// Sizes `out` as the input and interleaves into it (from a copy when both
// are the same array).
template <int N>
void interleaveInto(InterleaverPositionCache& cache, const coder::array<signed char, N>& bits,
                    const interleave::Geometry& g, int streams, int segments, coder::array<signed char, N>& out)
{
    // Each output bit is read from elsewhere in its block, so working in place would read bits
    // already overwritten. The copy has its own address, so the call repeats only once.
    if (&bits == &out) {
        const coder::array<signed char, N> copy = bits;
        interleaveInto(cache, copy, g, streams, segments, out);
        return;
    }
    // N here is the number of array dimensions, not the block length.
    if constexpr (N == 2) {
        out.set_size(bits.size(0), bits.size(1));
    } else {
        out.set_size(bits.size(0), bits.size(1), bits.size(2));
    }
    // Streams and segments come from the caller, not from the array shape. Their product must
    // equal the number of columns, or the loop would miss columns or run past the data.
    interleaveBlocks(cache, bits.data(), out.data(), bits.size(0), streams, segments, g);
}

}  // namespace

void bccInterleaveCore(InterleaverPositionCache& cache, const coder::array<signed char, 2>& bits,
                       double bitsPerSubcarrier, double n, double columns, double rows, double rotation,
                       coder::array<signed char, 2>& out)
{
    const interleave::Geometry g = interleave::makeGeometry(bitsPerSubcarrier, n, columns, rows, rotation);
    // A two-dimensional array counts as a single segment.
    interleaveInto(cache, bits, g, bits.size(1), 1, out);
}

void bccInterleaveCore(InterleaverPositionCache& cache, const coder::array<signed char, 3>& bits,
                       double bitsPerSubcarrier, double n, double columns, double rows, double rotation,
                       coder::array<signed char, 3>& out)
{
    const interleave::Geometry g = interleave::makeGeometry(bitsPerSubcarrier, n, columns, rows, rotation);
    interleaveInto(cache, bits, g, bits.size(1), bits.size(2), out);
}

std::span<const int> bccInterleaverSources(InterleaverPositionCache& cache, double bitsPerSubcarrier, double n,
                                           double columns, double rows, double rotation, int streams)
{
    const interleave::Geometry g = interleave::makeGeometry(bitsPerSubcarrier, n, columns, rows, rotation);
    if (!g.valid || streams <= 0) return {};
    // The span views the cache's own vector, so the cache must outlive it and must not be used for
    // another geometry meanwhile.
    return {sourcePositions(cache, g, streams), static_cast<std::size_t>(g.n) * static_cast<std::size_t>(streams)};
}

void bccInterleaveCore(const coder::array<signed char, 2>& bits, double bitsPerSubcarrier, double n, double columns,
                       double rows, double rotation, coder::array<signed char, 2>& out)
{
    InterleaverPositionCache cache;
    bccInterleaveCore(cache, bits, bitsPerSubcarrier, n, columns, rows, rotation, out);
}

void bccInterleaveCore(const coder::array<signed char, 3>& bits, double bitsPerSubcarrier, double n, double columns,
                       double rows, double rotation, coder::array<signed char, 3>& out)
{
    InterleaverPositionCache cache;
    bccInterleaveCore(cache, bits, bitsPerSubcarrier, n, columns, rows, rotation, out);
}

}  // namespace wlan::internal

void wlanBCCInterleave(const coder::array<signed char, 3>& bits, double n, const coder::array<char, 2>& bandwidth,
                       coder::array<signed char, 3>& out)
{
    wlan::internal::InterleaverPositionCache cache;
    wlanBCCInterleave(cache, bits, n, bandwidth, out);
}

void wlanBCCInterleave(wlan::internal::InterleaverPositionCache& cache, const coder::array<signed char, 3>& bits,
                       double n, const coder::array<char, 2>& bandwidth, coder::array<signed char, 3>& out)
{
    const double b = wlan::internal::validateInterleaveInputs(n, bandwidth);
    double rows = 0.0;
    double rotation = 0.0;
    // Rows and rotation are filled in by this call. The rotation it gives is then left unused.
    const double columns = wlan::internal::interleaveParameters(b, bandwidth, 1.0, rows, rotation);
    // One stream: the rotation step is never applied, also to further columns.
    const wlan::internal::interleave::Geometry g =
        wlan::internal::interleave::makeGeometry(b, n, columns, rows, 0.0);
    // All columns are passed as segments of one stream, so a single table of N entries serves
    // them: a 52 x 1 x 4 array runs as 4 segments.
    wlan::internal::interleaveInto(cache, bits, g, 1, bits.size(1) * bits.size(2), out);
}

}  // namespace ZD
