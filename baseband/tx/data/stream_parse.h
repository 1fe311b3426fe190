// The stream parser: a user's coded bits dealt to its spatial streams in groups
// of s = max(1, Nbpscs/2) bits, each stream taking s bits from every BCC
// encoder in turn; symbols whose bits do not split into whole blocks deal their
// leftover groups over the streams in turn.
#pragma once

#include <span>

#include "baseband/numeric/coder_array.h"

namespace ZD {

namespace wlan::internal {

// coded: rows x nes (one column per encoder, column-major); parsed: the
// (rows * nes / nss) x nss result. Allocates nothing.
void parseStreams(std::span<const signed char> coded, int rows, int nes, int nss, int ncbps,
                  int nbpscs, std::span<signed char> parsed);

}  // namespace wlan::internal

// One encoder: [Nsym * Ncbps] bits into [Nsym * Ncbps / Nss x Nss].
void wlanStreamParse(const coder::array<signed char, 1>& coded, double nss, double ncbps,
                     double nbpscs, coder::array<signed char, 2>& parsed);
// One column per encoder.
void wlanStreamParse(const coder::array<signed char, 2>& coded, double nss, double ncbps,
                     double nbpscs, coder::array<signed char, 2>& parsed);

}  // namespace ZD
