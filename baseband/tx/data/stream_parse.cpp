/*
 * Deals coded bits, held one per byte, from the encoder columns to the spatial stream columns.
 * Both wlanStreamParse overloads go through parseInto, which sizes the result, to parseStreams,
 * which chooses between a plain copy, dealBlocks for symbols made of whole blocks, and a
 * bit-by-bit loop for symbols with leftover bits. The arrays are column-major, so a column offset
 * is the column number times its row count.
 */
#include "baseband/tx/data/stream_parse.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ZD {

namespace wlan::internal {

namespace {

// Block q of every encoder of `rows` bits: group i of width bits (W when
// W > 0, else `width`) to stream i, one block after another.
template <int W>
void dealBlocks(const signed char* coded, int rows, int nes, int nss, int blockBits, int outRows, int blocks,
                signed char* parsed, int width = W)
{
    // With W above 0 the width is a compile-time constant and each group is a fixed-size move; W =
    // 0 falls back to the run-time width and a byte loop.
    const int s = W > 0 ? W : width;
#if defined(__SSE2__)
    if constexpr (W == 4) {
        if (nes == 1 && nss == 2) {
            // Two blocks (16 bytes) at a time: their first groups of four to
            // the first stream, their second groups to the second.
            signed char* first = parsed;
            signed char* second = parsed + outRows;
            int q = 0;
            for (; q + 2 <= blocks; q += 2) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(coded + 8 * q));
                // The four 32-bit lanes hold block q group 0, block q group 1, block q+1 group 0
                // and block q+1 group 1. The shuffle orders them 0, 2, 1, 3, so the low half
                // belongs to the first stream and the high half to the second.
                const __m128i split = _mm_shuffle_epi32(v, _MM_SHUFFLE(3, 1, 2, 0));
                _mm_storel_epi64(reinterpret_cast<__m128i*>(first + 4 * q), split);
                _mm_storel_epi64(reinterpret_cast<__m128i*>(second + 4 * q), _mm_unpackhi_epi64(split, split));
            }
            // With an odd block count one block is left, too short for a 16-byte load, so it is
            // moved by two 4-byte copies.
            for (; q < blocks; ++q) {
                std::memcpy(first + 4 * q, coded + 8 * q, 4);
                std::memcpy(second + 4 * q, coded + 8 * q + 4, 4);
            }
            return;
        }
    }
#endif
    // Blocks innermost: one strided run per stream and encoder.
    const int outStride = s * nes;
    for (int i = 0; i < nss; ++i) {
        for (int e = 0; e < nes; ++e) {
            const signed char* in = coded + static_cast<long long>(e) * rows + s * i;
            signed char* o = parsed + static_cast<long long>(i) * outRows + s * e;
            for (int q = 0; q < blocks; ++q, in += blockBits, o += outStride) {
                if constexpr (W > 0) {
                    std::memcpy(o, in, W);
                } else {
                    for (int b = 0; b < s; ++b) o[b] = in[b];
                }
            }
        }
    }
}

}  // namespace

