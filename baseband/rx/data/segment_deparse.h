// The segment deparser of a 160 MHz data field: per symbol and spatial stream,
// the soft bits of the two 80 MHz frequency segments joined again into one
// sequence, NES s bits from segment 1, NES s from segment 2 and so on, and the
// bits left beyond whole block pairs in alternating groups of s. Values are
// only moved.
#pragma once

#include <span>

#include "baseband/numeric/coder_array.h"

namespace ZD {

namespace wlan::internal {

// x: (nsym F) x nss x 2 (column-major, F = ncbpss / 2 rows per segment and
// symbol); y: (nsym ncbpss) x nss. Throws std::invalid_argument for
// non-positive sizes, an odd ncbpss, leftover bits that are not whole groups of
// s per segment, and rows that are not whole symbols. Allocates nothing.
void deparseSegments(std::span<const float> x, int rows, int nss, int nes, int ncbpss, int nbpscs,
                     std::span<float> y);

// One encoder, no bandwidth test: [Nsym F x Nss x 2] into [Nsym NCBPSS x Nss].
void segmentDeparseBitsCore(const coder::array<float, 3>& x, double ncbps, double nbpscs,
                            coder::array<float, 2>& y);
// One BPSK stream; a is the coded bits of one symbol over both segments.
void segmentDeparseBitsCore(const coder::array<float, 3>& x, double a, coder::array<float, 1>& y);

}  // namespace wlan::internal

// In place, [Nsym F x Nss x 2] into [Nsym NCBPSS x Nss x 1] when the bandwidth
// text (completed in place against CBW1 .. CBW160) is "CBW160" or "CBW16";
// x is left as it is for any other text.
void wlanSegmentDeparseBits(coder::array<float, 3>& x, coder::array<char, 2>& bandwidth, double nes, double ncbps,
                            double nbpscs);

}  // namespace ZD
