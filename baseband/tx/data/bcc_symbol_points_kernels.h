// The per-symbol sums of the BCC symbol tables: each symbol's rows (one per
// four message bits) XORed into its labels, then the labels read as points.
// One walk over the rows, shared by a generic (SSE2) and an AVX-512 form that
// differ only in how a row is added; the XOR is exact, so both give the same
// points.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "baseband/numeric/complex_types.h"
#include "baseband/numeric/kernel_registry.h"
#include "baseband/tx/data/bcc_symbol_points.h"

namespace ZD::wlan::internal::bcc_symbol_points {

inline constexpr int kChunkBits = 4;  // message bits a row stands for
inline constexpr int kChunkValues = 1 << kChunkBits;
inline constexpr int kBlockWords = 8;              // rows are whole 64-byte blocks
inline constexpr int kMostRowWords = 8 * kBlockWords;  // 512 labels
inline constexpr int kLeadBytes = 8;               // zero bytes before the packed message
inline constexpr int kTailBytes = 16;              // room to read a word past the end
inline constexpr int kChunksPerWord = 14;          // whole chunks in a word read at any bit

// The rows of the symbol whose window starts at bit `start` of the packed
// message (lead included), one after another: W words each. Each word of
// message bits read gives the next kChunksPerWord chunks.
template <int W>
class RowWalk {
public:
    RowWalk(const BccSymbolPointTables& t, std::size_t start)
        : rows_(t.firstRow()), packed_(t.packed.data()), at_(start), count_(t.chunks)
    {
    }

    int count() const { return count_; }

    const std::uint64_t* next()
    {
        if (left_ == 0) {
            std::memcpy(&word_, packed_ + at_ / 8, 8);
            word_ >>= at_ % 8;
            at_ += static_cast<std::size_t>(kChunkBits) * kChunksPerWord;
            left_ = kChunksPerWord;
        }
        const std::uint64_t* row = rows_ + (word_ & (kChunkValues - 1U)) * W;
        word_ >>= kChunkBits;
        rows_ += kChunkValues * W;
        --left_;
        return row;
    }

private:
    const std::uint64_t* rows_;
    const std::uint8_t* packed_;
    std::size_t at_;
    int count_;
    int left_ = 0;
    std::uint64_t word_ = 0;
};

// Every symbol's labels by Sum::template labels<W>(t, start, words), then
// its points by Sum::points(t, labels, count, byLabel, out), which may read
// the labels' words to their end; W the row words of the tables, fixed when
// compiled.
template <int W, class Sum>
inline void mapSymbolsOf(const BccSymbolPointTables& t, int nsym, const creal_T* byLabel, creal_T* out)
{
    const int labels = t.ncbps / t.nbpscs;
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
void mapSymbolsAvx512(const BccSymbolPointTables& t, int nsym, const creal_T* byLabel, creal_T* out);

}  // namespace ZD::wlan::internal::bcc_symbol_points
