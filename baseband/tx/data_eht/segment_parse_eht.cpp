/*
 * Deals the coded bits of each spatial stream out to the 80 MHz subblocks of a large RU. The
 * parameters of the RU are first turned into a layout, which says where in one symbol each
 * subblock's bits lie, and the copying then applies that layout to every symbol and stream. A
 * symbol consists of regular rounds, in which every subblock takes one block, followed by extra
 * rounds for the flagged subblocks alone. All consistency checks sit in the layout and the entry
 * function; the copying itself checks nothing and relies on them.
 */
#include "baseband/tx/data_eht/segment_parse_eht.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

#include "baseband/config/parameters/segment_parser_eht.h"
#include "baseband/tx/data/data_field_common.h"

namespace ZD::wlan::internal {

namespace {

[[noreturn]] void refuse(const std::string& reason)
{
    throw std::invalid_argument("EHT segment parser: " + reason);
}

bool isWholeCount(double v)
{
    // The upper bound is the largest int, so a value that passes can be cast to int without
    // overflow. NaN and infinity fail.
    return std::isfinite(v) && v >= 0.0 && v == std::floor(v) && v <= 2147483647.0;
}

std::string describeList(const coder::array<double, 2>& list)
{
    std::string text = "[";
    for (int k = 0; k < list.numel(); ++k) text += (k == 0 ? "" : " ") + describeValue(list[k]);
    return text + "]";
}

// count bits in blocks of `block`, one block every `stride` bits from `src`.
void copyBlocks(const signed char* src, int stride, int block, int count, signed char* dst)
{
    // The source advances by the stride while the destination is filled without gaps. Block 2,
    // stride 6 and count 5 read positions 0, 1, 6, 7 and 12, the last block being cut short. A
    // count of 0 reads nothing.
    for (int done = 0; done < count; done += block, src += stride) {
        std::copy_n(src, std::min(block, count - done), dst + done);
    }
}

// The same for blocks of B bits, B known here: whole blocks copied as moves
// of B bytes rather than calls.
template <int B>
void copyFixedBlocks(const signed char* src, int stride, int count, signed char* dst)
{
    int done = 0;
    for (; done + B <= count; done += B, src += stride) std::memcpy(dst + done, src, B);
    // At most B - 1 bits are left here. They are copied one short block long, so nothing is read
    // beyond the requested count.
    if (done < count) std::copy_n(src, count - done, dst + done);
}

// The block sizes of the constellations (half their bits, at least one).
void copyRounds(const signed char* src, int stride, int block, int count, signed char* dst)
{
    switch (block) {
        case 1: return copyFixedBlocks<1>(src, stride, count, dst);
        case 2: return copyFixedBlocks<2>(src, stride, count, dst);
        case 3: return copyFixedBlocks<3>(src, stride, count, dst);
        case 4: return copyFixedBlocks<4>(src, stride, count, dst);
        case 5: return copyFixedBlocks<5>(src, stride, count, dst);
        case 6: return copyFixedBlocks<6>(src, stride, count, dst);
        // Other block sizes give the same arrangement through the general loop, so the cases above
        // affect speed and not the result.
        default: return copyBlocks(src, stride, block, count, dst);
    }
}

}  // namespace

// Works out the layout of one symbol of one stream. As a running example take block sizes 1 and 2,
// coded bits 936 and 1960, a flag on the second subblock and 88 extra bits. The regular bits are
// then 936 and 1872, which both make 936 rounds.
EhtSubblockLayout ehtSubblockLayout(const coder::array<double, 2>& blockSizes,
                                    const coder::array<double, 2>& extraFlags,
                                    const coder::array<double, 2>& codedBits, int ncbpss, double extraBits)
{
    EhtSubblockLayout layout;
    layout.count = blockSizes.numel();
    // The list lengths must agree before the loop below indexes all three with the same counter.
    if (layout.count < 1 || layout.count > EhtSubblockLayout::kMaxSubblocks ||
        extraFlags.numel() != layout.count || codedBits.numel() != layout.count) {
        refuse("subblock lists of " + std::to_string(blockSizes.numel()) + ", " +
               std::to_string(extraFlags.numel()) + " and " + std::to_string(codedBits.numel()) +
               " entries describe no 1 to 4 subblocks");
    }
    if (!isWholeCount(extraBits)) refuse("extra bits " + describeValue(extraBits) + " are no whole count");
    bool anyExtra = false;
    int unflagged = -1;
    for (int l = 0; l < layout.count; ++l) {
        if (!isWholeCount(blockSizes[l]) || blockSizes[l] < 1.0) {
            refuse("block size " + describeValue(blockSizes[l]) + " is no positive whole count");
        }
        if (!isWholeCount(codedBits[l])) refuse("subblock bits " + describeValue(codedBits[l]) + " are no whole count");
        layout.blockSize[l] = static_cast<int>(blockSizes[l]);
        layout.codedBits[l] = static_cast<int>(codedBits[l]);
        const bool flagged = extraFlags[l] > 0.5;  // NaN counts as no flag
        anyExtra = anyExtra || flagged;
        if (!flagged && unflagged < 0) unflagged = l;
        // Only a flagged subblock gives up the extra bits; in the example 1960 - 88 leaves 1872
        // for the regular rounds.
        layout.regularBits[l] = layout.codedBits[l] - (flagged ? static_cast<int>(extraBits) : 0);
        if (layout.regularBits[l] < 0) {
            refuse("subblock of " + std::to_string(layout.codedBits[l]) + " bits cannot keep " +
                   describeValue(extraBits) + " extra bits");
        }
        // The running sum is the block's offset within a round and, after the loop, the length of
        // a whole round. The example gives offsets 0 and 1 and a round of 3 bits.
        layout.roundOffset[l] = layout.roundBits;
        layout.roundBits += layout.blockSize[l];
    }
    if (anyExtra && unflagged < 0) refuse("every subblock has extra bits, none sets the regular rounds");

    const int reference = unflagged < 0 ? 0 : unflagged;
    // The division may drop a remainder, but the loop below compares every subblock, this one
    // included, with rounds times block size. 937 bits in blocks of 2 give 468 rounds, or 936
    // bits, and are refused.
    const int rounds = layout.regularBits[reference] / layout.blockSize[reference];
    const long long regularEnd = static_cast<long long>(rounds) * layout.roundBits;
    // The extra parts: the same number of rounds for every flagged subblock,
    // only the last one's final block may be short.
    int extraRounds = 0;
    int lastFlagged = -1;
    for (int l = 0; l < layout.count; ++l) {
        if (layout.regularBits[l] != rounds * layout.blockSize[l]) {
            refuse("subblock " + std::to_string(l + 1) + " of " + std::to_string(layout.regularBits[l]) +
                   " regular bits does not fill " + std::to_string(rounds) + " rounds of " +
                   std::to_string(layout.blockSize[l]));
        }
        const int extra = layout.codedBits[l] - layout.regularBits[l];
        // A subblock without extra bits takes no place in the extra rounds, and its copy of the
        // extra part later has a length of 0.
        if (extra == 0) continue;
        // Rounds up: 88 bits in blocks of 2 make 44 rounds, while 9 bits in blocks of 4 make 3,
        // the last one holding a single bit.
        const int extraRoundsHere = (extra + layout.blockSize[l] - 1) / layout.blockSize[l];
        if (lastFlagged >= 0) {
            const int previous = layout.codedBits[lastFlagged] - layout.regularBits[lastFlagged];
            // All extra blocks are read with one common stride. A short block before the last
            // flagged subblock would shift the bits behind it, so each earlier one must fill its
            // rounds completely.
            if (extraRoundsHere != extraRounds || previous != extraRounds * layout.blockSize[lastFlagged]) {
                refuse("subblock " + std::to_string(l + 1) + " of " + std::to_string(extra) +
                       " extra bits does not share the extra rounds of the subblock before it");
            }
        }
        extraRounds = extraRoundsHere;
        lastFlagged = l;
        // The offset counts from the start of the symbol, behind all regular rounds; in the
        // example it is 936 x 3 = 2808.
        layout.extraOffset[l] = static_cast<int>(regularEnd) + layout.extraRoundBits;
        layout.extraRoundBits += layout.blockSize[l];
    }
    long long used = regularEnd;
    if (lastFlagged >= 0) {
        const int lastExtra = layout.codedBits[lastFlagged] - layout.regularBits[lastFlagged];
        // Adds the full extra rounds, then the last round up to its final block, then what that
        // block really holds. The example gives 2808 + 43 x 2 + 0 + 2 = 2896, the sum of 936 and
        // 1960.
        used += static_cast<long long>(extraRounds - 1) * layout.extraRoundBits +
                (layout.extraRoundBits - layout.blockSize[lastFlagged]) +
                (lastExtra - (extraRounds - 1) * layout.blockSize[lastFlagged]);
    }
    // Equality means that the subblocks together use each bit of the symbol's stream once, and
    // that no read runs into the next symbol.
    if (used != ncbpss) {
        refuse("the subblocks take " + std::to_string(used) + " bits of a symbol's " + std::to_string(ncbpss) +
               " per stream");
    }
    return layout;
}

// The subblock index counts from 0, whereas the refusal messages count from 1. The input must hold
// nsym x ncbpss bits for each stream and the output nsym times the subblock's coded bits; the
// caller sizes both.
void parseEhtSubblock(std::span<const signed char> bits, int nsym, int ncbpss, int nss,
                      const EhtSubblockLayout& layout, int l, std::span<signed char> out)
{
    const int n = layout.codedBits[l];
    const int regular = layout.regularBits[l];
    const int block = layout.blockSize[l];
    const long long inRows = static_cast<long long>(nsym) * ncbpss;
    const long long outRows = static_cast<long long>(nsym) * n;
    for (int ss = 0; ss < nss; ++ss) {
        for (int sym = 0; sym < nsym; ++sym) {
            const signed char* in = bits.data() + ss * inRows + static_cast<long long>(sym) * ncbpss;
            signed char* dst = out.data() + ss * outRows + static_cast<long long>(sym) * n;
            // In the example the second subblock reads positions 1, 2, 4, 5 and so on up to 2807,
            // then 2808 to 2895 as its extra part. The extra bits are placed behind the regular
            // ones within the same symbol, so each symbol's output stays contiguous.
            copyRounds(in + layout.roundOffset[l], layout.roundBits, block, regular, dst);
            copyRounds(in + layout.extraOffset[l], layout.extraRoundBits, block, n - regular, dst + regular);
        }
    }
}

double ehtSegmentParseBits(const coder::array<signed char, 2>& bits, double ncbps, double nbpscs,
                           const coder::array<double, 2>& ruSizes, bool dcm,
                           coder::array<EhtSubblockBits, 2>& subblocks,
                           coder::array<double, 2>& subblockRuSizes, coder::array<double, 2>& blockSizes,
                           coder::array<double, 2>& extraFlags, coder::array<double, 2>& fullPositions,
                           coder::array<double, 2>& otherPositions, coder::array<double, 2>& codedBits)
{
    const int nss = bits.size(1);
    if (nss < 1) refuse("coded bits of " + std::to_string(nss) + " spatial streams");
    // Being at least 1 and a multiple of the stream count, NCBPS gives at least one bit per
    // stream, so the remainder by it below cannot divide by zero.
    if (!isWholeCount(ncbps) || ncbps < 1.0 || std::fmod(ncbps, nss) != 0.0) {
        refuse("NCBPS " + describeValue(ncbps) + " is no positive multiple of " + std::to_string(nss) +
               " spatial streams");
    }
    const int ncbpss = static_cast<int>(ncbps) / nss;
    const int rows = bits.size(0);
    if (rows % ncbpss != 0) {
        refuse(std::to_string(rows) + " coded bits per stream are no whole number of symbols of " +
               std::to_string(ncbpss));
    }
    constexpr double kConstellationBits[] = {1, 2, 4, 6, 8, 10, 12};
    if (std::find(std::begin(kConstellationBits), std::end(kConstellationBits), nbpscs) == std::end(kConstellationBits)) {
        refuse("NBPSCS " + describeValue(nbpscs) + " is no constellation's bits per subcarrier");
    }
    // A count of 0 reports a combination of RU sizes that has no subblock division. Otherwise the
    // lists filled here are the input of the layout below and stay available to the caller.
    const double count = ehtSegmentParserParameters(ruSizes, nbpscs, dcm, subblockRuSizes, blockSizes, extraFlags,
                                                    fullPositions, otherPositions, codedBits);
    if (count == 0.0) refuse("RU sizes " + describeList(ruSizes) + " form no RU or MRU of 80 MHz subblocks");

    // The extra part: the bits of the 44 data subcarriers of a 996-tone RU
    // beyond its four 242-tone units.
    const double extraBits = 44.0 * (dcm ? nbpscs / 2.0 : nbpscs);
    // The layout is the same for every symbol and stream, so it is computed and checked once,
    // before any output is resized.
    const EhtSubblockLayout layout = ehtSubblockLayout(blockSizes, extraFlags, codedBits, ncbpss, extraBits);
    const int nsym = rows / ncbpss;
    subblocks.set_size(1, layout.count);
    for (int l = 0; l < layout.count; ++l) {
        coder::array<signed char, 2>& out = subblocks[l].f1;
        // Without symbols the subblocks come out with zero rows, and the copy loops do not run.
        out.set_size(nsym * layout.codedBits[l], nss);
        parseEhtSubblock(std::span<const signed char>(bits.data(), static_cast<std::size_t>(bits.numel())), nsym,
                         ncbpss, nss, layout, l,
                         std::span<signed char>(out.data(), static_cast<std::size_t>(out.numel())));
    }
    return count;
}

}  // namespace ZD::wlan::internal
