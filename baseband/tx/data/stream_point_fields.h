// How the straight point mapping reads a point out of the packed coded bits,
// shared by its generic and vector forms: the bits of point j of every stream
// (its two stream-parser groups per stream) as one chunk, and each stream's
// table index from the chunk. Internal linkage throughout, so that the forms
// built for other instruction sets never share a body with the generic one.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "baseband/numeric/complex_types.h"

namespace ZD::wlan::internal {

// The point of every index a point's two parser groups of s bits make, for
// nbpscs 1, 2, 4, 6 or 8: index bit b (b < s) is coded bit b of the first
// group, index bit s + b coded bit b of the second (256 entries).
const creal_T* groupPairPoints(int nbpscs);

namespace {

// The 64 bits from bit p on of the packed bits (bit p lowest); the word after
// the one holding bit p must exist.
inline std::uint64_t bitsAt(const std::uint64_t* words, std::size_t p)
{
    const std::size_t w = p >> 6;
    const unsigned o = static_cast<unsigned>(p & 63U);
    return (words[w] >> o) | ((words[w + 1] << 1) << (63U - o));
}

constexpr int kPointShift = 4;  // log2 sizeof(creal_T): a table index as a byte offset
static_assert(sizeof(creal_T) == 1 << kPointShift);

// Whether the chunks of NSS streams can be arranged so that each point's
// index is a field of its own: [stream 0's index | stream 1's | ...].
template <int NSS, bool Pair>
constexpr bool kArranged = !Pair || NSS <= 2;

// The bits a point of every stream takes: two parser blocks of NSS groups of
// s bits (one block of NSS bits with BPSK, Pair false).
template <int NSS, int s, bool Pair>
constexpr int kChunkBits = Pair ? 2 * NSS * s : NSS * s;

// Chunks of C bits from bit 0 on, arranged: with two streams the second group
// of the first block and the first group of the second trade places (a delta
// swap over every chunk at once); one stream and BPSK are arranged already.
template <int NSS, int s, bool Pair>
inline std::uint64_t arranged(std::uint64_t c)
{
    if constexpr (Pair && NSS == 2) {
        constexpr int C = 4 * s;
        constexpr std::uint64_t second = [] {
            std::uint64_t m = 0;
            for (int at = s; at < 64; at += C) m |= ((std::uint64_t{1} << s) - 1U) << at;
            return m;
        }();
        const std::uint64_t t = ((c >> s) ^ c) & second;
        return c ^ t ^ (t << s);
    } else {
        return c;
    }
}

// The byte offset in its table of stream i's point from the chunk at bit 0 of
// `c` (block of S = NSS * s bits: group i of s bits to stream i), arranged
// where kArranged.
template <int NSS, int s, bool Pair>
inline std::size_t pointOffset(std::uint64_t c, int i)
{
    if constexpr (kArranged<NSS, Pair>) {
        constexpr int n = Pair ? 2 * s : 1;
        return static_cast<std::size_t>(((c >> (n * i)) & ((std::uint64_t{1} << n) - 1U)) << kPointShift);
    } else {
        constexpr int S = NSS * s;
        constexpr std::uint64_t low = (std::uint64_t{1} << s) - 1U;
        return static_cast<std::size_t>((((c >> (s * i)) & low) << kPointShift) |
                                        (((c >> (S + s * i)) & low) << (kPointShift + s)));
    }
}

// The table offset of point j of stream i.
template <int NSS, int s, bool Pair>
inline std::size_t pointOffsetAt(const std::uint64_t* words, std::size_t j, int i)
{
    constexpr int C = kChunkBits<NSS, s, Pair>;
    return pointOffset<NSS, s, Pair>(arranged<NSS, s, Pair>(bitsAt(words, j * C)), i);
}

// The 64 bits from chunk j on: one unaligned load where chunks start on
// whole bytes of a little-endian word array, else bitsAt.
template <int C>
inline std::uint64_t chunksAt(const std::uint64_t* words, std::size_t j)
{
    if constexpr (C % 8 == 0 && std::endian::native == std::endian::little) {
        std::uint64_t window;
        std::memcpy(&window, reinterpret_cast<const char*>(words) + j * (C / 8), sizeof window);
        return window;
    } else {
        return bitsAt(words, j * C);
    }
}

// The table offsets of points j .. j + 3 of stream i: from one window of the
// packed bits where the four chunks fit in it, the stream's fields shifted
// to the bottom of each chunk at once where they are fields of their own.
template <int NSS, int s, bool Pair>
inline void quadOffsetsAt(const std::uint64_t* words, std::size_t j, int i, std::size_t (&offsets)[4])
{
    constexpr int C = kChunkBits<NSS, s, Pair>;
    if constexpr (4 * C <= 64 && kArranged<NSS, Pair>) {
        constexpr int n = Pair ? 2 * s : 1;
        constexpr std::uint64_t field = ((std::uint64_t{1} << n) - 1U) << kPointShift;
        const std::uint64_t window = arranged<NSS, s, Pair>(chunksAt<C>(words, j)) >> (n * i);
        for (int k = 0; k < 4; ++k) {
            const int by = k * C - kPointShift;  // a constant once unrolled
            offsets[k] = static_cast<std::size_t>((by >= 0 ? window >> by : window << -by) & field);
        }
    } else if constexpr (4 * C <= 64) {
        const std::uint64_t window = arranged<NSS, s, Pair>(chunksAt<C>(words, j));
        for (int k = 0; k < 4; ++k) offsets[k] = pointOffset<NSS, s, Pair>(window >> (k * C), i);
    } else {
        for (int k = 0; k < 4; ++k) offsets[k] = pointOffsetAt<NSS, s, Pair>(words, j + static_cast<std::size_t>(k), i);
    }
}

// K<NSS, s, Pair>::run for nss streams of nbpscs bits a point, or null.
template <template <int, int, bool> class K, int NSS>
constexpr auto kernelForOrder(int nbpscs) -> decltype(&K<1, 1, false>::run)
{
    switch (nbpscs) {
        case 1: return &K<NSS, 1, false>::run;
        case 2: return &K<NSS, 1, true>::run;
        case 4: return &K<NSS, 2, true>::run;
        case 6: return &K<NSS, 3, true>::run;
        case 8: return &K<NSS, 4, true>::run;
        default: return nullptr;
    }
}

template <template <int, int, bool> class K>
constexpr auto kernelFor(int nss, int nbpscs) -> decltype(&K<1, 1, false>::run)
{
    switch (nss) {
        case 1: return kernelForOrder<K, 1>(nbpscs);
        case 2: return kernelForOrder<K, 2>(nbpscs);
        case 3: return kernelForOrder<K, 3>(nbpscs);
        case 4: return kernelForOrder<K, 4>(nbpscs);
        case 5: return kernelForOrder<K, 5>(nbpscs);
        case 6: return kernelForOrder<K, 6>(nbpscs);
        case 7: return kernelForOrder<K, 7>(nbpscs);
        case 8: return kernelForOrder<K, 8>(nbpscs);
        default: return nullptr;
    }
}

}  // namespace

}  // namespace ZD::wlan::internal