void parseStreams(std::span<const signed char> coded, int rows, int nes, int nss, int ncbps,
                  int nbpscs, std::span<signed char> parsed)
{
    // Leaves before the divisions below, which need nes and nss to be non-zero.
    if (rows == 0 || nes == 0 || nss == 0) return;
    // One encoder feeding one stream keeps the bit order, so the column is copied as it is.
    if (nes == 1 && nss == 1) {
        std::copy(coded.begin(), coded.begin() + rows, parsed.begin());
        return;
    }
    const int s = std::max(1, nbpscs / 2);
    const int S = nss * s;
    const int outRows = static_cast<int>(static_cast<long long>(rows) * nes / nss);
    // nblock counts the whole blocks each encoder gives to one symbol. For ncbps 208, one encoder,
    // two streams and nbpscs 2: s = 1, S = 2, nblock = 104 and the remainder is 0.
    const int nblock = ncbps / (nes * S);
    const int remainder = ncbps - nblock * nes * S;
    if (remainder == 0) {
        // Block q of every encoder: group i of s bits to stream i (the
        // group widths of the constellations copied as fixed-size moves).
        const int blocks = rows / S;
        switch (s) {
            case 1: return dealBlocks<1>(coded.data(), rows, nes, nss, S, outRows, blocks, parsed.data());
            case 2: return dealBlocks<2>(coded.data(), rows, nes, nss, S, outRows, blocks, parsed.data());
            case 3: return dealBlocks<3>(coded.data(), rows, nes, nss, S, outRows, blocks, parsed.data());
            case 4: return dealBlocks<4>(coded.data(), rows, nes, nss, S, outRows, blocks, parsed.data());
            case 5: return dealBlocks<5>(coded.data(), rows, nes, nss, S, outRows, blocks, parsed.data());
            case 6: return dealBlocks<6>(coded.data(), rows, nes, nss, S, outRows, blocks, parsed.data());
            default: return dealBlocks<0>(coded.data(), rows, nes, nss, S, outRows, blocks, parsed.data(), s);
        }
    }
    // Each encoder carries ncbps / nes bits of every symbol; the bits beyond
    // the whole blocks, joined in encoder order, go out in groups of s to the
    // streams in turn.
    const int perEncoder = ncbps / nes;
    const int ncbpss = ncbps / nss;
    const int regular = nblock * nes * s;
    const int leftover = ncbpss - regular;
    const int groupsPerEncoder = leftover / s;
    const int nsym = rows / perEncoder;
    for (int i = 0; i < nss; ++i) {
        signed char* out = parsed.data() + static_cast<long long>(i) * outRows;
        for (int n = 0; n < nsym; ++n) {
            signed char* o = out + static_cast<long long>(n) * ncbpss;
            const long long symbolStart = static_cast<long long>(n) * perEncoder;
            // Finds the source of output bit k inside the whole blocks: b is the bit in its group,
            // e the encoder and q the block. With s = 3 and nes = 2, k = 10 gives b = 1, e = 1 and
            // q = 1.
            for (int k = 0; k < regular; ++k) {
                const int b = k % s;
                const int e = (k / s) % nes;
                const int q = k / (s * nes);
                o[k] = coded[static_cast<long long>(e) * rows + symbolStart + S * q + s * i + b];
            }
            for (int k = regular; k < ncbpss; ++k) {
                const int b = (k - regular) % s;
                const int r = (k - regular) / s;
                const int g = r * nss + i;
                const int e = g / groupsPerEncoder;
                o[k] = coded[static_cast<long long>(e) * rows + symbolStart + regular +
                             s * (g % groupsPerEncoder) + b];
            }
        }
    }
}

}  // namespace wlan::internal

namespace {

// Turns the double counts into ints by truncation and shapes the result. Empty input gives 0 rows
// but keeps the stream count as the column count. For other input nss must be at least 1, since
// the division by it comes before parseStreams is called.
void parseInto(const signed char* data, int rows, int nes, double nss, double ncbps,
               double nbpscs, coder::array<signed char, 2>& parsed)
{
    const int streams = static_cast<int>(nss);
    if (rows == 0 || nes == 0) {
        parsed.set_size(0, streams);
        return;
    }
    // The product is taken in 64 bits because rows times encoders can exceed an int even when the
    // rows per stream fit.
    const long long total = static_cast<long long>(rows) * nes;
    parsed.set_size(static_cast<int>(total / streams), streams);
    wlan::internal::parseStreams(std::span<const signed char>(data, total), rows, nes, streams,
                                 static_cast<int>(ncbps), static_cast<int>(nbpscs),
                                 std::span<signed char>(parsed.data(), parsed.numel()));
}

}  // namespace

void wlanStreamParse(const coder::array<signed char, 1>& coded, double nss, double ncbps,
                     double nbpscs, coder::array<signed char, 2>& parsed)
{
    parseInto(coded.data(), coded.size(0), 1, nss, ncbps, nbpscs, parsed);
}

void wlanStreamParse(const coder::array<signed char, 2>& coded, double nss, double ncbps,
                     double nbpscs, coder::array<signed char, 2>& parsed)
{
    parseInto(coded.data(), coded.size(0), coded.size(1), nss, ncbps, nbpscs, parsed);
}

}  // namespace ZD
