// Frequency segments of a 160 MHz data field: the parser deals every stream's
// coded bits of each symbol to two 80 MHz segments in blocks, the deparser
// joins the two segments' points into one column of data subcarriers.
#pragma once

#include <span>

#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

namespace ZD {

namespace wlan::internal {

// bits: (nsym * ncbpss) x nss; segments: (nsym * ncbpss / 2) x nss x 2. Per
// symbol and stream, blocks of 2 * unit bits give their first `unit` bits to
// segment 1 and the next `unit` to segment 2; the r bits of a symbol beyond the
// whole blocks, joined over all symbols of the stream, alternate between the
// segments in groups of `residueUnit` bits and come back as shares of
// floor(r / 2) bits after each symbol's main bits. Allocates nothing.
void parseSegments(std::span<const signed char> bits, int nsym, int ncbpss, int nss, int unit,
                   int residueUnit, std::span<signed char> segments);

// points: nsdSeg x columns x 2 into 2 nsdSeg x columns.
void joinSegments(std::span<const creal_T> points, int nsdSeg, int columns,
                  std::span<creal_T> joined);

// [R x Nss] bits into [Nsym (f s + floor(r/2)) x Nss x 2].
void segmentParseBitsCore(const coder::array<signed char, 2>& bits, double ncbps, double nbpscs,
                          coder::array<signed char, 3>& segments);
// [n] bits, groups of P bits, into [floor(n/P) floor(P/2) x 1 x 2].
void segmentParseBitsCore(const coder::array<signed char, 1>& bits, double p,
                          coder::array<signed char, 3>& segments);
// [Nsd,seg x Nsym x Nss x 2] into [2 Nsd,seg x Nsym x Nss].
void segmentDeparseSymbolsCore(const coder::array<creal_T, 4>& points,
                               coder::array<creal_T, 3>& joined);

}  // namespace wlan::internal

// [N x 1 x 1 x K] joined into [2N x 1 x 1 x 1] for "CBW160" and "CBW16", else
// copied. The bandwidth text is completed in place.
void wlanSegmentDeparseSymbols(const coder::array<creal_T, 4>& points,
                               coder::array<char, 2>& bandwidth, coder::array<creal_T, 4>& joined);

}  // namespace ZD
