// The constellation points of every spatial stream straight from the coded
// bits of a single encoder: the points that stream parsing followed by
// constellation mapping of each stream give, without writing the parsed bits.
// The coded bits are packed into words once; each point is then looked up by
// its bits in the two stream-parser blocks it takes them from, either into an
// array of points or straight onto the rows of a grid column with its tone's
// factors.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "baseband/numeric/complex_types.h"
#include "baseband/tx/data/data_grid_tones.h"

namespace ZD::wlan::internal {

// One encoder's coded bits packed (bit k of the run is bit k % 64 of word
// k / 64), read as perStream points of each of nss streams of nbpscs bits.
struct PackedStreams {
    const std::uint64_t* words = nullptr;
    const creal_T* pointsByIndex = nullptr;  // the point of each index of its parser groups' bits
    int nss = 0;
    int nbpscs = 0;
    std::size_t perStream = 0;
};

// Packs the coded bits of one encoder (a bit is 1 when non-zero) into `words`
// (kept by the caller, so that a warm call allocates nothing) and describes
// them in `packed`. Packs nothing and returns false unless nbpscs is 1, 2, 4,
// 6 or 8, nss * nbpscs at most 64, and the bits fill whole points of every
// stream.
bool packOneEncoderStreams(std::span<const signed char> coded, int nss, int nbpscs,
                           std::vector<std::uint64_t>& words, PackedStreams& packed);

// Point j of stream i to points[i * perStream + j]: what parseStreams (one
// encoder, whole blocks) then mapConstellation of each stream give, to the
// bit. `points` holds nss * perStream points at least.
void mapPackedStreams(const PackedStreams& packed, std::span<creal_T> points);

// Both steps; false, with nothing written, where packing refuses or `points`
// is too small.
bool mapOneEncoderStreams(std::span<const signed char> coded, int nss, int nbpscs, std::span<creal_T> points,
                          std::vector<std::uint64_t>& words);

// Points first + d (d = 0 .. count - 1) of stream `stream` onto column[rows[d]]:
// without factors as they are, with them each point p as
// complexProduct(p, rotation d) and, when `phased`, that then times phase d
// (the products fillDataGrid takes). count is at most kMostFactoredTones.
// A generic and an AVX2 form, which give the same values.
using PlaceStreamPoints = void(const PackedStreams& packed, int stream, std::size_t first, int count,
                               const int* rows, const ToneFactors* factors, bool phased, creal_T* column);
void placeStreamPointsGeneric(const PackedStreams& packed, int stream, std::size_t first, int count,
                              const int* rows, const ToneFactors* factors, bool phased, creal_T* column);
void placeStreamPointsAvx2(const PackedStreams& packed, int stream, std::size_t first, int count,
                           const int* rows, const ToneFactors* factors, bool phased, creal_T* column);

// The form this processor runs best.
PlaceStreamPoints* bestPlaceStreamPoints();

}  // namespace ZD::wlan::internal
