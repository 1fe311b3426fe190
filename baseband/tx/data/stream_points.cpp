#include "baseband/tx/data/stream_points.h"

#include <array>
#include <cstring>
#include <utility>

#include "baseband/fec/ldpc/ldpc_encoder_bits.h"
#include "baseband/tx/data/constellation_map.h"

namespace ZD::wlan::internal {

namespace {

// Per order, the point of every index a point's two parser groups of s bits
// make: index bit b (b < s) is coded bit b of the first group, index bit
// s + b coded bit b of the second. The label is the first group's bits, first
// bit most significant, then the second group's.
struct GroupPairPoints {
    std::array<std::array<creal_T, 256>, 5> byOrder{};  // nbpscs 1, 2, 4, 6, 8

    GroupPairPoints()
    {
        const int orders[] = {1, 2, 4, 6, 8};
        for (int o = 0; o < 5; ++o) {
            const int n = orders[o];
            const std::span<const creal_T> byLabel = pointsByLabel(n);
            for (int index = 0; index < (1 << n); ++index) {
                unsigned label = 0;
                for (int b = 0; b < n; ++b) label = (label << 1) | ((index >> b) & 1U);
                byOrder[o][index] = byLabel[label];
            }
        }
    }
};

const creal_T* groupPairPoints(int nbpscs)
{
    static const GroupPairPoints tables;
    return tables.byOrder[nbpscs == 1 ? 0 : nbpscs / 2].data();
}

// The 64 bits from bit p on of the packed bits (bit p lowest); the word after
// the one holding bit p must exist.
inline std::uint64_t bitsAt(const std::uint64_t* words, std::size_t p)
{
    const std::size_t w = p >> 6;
    const unsigned o = static_cast<unsigned>(p & 63U);
    return (words[w] >> o) | ((words[w + 1] << 1) << (63U - o));
}

// `v` shifted right by `by` bits, left where `by` is negative.
template <int by>
constexpr std::uint64_t shifted(std::uint64_t v)
{
    if constexpr (by >= 0) {
        return v >> by;
    } else {
        return v << -by;
    }
}

constexpr int kPointShift = 4;  // log2 sizeof(creal_T): a table index as a byte offset
static_assert(sizeof(creal_T) == 1 << kPointShift);

// Whether the chunks of NSS streams can be arranged so that each point's
// index is a field of its own: [stream 0's index | stream 1's | ...].
template <int NSS, bool Pair>
constexpr bool kArranged = !Pair || NSS <= 2;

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

// The point of stream i from the C bits of point j's two parser blocks in
// `c` (block of S = NSS * s bits: group i of s bits to stream i; with BPSK,
// Pair false, one block of NSS bits per point), arranged where kArranged.
template <int NSS, int s, bool Pair, int i>
inline void mapStreamPoint(std::uint64_t c, const char* table, std::size_t perStream, creal_T* points)
{
    constexpr int S = NSS * s;
    constexpr int n = Pair ? 2 * s : 1;
    // The index times the point's size, straight from the bits.
    std::uint64_t offset;
    if constexpr (kArranged<NSS, Pair>) {
        offset = shifted<n * i - kPointShift>(c) & (((std::uint64_t{1} << n) - 1U) << kPointShift);
    } else {
        constexpr std::uint64_t low = ((std::uint64_t{1} << s) - 1U) << kPointShift;
        offset = (shifted<s * i - kPointShift>(c) & low) | (shifted<S + s * i - s - kPointShift>(c) & (low << s));
    }
    std::memcpy(&points[static_cast<std::size_t>(i) * perStream], table + offset, sizeof(creal_T));
}

template <int NSS, int s, bool Pair, int... i>
inline void mapChunk(std::uint64_t c, const char* table, std::size_t perStream, creal_T* points,
                     std::integer_sequence<int, i...>)
{
    (mapStreamPoint<NSS, s, Pair, i>(c, table, perStream, points), ...);
}

template <int NSS, int s, bool Pair>
inline void mapChunk(std::uint64_t c, const char* table, std::size_t perStream, creal_T* points)
{
    mapChunk<NSS, s, Pair>(c, table, perStream, points, std::make_integer_sequence<int, NSS>{});
}

// Point j of every stream from the C = NSS * 2s bits from bit j * C on (NSS * s
// with BPSK); the chunks of a word taken one after another where C divides 64.
template <int NSS, int s, bool Pair>
void mapPoints(const std::uint64_t* words, std::size_t perStream, const creal_T* table, creal_T* points)
{
    constexpr int C = Pair ? 2 * NSS * s : NSS * s;
    const char* bytes = reinterpret_cast<const char*>(table);
    std::size_t j = 0;
    if constexpr (64 % C == 0) {
        constexpr int perWord = 64 / C;
        for (; j + perWord <= perStream; j += perWord, ++words) {
            const std::uint64_t word = arranged<NSS, s, Pair>(*words);
#pragma GCC unroll 64
            for (int k = 0; k < perWord; ++k) mapChunk<NSS, s, Pair>(word >> (C * k), bytes, perStream, points + j + k);
        }
        const std::uint64_t last = arranged<NSS, s, Pair>(*words);
        for (; j < perStream; ++j) mapChunk<NSS, s, Pair>(last >> (C * (j % perWord)), bytes, perStream, points + j);
    } else {
        for (; j < perStream; ++j) {
            mapChunk<NSS, s, Pair>(arranged<NSS, s, Pair>(bitsAt(words, j * C)), bytes, perStream, points + j);
        }
    }
}

using PointMapper = void (*)(const std::uint64_t*, std::size_t, const creal_T*, creal_T*);

template <int NSS>
PointMapper mapperOf(int nbpscs)
{
    switch (nbpscs) {
        case 1: return &mapPoints<NSS, 1, false>;
        case 2: return &mapPoints<NSS, 1, true>;
        case 4: return &mapPoints<NSS, 2, true>;
        case 6: return &mapPoints<NSS, 3, true>;
        case 8: return &mapPoints<NSS, 4, true>;
        default: return nullptr;
    }
}

PointMapper mapperOf(int nss, int nbpscs)
{
    switch (nss) {
        case 1: return mapperOf<1>(nbpscs);
        case 2: return mapperOf<2>(nbpscs);
        case 3: return mapperOf<3>(nbpscs);
        case 4: return mapperOf<4>(nbpscs);
        case 5: return mapperOf<5>(nbpscs);
        case 6: return mapperOf<6>(nbpscs);
        case 7: return mapperOf<7>(nbpscs);
        case 8: return mapperOf<8>(nbpscs);
        default: return nullptr;
    }
}

}  // namespace

bool mapOneEncoderStreams(std::span<const signed char> coded, int nss, int nbpscs, std::span<creal_T> points,
                          std::vector<std::uint64_t>& words)
{
    const PointMapper map = nss > 0 && nss * nbpscs <= 64 ? mapperOf(nss, nbpscs) : nullptr;
    if (!map) return false;
    const std::size_t perPoint = static_cast<std::size_t>(nss) * static_cast<std::size_t>(nbpscs);
    if (coded.size() % perPoint != 0 || coded.size() > 0x7FFFFFFF) return false;
    const std::size_t perStream = coded.size() / perPoint;
    if (points.size() < perStream * static_cast<std::size_t>(nss)) return false;
    words.resize(coded.size() / 64 + 3);
    static PackLdpcBits* const pack = ldpcBitPackKernels().best().function;
    pack(coded.data(), static_cast<int>(coded.size()), words.data());
    map(words.data(), perStream, groupPairPoints(nbpscs), points.data());
    return true;
}

}  // namespace ZD::wlan::internal
