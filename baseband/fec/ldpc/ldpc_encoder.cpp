#include "baseband/fec/ldpc/ldpc_encoder.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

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
    const bool reorder = e.rowOrder[0] >= 0;
    if (work.sums.size() < static_cast<std::size_t>(m)) {
        work.sums.resize(static_cast<std::size_t>(m));
        work.ordered.resize(static_cast<std::size_t>(m));
    }
    unsigned char* y = work.sums.data();
    unsigned char* z = work.ordered.data();
    for (int c = 0; c < codewords; ++c) {
        std::fill(y, y + m, 0);
        multiplyGF2(info.data() + static_cast<long>(c) * k, k, e.infoRowIndex.data(), e.infoColStart.data(),
                    e.infoColSum.data(), y);
        unsigned char* solved = y;
        if (reorder) {
            if (e.method == 0) {
                for (int j = 0; j < m; ++j) {
                    addColumn(y, e.lowerRowIndex.data(), e.lowerColStart.data(), e.lowerColSum.data(), j, y[j] != 0);
                }
            }
            for (int j = 0; j < m; ++j) z[j] = y[e.rowOrder[j]];
            solved = z;
        }
        substituteGF2(solved, m, e.parityRowIndex.data(), e.parityColStart.data(), e.parityColSum.data(), e.method);
        signed char* out = parity.data() + static_cast<long>(c) * m;
        for (int j = 0; j < m; ++j) out[j] = static_cast<signed char>(solved[j]);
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
    for (LdpcGeneratorColumns& g : cache.generators) g = LdpcGeneratorColumns{};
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

// The generator of a code from its encoder: the parity of every unit vector,
// a block of them at a time, then the sums over each group of four.
void deriveGenerator(const ldpcEncoderConfig& config, LdpcEncoderWork& work, LdpcGeneratorColumns& g)
{
    const int k = static_cast<int>(config.infoBitCount);
    const int m = static_cast<int>(config.parityBitCount);
    const int stride = (m + 63) / 64;
    std::vector<std::uint64_t> single(static_cast<std::size_t>(k) * static_cast<std::size_t>(stride), 0);
    constexpr int block = 64;
    coder::array<signed char, 2> units;
    coder::array<signed char, 2> parity;
    for (int first = 0; first < k; first += block) {
        const int count = std::min(block, k - first);
        units.set_size(k, count);
        std::fill(units.begin(), units.end(), static_cast<signed char>(0));
        for (int c = 0; c < count; ++c) units[static_cast<long>(c) * k + first + c] = 1;
        encodeLdpcCodewords(units, config, parity, work);
        for (int c = 0; c < count; ++c) {
            std::uint64_t* column = single.data() + static_cast<std::size_t>(first + c) * stride;
            const signed char* p = parity.data() + static_cast<long>(c) * m;
            for (int j = 0; j < m; ++j) column[j >> 6] |= static_cast<std::uint64_t>(p[j] != 0) << (j & 63);
        }
    }
    const int groups = (k + 3) / 4;
    std::vector<std::uint64_t> table(static_cast<std::size_t>(groups) * 16 * stride, 0);
    for (int q = 0; q < groups; ++q) {
        for (int value = 1; value < 16; ++value) {
            std::uint64_t* entry = table.data() + (static_cast<std::size_t>(q) * 16 + value) * stride;
            for (int b = 0; b < 4 && 4 * q + b < k; ++b) {
                if (((value >> b) & 1) == 0) continue;
                const std::uint64_t* column = single.data() + static_cast<std::size_t>(4 * q + b) * stride;
                for (int t = 0; t < stride; ++t) entry[t] ^= column[t];
            }
        }
    }
    g.words = std::move(table);
    g.stride = stride;
}

// The parity of each column of info as the sum of the table entries of its
// groups of four bits, all Stride words of the sum held in registers.
template <int Stride>
void encodeWithGenerator(const coder::array<signed char, 2>& info, const std::uint64_t* table, int m,
                         coder::array<signed char, 2>& parity)
{
    const int k = info.size(0);
    const int codewords = info.size(1);
    const int whole = k / 4;
    parity.set_size(m, codewords);
    for (int c = 0; c < codewords; ++c) {
        const signed char* x = info.data() + static_cast<long>(c) * k;
        std::uint64_t sum[Stride] = {};
        const auto add = [&](int q, unsigned value) {
            const std::uint64_t* entry = table + (static_cast<std::size_t>(q) * 16 + value) * Stride;
            for (int t = 0; t < Stride; ++t) sum[t] ^= entry[t];
        };
        for (int q = 0; q < whole; ++q) {
            const signed char* b = x + 4 * q;
            add(q, static_cast<unsigned>(b[0] != 0) | static_cast<unsigned>(b[1] != 0) << 1 |
                       static_cast<unsigned>(b[2] != 0) << 2 | static_cast<unsigned>(b[3] != 0) << 3);
        }
        if (4 * whole < k) {
            unsigned value = 0;
            for (int b = 4 * whole; b < k; ++b) value |= static_cast<unsigned>(x[b] != 0) << (b - 4 * whole);
            add(whole, value);
        }
        signed char* out = parity.data() + static_cast<long>(c) * m;
        for (int j = 0; j < m; ++j) out[j] = static_cast<signed char>((sum[j >> 6] >> (j & 63)) & 1U);
    }
}

template <int... Strides>
void encodeWithGeneratorOfStride(const coder::array<signed char, 2>& info, const LdpcGeneratorColumns& g, int m,
                                 coder::array<signed char, 2>& parity, std::integer_sequence<int, Strides...>)
{
    // Strides 1 .. 16 cover every code (at most 972 parity bits).
    ((g.stride == Strides + 1 ? encodeWithGenerator<Strides + 1>(info, g.words.data(), m, parity) : void()), ...);
}

}  // namespace

void ldpcEncodeCore(LdpcEncoderCache& cache, const coder::array<signed char, 2>& info, double rate,
                    coder::array<signed char, 2>& parity)
{
    const int code = findLdpcCodeByInfoLength(rate, info.size(0));
    if (code < 0) {
        throw std::invalid_argument("no LDPC code of rate " + std::to_string(rate) + " with " +
                                    std::to_string(info.size(0)) + " information bits");
    }
    const ldpcEncoderConfig& config = ldpcEncoderConfigFor(cache, code);
    LdpcGeneratorColumns& g = cache.generators[code];
    if (g.stride == 0) deriveGenerator(config, cache.work, g);
    encodeWithGeneratorOfStride(info, g, static_cast<int>(config.parityBitCount), parity,
                                std::make_integer_sequence<int, 16>{});
}

}  // namespace wlan::internal
}  // namespace ZD
