// Frequency subblocks of an EHT RU or multiple RU of 1480 tones or more: per
// symbol and stream, the coded bits are dealt to the 80 MHz subblocks in rounds
// of blocks proportional to their 242-tone units. In an MRU that mixes sizes,
// the last 44 data subcarriers' bits of every 996-tone subblock stay out of the
// rounds and are dealt afterwards, round-robin over the 996-tone subblocks.
#pragma once

#include <array>
#include <span>

#include "baseband/numeric/coder_array.h"

namespace ZD::wlan::internal {

// The coded bits of one subblock: (nsym * codedBits) x nss.
struct EhtSubblockBits {
    coder::array<signed char, 2> f1;
};

// Where each subblock's bits sit within the coded bits of one symbol of one
// stream: a regular part in blocks of blockSize every roundBits bits from
// roundOffset, then an extra part in blocks of blockSize every extraRoundBits
// bits from extraOffset.
struct EhtSubblockLayout {
    static constexpr int kMaxSubblocks = 4;
    int count = 0;
    int roundBits = 0;
    int extraRoundBits = 0;
    std::array<int, kMaxSubblocks> blockSize{};
    std::array<int, kMaxSubblocks> codedBits{};
    std::array<int, kMaxSubblocks> regularBits{};
    std::array<int, kMaxSubblocks> roundOffset{};
    std::array<int, kMaxSubblocks> extraOffset{};
};

// The layout from the subblock parameter lists of a composition (block sizes,
// extra-bit flags, coded bits per subblock), for ncbpss coded bits per symbol
// and stream and `extraBits` bits (44 data subcarriers' worth) in the extra
// part of every flagged subblock. The regular rounds start after the bits an
// unflagged subblock takes in all its rounds; the flagged subblocks share them
// in list order. Throws std::invalid_argument unless the blocks cover the
// ncbpss bits exactly once: every subblock the same number of whole regular
// rounds, every flagged one the same number of extra rounds, of which only the
// last flagged subblock's final block may be short.
EhtSubblockLayout ehtSubblockLayout(const coder::array<double, 2>& blockSizes,
                                    const coder::array<double, 2>& extraFlags,
                                    const coder::array<double, 2>& codedBits, int ncbpss, double extraBits);

// bits: (nsym * ncbpss) x nss, column-major; out: (nsym * codedBits[l]) x nss,
// the bits of subblock l. Allocates nothing.
void parseEhtSubblock(std::span<const signed char> bits, int nsym, int ncbpss, int nss,
                      const EhtSubblockLayout& layout, int l, std::span<signed char> out);

// bits: (nsym * NCBPS / nss) x nss stream-parsed coded bits of one user. Fills
// the L subblocks' bits and the six subblock parameter lists of the RU-size
// list, and returns L. Throws std::invalid_argument naming the value for no
// streams, an NCBPS that is not a positive multiple of the stream count, a row
// count that is not whole symbols, an NBPSCS of no constellation, an RU-size
// list that is no composition of subblocks, and an NCBPS other than the
// subblocks' coded bits.
double ehtSegmentParseBits(const coder::array<signed char, 2>& bits, double ncbps, double nbpscs,
                           const coder::array<double, 2>& ruSizes, bool dcm,
                           coder::array<EhtSubblockBits, 2>& subblocks,
                           coder::array<double, 2>& subblockRuSizes, coder::array<double, 2>& blockSizes,
                           coder::array<double, 2>& extraFlags, coder::array<double, 2>& fullPositions,
                           coder::array<double, 2>& otherPositions, coder::array<double, 2>& codedBits);

}  // namespace ZD::wlan::internal
