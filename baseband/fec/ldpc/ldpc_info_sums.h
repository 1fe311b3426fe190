// The information part's sums of the LDPC block encoder: for one codeword,
// per block row of the prototype, the XOR of its information blocks each
// rotated by its shift. A generic form walking a list of the shifted blocks,
// an AVX2 form taking four block rows of a block column at once and an
// AVX-512 form taking all of them, which give the same sums, are listed in
// one registry.
#pragma once

#include <cstdint>
#include <vector>

#include "baseband/fec/ldpc/ldpc_encoder_bits.h"
#include "baseband/fec/ldpc/ldpc_prototypes.h"
#include "baseband/numeric/kernel_registry.h"

namespace ZD::wlan::internal {

constexpr int kLdpcMaxBlockRows = 12;     // the most block rows of any of the codes
constexpr int kLdpcInfoRowLanes = 16;     // block rows a block column's shifts are laid out over
constexpr std::uint8_t kLdpcNoBlock = 0xFF;  // a lane without a block

// A code's information part in both forms the kernels read.
struct LdpcInfoPart {
    int z = 0;          // Z, at most 128
    int blockRows = 0;  // mb, at most kLdpcMaxBlockRows
    int infoCols = 0;   // nb - mb
    // Block column after block column, each shifted block as (block row <<
    // 8 | shift), and the end of each block column's run in that list.
    std::vector<std::uint16_t> blocks;
    std::vector<int> columnEnds;
    // kLdpcInfoRowLanes entries per block column: the shift of its block in
    // each block row, kLdpcNoBlock where it has none (and past mb).
    std::vector<std::uint8_t> columnShifts;
};

// The information part of a code. Throws std::logic_error for a prototype
// larger than the kernels hold.
void describeLdpcInfoPart(const LdpcCode& code, LdpcInfoPart& part);

// The z bits of the packed stream that begin at bit `first` (the two words
// after that bit's word readable).
inline LdpcBlock ldpcBlockAt(const std::uint64_t* words, int first, int z)
{
    const int w = first >> 6;
    const int shift = first & 63;
    std::uint64_t lo = words[w];
    std::uint64_t hi = words[w + 1];
    if (shift != 0) {
        lo = (lo >> shift) | (hi << (64 - shift));
        hi = (hi >> shift) | (words[w + 2] << (64 - shift));
    }
    const LdpcBlock mask = z == 128 ? ~LdpcBlock(0) : (LdpcBlock(1) << z) - 1;
    return ((static_cast<LdpcBlock>(hi) << 64) | lo) & mask;
}

// The sums of one codeword, sums[r] for block r < mb, whose information bits
// are the `payload` (at most K) elements at info (any non-zero one a 1) and
// zeros up to K; the elements past the payload are not read. Block x's
// rotation by p (element i of the product element (i + p) mod z of x) is the
// z bits from bit p of x laid out twice over, x | x << z. `words` is room for
// K / 64 + 3 words of packed bits, which a form may use.
using LdpcInfoSums = void(const LdpcInfoPart& part, const signed char* info, int payload, std::uint64_t* words,
                          LdpcBlock* sums);
void ldpcInfoSumsGeneric(const LdpcInfoPart& part, const signed char* info, int payload, std::uint64_t* words,
                         LdpcBlock* sums);
void ldpcInfoSumsAvx2(const LdpcInfoPart& part, const signed char* info, int payload, std::uint64_t* words,
                      LdpcBlock* sums);
void ldpcInfoSumsAvx512(const LdpcInfoPart& part, const signed char* info, int payload, std::uint64_t* words,
                        LdpcBlock* sums);

const numeric::KernelRegistry<LdpcInfoSums, 3>& ldpcInfoSumKernels();

}  // namespace ZD::wlan::internal
