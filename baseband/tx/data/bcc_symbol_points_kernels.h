// The per-symbol sums of the BCC symbol tables: each symbol's rows (one per
// four or six message bits) XORed into its labels, then the labels read as points.
// One walk over the rows, shared by a generic (SSE2), an AVX2 and an AVX-512
// form that differ only in how a row is added; the XOR is exact, so both give the same
// points.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "baseband/numeric/complex_types.h"
#include "baseband/numeric/kernel_registry.h"
#include "baseband/tx/data/bcc_symbol_points.h"

namespace ZD::wlan::internal::bcc_symbol_points {

inline constexpr int kBlockWords = 8;              // rows are whole 64-byte blocks
inline constexpr int kMostRowWords = 8 * kBlockWords;  // 512 labels
inline constexpr int kLeadBytes = 8;               // zero bytes before the packed message
inline constexpr int kTailBytes = 16;              // room to read a word past the end

// The message bits a row stands for, by the row's words: six (64 rows a
// chunk) for rows of one block, so that a symbol takes a third fewer rows
// than by four (184 KB of rows for 260 bits a symbol, which the second-level
// cache holds), four for longer rows, whose tables would grow past it.
constexpr int chunkBitsOf(int rowWords) { return rowWords == kBlockWords ? 6 : 4; }
constexpr int chunkValuesOf(int rowWords) { return 1 << chunkBitsOf(rowWords); }
// Whole chunks in a word read at any bit (up to seven bits shifted out).
constexpr int chunksPerWordOf(int rowWords) { return (64 - 7) / chunkBitsOf(rowWords); }

// Hands add() the rows of the symbol whose window starts at bit `start` of
// the packed message (lead included), one after another: W words each. Each
// word of message bits read gives the next chunksPerWordOf(W) chunks, taken in
// one unrolled run, each row at a fixed place from the run's first. Always
// inlined, so that a vector form's add() is inlined where it is compiled.
template <int W, class Add>
[[gnu::always_inline]] inline void forEachRow(const BccSymbolPointTables& t, std::size_t start, Add&& add)
{
    constexpr int kChunkBits = chunkBitsOf(W);
    constexpr int kChunkValues = chunkValuesOf(W);
    constexpr int kChunksPerWord = chunksPerWordOf(W);
    constexpr std::size_t kChunkWords = std::size_t{kChunkValues} * W;  // words of one chunk's rows
    const std::uint64_t* rows = t.firstRow();
    const std::uint8_t* packed = t.packed.data();
    std::size_t at = start;
    const auto wordAt = [&] {
        std::uint64_t word;
        std::memcpy(&word, packed + at / 8, 8);
        word >>= at % 8;
        at += static_cast<std::size_t>(kChunkBits) * kChunksPerWord;
        return word;
    };
    // Where rows are a power of two bytes long, the chunk's bits are shifted
    // straight to the row's byte offset and masked there: one shift and one
    // mask a row instead of a shift, a mask and a scaling.
    const auto rowOf = [&](std::uint64_t word, int k) {
        if constexpr (std::has_single_bit(unsigned{W})) {
            constexpr int kRowShift = std::countr_zero(unsigned{W} * 8U);
            constexpr std::uint64_t kMask = std::uint64_t{kChunkValues - 1U} << kRowShift;
            const int shift = kChunkBits * k - kRowShift;
            const std::uint64_t offset = (shift >= 0 ? word >> shift : word << -shift) & kMask;
            return reinterpret_cast<const std::uint64_t*>(reinterpret_cast<const char*>(rows + k * kChunkWords) +
                                                          offset);
        } else {
            return rows + k * kChunkWords + ((word >> (kChunkBits * k)) & (kChunkValues - 1U)) * W;
        }
    };
    int q = 0;
    for (; q + kChunksPerWord <= t.chunks; q += kChunksPerWord) {
        const std::uint64_t word = wordAt();
#pragma GCC unroll 14
        for (int k = 0; k < kChunksPerWord; ++k) add(rowOf(word, k));
        rows += kChunksPerWord * kChunkWords;
    }
    if (q == t.chunks) return;
    const std::uint64_t word = wordAt();
    for (int k = 0; q + k < t.chunks; ++k) add(rowOf(word, k));
}

// A symbol's points looked up label by label, four a step so that each
// lookup is a load and a store at a fixed place from the step's first.
inline void pointsOfLabels(const std::uint8_t* label, int labels, const creal_T* byLabel, creal_T* out)
{
    int p = 0;
    for (; p + 4 <= labels; p += 4) {
        out[p] = byLabel[label[p]];
        out[p + 1] = byLabel[label[p + 1]];
        out[p + 2] = byLabel[label[p + 2]];
        out[p + 3] = byLabel[label[p + 3]];
    }
    for (; p < labels; ++p) out[p] = byLabel[label[p]];
}

// Every symbol's labels by Sum::template labels<W>(t, start, words), then
// its points by Sum::points(t, labels, count, byLabel, out), which may read
// the labels' words to their end; W the row words of the tables, fixed when
// compiled.
template <int W, class Sum>
inline void mapSymbolsOf(const BccSymbolPointTables& t, int nsym, const creal_T* byLabel, creal_T* out)
{
    const int labels = t.slots;
    alignas(64) std::uint64_t words[W];
    const auto* label = reinterpret_cast<const std::uint8_t*>(words);
    for (int s = 0; s < nsym; ++s) {
        Sum::template labels<W>(t, 8 * kLeadBytes + static_cast<std::size_t>(s) * t.ndbps - 6, words);
        Sum::points(t, label, labels, byLabel, out);
        out += labels;
    }
}

template <class Sum>
inline void mapSymbolsWith(const BccSymbolPointTables& t, int nsym, const creal_T* byLabel, creal_T* out)
{
    static_assert(kMostRowWords == 8 * kBlockWords);
    switch (t.rowWords / kBlockWords) {
        case 1: return mapSymbolsOf<1 * kBlockWords, Sum>(t, nsym, byLabel, out);
        case 2: return mapSymbolsOf<2 * kBlockWords, Sum>(t, nsym, byLabel, out);
        case 3: return mapSymbolsOf<3 * kBlockWords, Sum>(t, nsym, byLabel, out);
        case 4: return mapSymbolsOf<4 * kBlockWords, Sum>(t, nsym, byLabel, out);
        case 5: return mapSymbolsOf<5 * kBlockWords, Sum>(t, nsym, byLabel, out);
        case 6: return mapSymbolsOf<6 * kBlockWords, Sum>(t, nsym, byLabel, out);
        case 7: return mapSymbolsOf<7 * kBlockWords, Sum>(t, nsym, byLabel, out);
        default: return mapSymbolsOf<8 * kBlockWords, Sum>(t, nsym, byLabel, out);
    }
}

void mapSymbolsGeneric(const BccSymbolPointTables& t, int nsym, const creal_T* byLabel, creal_T* out);
void mapSymbolsAvx2(const BccSymbolPointTables& t, int nsym, const creal_T* byLabel, creal_T* out);
void mapSymbolsAvx512(const BccSymbolPointTables& t, int nsym, const creal_T* byLabel, creal_T* out);

}  // namespace ZD::wlan::internal::bcc_symbol_points
