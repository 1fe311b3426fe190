// Constellation mapping of coded bits: BPSK and square QAM of 4 to 4096 points
// with the Gray labelling of IEEE 802.11 and unit average power. A group of
// Nbpscs bits, first bit most significant, is the label; the first half of the
// label is the Gray code of the in-phase level counted from the most negative,
// the second half that of the quadrature level counted the same way.
#pragma once

#include <span>

#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

namespace ZD {

namespace wlan::internal {

// The label carried by each constellation point k (points in the order of the
// reference constellation: in-phase level major, quadrature from + to -), for
// Nbpscs 2, 4, 6, 8, 10 and 12. Built once; never changes.
std::span<const double> qamLabelTable(int nbpscs);

// The point that carries each label of nbpscs bits (1: BPSK, -1 and +1; 2 to
// 12 as mapConstellation maps them): 2^nbpscs points, built once.
std::span<const creal_T> pointsByLabel(int nbpscs);

// Maps bits.size() / nbpscs groups into `points` (nbpscs 1: 2b - 1). A bit is
// 1 when non-zero. Allocates nothing.
void mapConstellation(std::span<const signed char> bits, int nbpscs, std::span<creal_T> points);

// Maps bits as mapConstellation maps them after a block interleaver, without
// writing the interleaved bits: `bits` holds `columns` columns of `rows`
// rows, each a run of blocks of N = sources.size() / columns bits, and
// interleaved bit k of a block of column m is the block's bit
// sources[m * N + k]. The points of every block follow one another, column
// after column. Maps nothing and returns false unless every column is whole
// blocks and N whole groups of nbpscs bits.
bool mapInterleavedConstellation(std::span<const signed char> bits, int rows, int columns,
                                 std::span<const int> sources, int nbpscs, std::span<creal_T> points);

}  // namespace wlan::internal

// [d1 x d2 x d3] bits into [d1/Nbpscs x d2 x d3] points.
void wlanConstellationMap(const coder::array<signed char, 3>& bits, double nbpscs,
                          coder::array<creal_T, 3>& points);
// [d1 x d2 x d3 x d4] bits into [d1/Nbpscs x d2 x d3 x d4] points.
void wlanConstellationMap(const coder::array<signed char, 4>& bits, double nbpscs,
                          coder::array<creal_T, 4>& points);

namespace comm::internal::qam {

// floor(numel / log2 M) points of the bit vector under the label table.
void modulate(const coder::array<signed char, 1>& bits, double M,
              const coder::array<double, 1>& labelTable, coder::array<creal_T, 1>& points);
// The 0-based constellation position that carries each label.
void processSymbols(const coder::array<unsigned int, 3>& labels, double M,
                    const coder::array<double, 1>& labelTable,
                    coder::array<unsigned int, 3>& positions);

}  // namespace comm::internal::qam

}  // namespace ZD
