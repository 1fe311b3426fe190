// Transmit-side BCC interleaving of the HT and VHT data fields and of VHT-SIG-B.
// Arrays are (N x S) x streams [x segments]: each column holds the S OFDM symbols
// of one stream one after another, and every block of N bits is interleaved on
// its own. The stream count of the rotation rule is the size of the second
// dimension.
#pragma once

#include <span>
#include <vector>

#include "baseband/fec/bcc/interleaver_permutation.h"
#include "baseband/numeric/coder_array.h"

namespace ZD {

namespace wlan::internal {

// The source position of every output position of a block, per stream, for
// the geometry and stream count last interleaved; kept by a caller between
// calls so that a geometry seen before is not worked out again.
struct InterleaverPositionCache {
    interleave::Geometry geometry;
    int streams = 0;
    std::vector<int> sources;  // N per stream
};

// Interleaves with the ready-made geometry: bits per subcarrier B, block length N,
// columns C, rows R, rotation step Q. A geometry with C x R != N moves nothing.
void bccInterleaveCore(const coder::array<signed char, 2>& bits, double bitsPerSubcarrier, double n, double columns,
                       double rows, double rotation, coder::array<signed char, 2>& out);
void bccInterleaveCore(const coder::array<signed char, 3>& bits, double bitsPerSubcarrier, double n, double columns,
                       double rows, double rotation, coder::array<signed char, 3>& out);
// The same with the positions kept in (or taken from) a cache.
void bccInterleaveCore(InterleaverPositionCache& cache, const coder::array<signed char, 2>& bits,
                       double bitsPerSubcarrier, double n, double columns, double rows, double rotation,
                       coder::array<signed char, 2>& out);
void bccInterleaveCore(InterleaverPositionCache& cache, const coder::array<signed char, 3>& bits,
                       double bitsPerSubcarrier, double n, double columns, double rows, double rotation,
                       coder::array<signed char, 3>& out);

// The source positions bccInterleaveCore reads for the geometry and stream
// count: N per stream, output position k of a block of stream m taking the
// block's bit sources[m * N + k]; kept in (or taken from) the cache. Empty
// when the geometry moves nothing.
std::span<const int> bccInterleaverSources(InterleaverPositionCache& cache, double bitsPerSubcarrier, double n,
                                           double columns, double rows, double rotation, int streams);

}  // namespace wlan::internal

// One-stream interleaving with the geometry of a bandwidth text (VHT-SIG-B):
// input (N x S) x 1 x segments. No frequency rotation is applied. The form
// with a cache keeps the source positions there.
void wlanBCCInterleave(const coder::array<signed char, 3>& bits, double n, const coder::array<char, 2>& bandwidth,
                       coder::array<signed char, 3>& out);
void wlanBCCInterleave(wlan::internal::InterleaverPositionCache& cache, const coder::array<signed char, 3>& bits,
                       double n, const coder::array<char, 2>& bandwidth, coder::array<signed char, 3>& out);

}  // namespace ZD
