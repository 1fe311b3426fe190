/*
 * Lays out a prototype's information columns as a block list and as a table of shifts per lane,
 * and computes the row sums from the list in plain 64-bit words. describeLdpcInfoPart has to fill
 * the part before a kernel reads it; the kernels leave it unchanged and write only to the caller's
 * words and sums.
 */
#include "baseband/fec/ldpc/ldpc_info_sums.h"

#include <stdexcept>

namespace ZD::wlan::internal {

void describeLdpcInfoPart(const LdpcCode& code, LdpcInfoPart& part)
{
    const int mb = code.blockRows;
    // The row limit sizes the kernels' accumulators, and 128 is the width of an LdpcBlock.
    if (mb > kLdpcMaxBlockRows || code.expansion > 128) {
        throw std::logic_error("LDPC prototype larger than the block encoder holds");
    }
    part.z = code.expansion;
    part.blockRows = mb;
    part.infoCols = code.blockCols - mb;
    part.blocks.clear();
    part.columnEnds.clear();
    part.columnShifts.assign(static_cast<std::size_t>(part.infoCols) * kLdpcInfoRowLanes, kLdpcNoBlock);
    for (int c = 0; c < part.infoCols; ++c) {
        // The table is stored by columns, mb entries each, information columns first; a negative
        // entry means no block.
        const signed char* column = code.table + c * mb;
        for (int r = 0; r < mb; ++r) {
            if (column[r] < 0) continue;
            // Row 3 with shift 17 is stored as 3 * 256 + 17 = 785.
            part.blocks.push_back(static_cast<std::uint16_t>((r << 8) | column[r]));
            part.columnShifts[static_cast<std::size_t>(c) * kLdpcInfoRowLanes + r] =
                static_cast<std::uint8_t>(column[r]);
        }
        part.columnEnds.push_back(static_cast<int>(part.blocks.size()));
    }
}

// The payload packed and padded with zero words, each block column's
// doubled block in four words, each listed block's rotation the two words at
// its shift shifted together into the row's two words of sums; the masks
// applied to the sums at the end.
void ldpcInfoSumsGeneric(const LdpcInfoPart& part, const signed char* info, int payload, std::uint64_t* words,
                         LdpcBlock* sums)
{
    const int z = part.z;
    const int wordCount = part.infoCols * z / 64 + 3;
    packLdpcBitsGeneric(info, payload, words);  // zeros up to word payload / 64 + 2
    // Stale words from an earlier codeword would otherwise count as information bits. A payload of
    // 100 is cleared through word 3 by the packer, so this starts at word 4.
    for (int w = payload / 64 + 3; w < wordCount; ++w) words[w] = 0;
    std::uint64_t low[kLdpcMaxBlockRows] = {};
    std::uint64_t high[kLdpcMaxBlockRows] = {};
    const std::uint16_t* blocks = part.blocks.data();
    for (int c = 0, e = 0; c < part.infoCols; ++c) {
        const LdpcBlock x = ldpcBlockAt(words, c * z, z);
        const LdpcBlock first = z == 128 ? x : x | (x << z);
        // Receives what x << z pushes past bit 127: for z = 81, bits 47 to 80 of x. The case z =
        // 128 is separate because a shift by 128 is undefined.
        const LdpcBlock second = z == 128 ? x : x >> (128 - z);
        const std::uint64_t doubled[4] = {static_cast<std::uint64_t>(first), static_cast<std::uint64_t>(first >> 64),
                                          static_cast<std::uint64_t>(second), static_cast<std::uint64_t>(second >> 64)};
        for (const int end = part.columnEnds[static_cast<std::size_t>(c)]; e < end; ++e) {
            const int r = blocks[e] >> 8;
            const int p = blocks[e] & 0xFF;
            // Shift 70 starts at word 1 with s = 6 and reads words 1 to 3; p stays below 128, so
            // d[2] never passes doubled[3].
            const std::uint64_t* d = doubled + (p >> 6);
            const int s = p & 63;
            // (d[1] << 1) << (63 - s) is d[1] << (64 - s), and nothing for s = 0.
            low[r] ^= (d[0] >> s) | ((d[1] << 1) << (63 - s));
            high[r] ^= (d[1] >> s) | ((d[2] << 1) << (63 - s));
        }
    }
    // Bits from z upwards are leftovers of the second copy; XOR never carries them downwards, so
    // one mask at the end is enough.
    const LdpcBlock mask = z == 128 ? ~LdpcBlock(0) : (LdpcBlock(1) << z) - 1;
    for (int r = 0; r < part.blockRows; ++r) sums[r] = ((static_cast<LdpcBlock>(high[r]) << 64) | low[r]) & mask;
}

const numeric::KernelRegistry<LdpcInfoSums, 3>& ldpcInfoSumKernels()
{
    static constexpr numeric::KernelRegistry<LdpcInfoSums, 3> registry({{
        {"generic", numeric::InstructionSet::generic, &ldpcInfoSumsGeneric},
        {"avx2", numeric::InstructionSet::avx2, &ldpcInfoSumsAvx2},
        {"avx512", numeric::InstructionSet::avx512, &ldpcInfoSumsAvx512},
    }});
    return registry;
}

}  // namespace ZD::wlan::internal
