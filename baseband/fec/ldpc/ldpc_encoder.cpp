#include "baseband/fec/ldpc/ldpc_encoder.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include "baseband/fec/ldpc/ldpc_encoder_bits.h"
#include "baseband/fec/ldpc/ldpc_parity_check.h"

namespace ZD {
namespace {

// Flips y at the rows of column i of a column-list matrix (entries 0 or 1).
template <class Bit>
inline void flipColumn(Bit* y, const int* rows, const int* starts, const int* counts, int i)
{
    const int* r = rows + starts[i];
    const int count = counts[i];  // read once: y may alias it for the compiler
    for (int t = 0; t < count; ++t) y[r[t]] = y[r[t]] != Bit(0) ? Bit(0) : Bit(1);
}

// Flips y at the rows of column i when `bit` is 1: integer entries 0 or 1 take
// the bit added modulo 2 without a branch on it, others the flip.
template <class Bit>
inline void addColumn(Bit* y, const int* rows, const int* starts, const int* counts, int i, bool bit)
{
    if constexpr (std::is_integral_v<Bit>) {
        const Bit b = bit ? Bit(1) : Bit(0);
        const int* r = rows + starts[i];
        const int count = counts[i];
        for (int t = 0; t < count; ++t) y[r[t]] = static_cast<Bit>(y[r[t]] ^ b);
    } else if (bit) {
        flipColumn(y, rows, starts, counts, i);
    }
}

// y = A * x (y pre-cleared by the caller).
template <class Bit>
void multiplyGF2(const signed char* x, int cols, const int* rows, const int* starts, const int* counts, Bit* y)
{
    for (int i = 0; i < cols; ++i) addColumn(y, rows, starts, counts, i, x[i] != 0);
}

// T * z = x in place, x holding 0 or 1.
template <class Bit>
void substituteGF2(Bit* x, int n, const int* rows, const int* starts, const int* counts, int shape)
{
    if (shape == 1) {
        for (int i = 0; i < n; ++i) addColumn(x, rows, starts, counts, i, x[i] != Bit(0));
    } else {
        for (int i = n - 1; i >= 0; --i) addColumn(x, rows, starts, counts, i, x[i] != Bit(0));
    }
}

// Refuses column lists that would reach outside their vectors.
void checkColumnLists(int cols, int rows, const coder::array<int, 1>& rowIndices,
                      const coder::array<int, 2>& columnStarts, const coder::array<int, 2>& columnCounts)
{
    if (columnStarts.numel() < cols || columnCounts.numel() < cols) {
        throw std::invalid_argument("GF(2) column lists cover fewer columns than the vector has");
    }
    for (int i = 0; i < cols; ++i) {
        const int start = columnStarts[i];
        const int count = columnCounts[i];
        if (count <= 0) continue;
        if (start < 0 || start + count > rowIndices.numel()) {
            throw std::invalid_argument("GF(2) column lists: column outside the row list");
        }
        for (int t = 0; t < count; ++t) {
            if (rowIndices[start + t] < 0 || rowIndices[start + t] >= rows) {
                throw std::invalid_argument("GF(2) column lists: row outside the vector");
            }
        }
    }
}

// Grows the work vectors to M entries.
void growWork(LdpcEncoderWork& work, int m)
{
    if (work.sums.size() < static_cast<std::size_t>(m)) {
        work.sums.resize(static_cast<std::size_t>(m));
        work.ordered.resize(static_cast<std::size_t>(m));
    }
}

// The parity bits from the information part's sums A * x (in work.sums, 0 or
// 1 each): the factors' substitutions, the result written to out.
void solveParity(const LdpcEncoderFactors& e, int m, LdpcEncoderWork& work, signed char* out)
{
    unsigned char* y = work.sums.data();
    unsigned char* solved = y;
    if (e.rowOrder[0] >= 0) {
        unsigned char* z = work.ordered.data();
        if (e.method == 0) {
            for (int j = 0; j < m; ++j) {
                addColumn(y, e.lowerRowIndex.data(), e.lowerColStart.data(), e.lowerColSum.data(), j, y[j] != 0);
            }
        }
        for (int j = 0; j < m; ++j) z[j] = y[e.rowOrder[j]];
        solved = z;
    }
    substituteGF2(solved, m, e.parityRowIndex.data(), e.parityColStart.data(), e.parityColSum.data(), e.method);
    for (int j = 0; j < m; ++j) out[j] = static_cast<signed char>(solved[j]);
}

}  // namespace

void GF2MatrixMul(const coder::array<signed char, 1>& x, double numRows, const coder::array<int, 1>& rowIndices,
                  const coder::array<int, 2>& columnStarts, const coder::array<int, 2>& columnCounts,
                  coder::array<double, 1>& y)
{
    const int rows = static_cast<int>(numRows);
    checkColumnLists(x.numel(), rows, rowIndices, columnStarts, columnCounts);
    y.set_size(rows);
    std::fill(y.begin(), y.end(), 0.0);
    multiplyGF2(x.data(), x.numel(), rowIndices.data(), columnStarts.data(), columnCounts.data(), y.data());
}

void GF2Subst(coder::array<signed char, 1>& x, const coder::array<int, 1>& rowIndices,
              const coder::array<int, 2>& columnStarts, const coder::array<int, 2>& columnCounts, signed char shape)
{
    checkColumnLists(x.numel(), x.numel(), rowIndices, columnStarts, columnCounts);
    for (signed char& b : x) b = b != 0 ? 1 : 0;
    substituteGF2(x.data(), x.numel(), rowIndices.data(), columnStarts.data(), columnCounts.data(), shape);
}

void encodeLdpcCodewords(const coder::array<signed char, 2>& info, const ldpcEncoderConfig& config,
                         coder::array<signed char, 2>& parity, LdpcEncoderWork& work)
{
    if (!config.isEncodable()) {
        throw std::runtime_error("LDPC encoder configuration holds no encoder (singular parity part)");
    }
    const int k = static_cast<int>(config.infoBitCount);
    const int m = static_cast<int>(config.parityBitCount);
    if (info.size(0) != k) {
        throw std::invalid_argument("LDPC encoder expects " + std::to_string(k) + " information bits per codeword, got " +
                                    std::to_string(info.size(0)));
    }
    const int codewords = info.size(1);
    parity.set_size(m, codewords);
    const LdpcEncoderFactors& e = config.encoding;
    growWork(work, m);
    for (int c = 0; c < codewords; ++c) {
        unsigned char* y = work.sums.data();
        std::fill(y, y + m, 0);
        multiplyGF2(info.data() + static_cast<long>(c) * k, k, e.infoRowIndex.data(), e.infoColStart.data(),
                    e.infoColSum.data(), y);
        solveParity(e, m, work, parity.data() + static_cast<long>(c) * m);
    }
}

void ldpcEncode(const coder::array<signed char, 2>& info, const ldpcEncoderConfig& config,
                coder::array<signed char, 2>& parity)
{
    // A call without an encoder state brings its own work vectors.
    LdpcEncoderWork work;
    encodeLdpcCodewords(info, config, parity, work);
}

namespace wlan::internal {

void ldpcEncodeCore_init(LdpcEncoderCache& cache)
{
    for (bool& flag : cache.ldpcEncoderConfigured) flag = false;
    for (bool& flag : cache.parityFormExamined) flag = false;
}

const ldpcEncoderConfig& ldpcEncoderConfigFor(LdpcEncoderCache& cache, int codeIndex)
{
    ldpcEncoderConfig& config = cache.configs[codeIndex];
    if (!cache.ldpcEncoderConfigured[codeIndex]) {
        const LdpcCode& code = ldpcCode(codeIndex);
        sparse h;
        buildParityCheckMatrix(codeIndex, h);
        config.derive(h, code.infoBits(), code.parityBits());
        if (!config.isEncodable()) {
            throw std::runtime_error("LDPC encoder configuration of rate " + std::to_string(code.rateNum) + "/" +
                                     std::to_string(code.rateDen) + ", N = " + std::to_string(code.codewordLength) +
                                     " failed: parity part is singular over GF(2)");
        }
        cache.ldpcEncoderConfigured[codeIndex] = true;
    }
    return config;
}

namespace {

using Block = LdpcBlock;  // every Z is at most 81

// The block times the identity with its columns shifted right by p: element i
// of the product is element (i + p) mod z of the block.
Block rotated(Block v, int p, int z, Block mask)
{
    return p == 0 ? v : ((v >> p) | (v << (z - p))) & mask;
}

Block blockMask(int z) { return z == 128 ? ~Block(0) : (Block(1) << z) - 1; }

// The shift t of a parity part made of one first column and a dual diagonal
// (block column j >= 1 holding unshifted identities at block rows j - 1 and
// j) whose first column's shifts cancel in pairs but for one, t; -1 for a
// parity part of another form.
int dualDiagonalShift(const LdpcCode& code)
{
    const int z = code.expansion;
    const int mb = code.blockRows;
    const signed char* first = code.table + (code.blockCols - mb) * mb;
    for (int j = 1; j < mb; ++j) {
        const signed char* column = first + j * mb;
        for (int r = 0; r < mb; ++r) {
            if (column[r] != ((r == j - 1 || r == j) ? 0 : -1)) return -1;
        }
    }
    int unpaired = -1;
    int count[128] = {};
    for (int r = 0; r < mb; ++r) {
        if (first[r] >= 0) ++count[first[r]];
    }
    for (int t = 0; t < z; ++t) {
        if (count[t] % 2 == 0) continue;
        if (unpaired >= 0) return -1;
        unpaired = t;
    }
    return unpaired;
}

// The parity blocks of a dual-diagonal parity part whose first column's
// unpaired shift is t: summing all block rows leaves P^t p0 = the sum of all
// sums; each block row in turn then gives the next block.
void solveDualDiagonal(const LdpcCode& code, int unpaired, const Block* sums, Block* parity)
{
    const int z = code.expansion;
    const int mb = code.blockRows;
    const signed char* first = code.table + (code.blockCols - mb) * mb;
    const Block mask = blockMask(z);
    Block total = 0;
    for (int r = 0; r < mb; ++r) total ^= sums[r];
    parity[0] = rotated(total, (z - unpaired) % z, z, mask);
    Block previous = 0;
    for (int r = 0; r + 1 < mb; ++r) {
        Block next = sums[r] ^ previous;
        if (first[r] >= 0) next ^= rotated(parity[0], first[r], z, mask);
        parity[r + 1] = next;
        previous = next;
    }
}

}  // namespace

void ldpcEncodePayloads(LdpcEncoderCache& cache, int codeIndex, const signed char* data, const int* payloads,
                        int codewords, signed char* parity)
{
    const LdpcCode& code = ldpcCode(codeIndex);
    const int k = code.infoBits();
    const int m = code.parityBits();
    LdpcEncoderWork& work = cache.work;
    growWork(work, m);
    const std::size_t wordCount = static_cast<std::size_t>(k / 64 + 3);
    if (work.packed.size() < wordCount) work.packed.resize(wordCount);
    const int z = code.expansion;
    const int mb = code.blockRows;
    if (!cache.parityFormExamined[codeIndex]) {
        describeLdpcInfoPart(code, cache.infoParts[codeIndex]);
        cache.dualDiagonalShift[codeIndex] = dualDiagonalShift(code);
        cache.parityFormExamined[codeIndex] = true;
    }
    const int unpaired = cache.dualDiagonalShift[codeIndex];
    static UnpackLdpcBlocks* const unpackBlocks = ldpcBlockUnpackKernels().best().function;
    static LdpcInfoSums* const infoSums = ldpcInfoSumKernels().best().function;
    const LdpcInfoPart& infoPart = cache.infoParts[codeIndex];
    std::uint64_t* words = work.packed.data();
    for (int c = 0; c < codewords; ++c) {
        const int payload = payloads[c];
        Block sums[kLdpcMaxBlockRows];
        infoSums(infoPart, data, payload, words, sums);
        data += payload;
        signed char* out = parity + static_cast<long>(c) * m;
        if (unpaired >= 0) {
            Block blocks[kLdpcMaxBlockRows];
            solveDualDiagonal(code, unpaired, sums, blocks);
            unpackBlocks(blocks, mb, z, reinterpret_cast<unsigned char*>(out));
        } else {
            // Only a code without the dual-diagonal form needs the derived
            // parity solution.
            unpackBlocks(sums, mb, z, work.sums.data());
            solveParity(ldpcEncoderConfigFor(cache, codeIndex).encoding, m, work, out);
        }
    }
}

void ldpcEncodeCore(LdpcEncoderCache& cache, const coder::array<signed char, 2>& info, double rate,
                    coder::array<signed char, 2>& parity)
{
    const int index = findLdpcCodeByInfoLength(rate, info.size(0));
    if (index < 0) {
        throw std::invalid_argument("no LDPC code of rate " + std::to_string(rate) + " with " +
                                    std::to_string(info.size(0)) + " information bits");
    }
    const LdpcCode& code = ldpcCode(index);
    const int codewords = info.size(1);
    parity.set_size(code.parityBits(), codewords);
    std::vector<int>& payloads = cache.work.payloads;
    payloads.assign(static_cast<std::size_t>(codewords), code.infoBits());
    ldpcEncodePayloads(cache, index, info.data(), payloads.data(), codewords, parity.data());
}

}  // namespace wlan::internal
}  // namespace ZD
