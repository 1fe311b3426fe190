// The constellation points of every spatial stream straight from the coded
// bits of a single encoder: the points that stream parsing followed by
// constellation mapping of each stream give, without writing the parsed bits.
// The coded bits are packed into words once; each point is then looked up by
// its bits in the two stream-parser blocks it takes them from.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "baseband/numeric/complex_types.h"

namespace ZD::wlan::internal {

// Maps the coded bits of one encoder (a bit is 1 when non-zero) onto nss
// streams of nbpscs bits a point: point j of stream i goes to
// points[i * perStream + j], perStream = coded.size() / (nss * nbpscs).
// Gives what parseStreams (one encoder, whole blocks) then mapConstellation of
// each stream give, to the bit. Works in `words` (kept by the caller, so that
// a warm call allocates nothing). Maps nothing and returns false unless
// nbpscs is 1, 2, 4, 6 or 8, nss * nbpscs at most 64, and the bits fill whole
// points of every stream.
bool mapOneEncoderStreams(std::span<const signed char> coded, int nss, int nbpscs, std::span<creal_T> points,
                          std::vector<std::uint64_t>& words);

}  // namespace ZD::wlan::internal
