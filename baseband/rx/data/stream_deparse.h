// The stream deparser: the soft bits of every spatial stream (one column per
// stream) dealt back to the BCC encoders or the single LDPC encoder (one
// column per encoder), the inverse of the transmit stream parser. Values are
// only moved, never scaled or combined.
#pragma once

#include <span>

#include "baseband/numeric/coder_array.h"

namespace ZD {

namespace wlan::internal {

// x: rows x nss (column-major), rows = Nsym * ncbps / nss; y: (rows * nss / nes)
// x nes. Symbols whose bits per stream do not fill whole rounds of s-bit blocks
// over every encoder give their leftover blocks, stream after stream, to the
// encoders in equal consecutive shares. Throws std::invalid_argument for
// non-positive sizes, rows that are not whole symbols, whole rounds that do not
// cover the rows, and leftover blocks with nes != nss. Allocates nothing.
void deparseStreams(std::span<const float> x, int rows, int nss, int nes, int ncbps, int nbpscs,
                    std::span<float> y);

}  // namespace wlan::internal

// Several encoders: [L x Nss] into [L Nss / Nes x Nes].
void wlanStreamDeparse(const coder::array<float, 2>& x, double nes, double ncbps, double nbpscs,
                       coder::array<float, 2>& y);
// One encoder: [L x Nss] into [L Nss x 1].
void wlanStreamDeparse(const coder::array<float, 2>& x, double ncbps, double nbpscs, coder::array<float, 2>& y);

}  // namespace ZD
