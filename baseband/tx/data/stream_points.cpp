/*
 * Looks up constellation points from the packed coded bits of one encoder. packOneEncoderStreams
 * checks the shape, packs the bits and fills a PackedStreams; mapPackedStreams then writes the
 * points as an array, or a PlaceStreamPoints form puts them straight on grid rows. Both steps
 * choose a template instance by nss and nbpscs through kernelFor and call it without a null check,
 * so they need a descriptor from a packing that returned true.
 */
#include "baseband/tx/data/stream_points.h"

#include <array>
#include <cstring>
#include <utility>

#include "baseband/fec/ldpc/ldpc_encoder_bits.h"
#include "baseband/numeric/kernel_registry.h"
#include "baseband/tx/data/constellation_map.h"
#include "baseband/tx/data/stream_point_fields.h"
#include "baseband/tx/fields/cyclic_shift.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ZD::wlan::internal {

namespace {

// Per order, the point of every index a point's two parser groups make. The
// label is the first group's bits, first bit most significant, then the
// second group's.
struct GroupPairPoints {
    // An order of n bits fills only the first 2^n entries of its array; the others stay zero and
    // no index of n bits reaches them.
    std::array<std::array<creal_T, 256>, 5> byOrder{};  // nbpscs 1, 2, 4, 6, 8

    GroupPairPoints()
    {
        const int orders[] = {1, 2, 4, 6, 8};
        for (int o = 0; o < 5; ++o) {
            const int n = orders[o];
            const std::span<const creal_T> byLabel = pointsByLabel(n);
            for (int index = 0; index < (1 << n); ++index) {
                unsigned label = 0;
                // Reverses the n bits, since the index has the first coded bit lowest and the
                // label has it highest. For n = 4, index 1 becomes label 8 and index 3 becomes
                // label 12.
                for (int b = 0; b < n; ++b) label = (label << 1) | ((index >> b) & 1U);
                byOrder[o][index] = byLabel[label];
            }
        }
    }
};

// The point of stream i from the chunk of point j's two parser blocks in `c`.
template <int NSS, int s, bool Pair, int i>
inline void mapStreamPoint(std::uint64_t c, const char* table, std::size_t perStream, creal_T* points)
{
    // pointOffset is already scaled to bytes, so it is added to a char pointer with no further
    // multiplication.
    std::memcpy(&points[static_cast<std::size_t>(i) * perStream], table + pointOffset<NSS, s, Pair>(c, i),
                sizeof(creal_T));
}

// Expands to one lookup per stream at compile time, so the shifts and masks for each stream number
// are constants.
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

// Point j of every stream from the chunk from bit j * C on; the chunks of a
// word taken one after another where C divides 64.
template <int NSS, int s, bool Pair>
struct MapPoints {
    static void run(const std::uint64_t* words, std::size_t perStream, const creal_T* table, creal_T* points)
    {
        constexpr int C = kChunkBits<NSS, s, Pair>;
        const char* bytes = reinterpret_cast<const char*>(table);
        std::size_t j = 0;
        // Where C divides 64 no chunk crosses a word, and one word can be arranged once for all
        // its chunks. With two streams of nbpscs 4, C is 8 and a word holds 8 points of each
        // stream.
        if constexpr (64 % C == 0) {
            constexpr int perWord = 64 / C;
            for (; j + perWord <= perStream; j += perWord, ++words) {
                const std::uint64_t word = arranged<NSS, s, Pair>(*words);
#pragma GCC unroll 64
                for (int k = 0; k < perWord; ++k) {
                    mapChunk<NSS, s, Pair>(word >> (C * k), bytes, perStream, points + j + k);
                }
            }
            // words has moved on to the word holding chunk j, and j is a multiple of perWord here,
            // so j % perWord counts from the word's first chunk. When no points remain this word
            // is still read, which the spare words added by packOneEncoderStreams allow.
            const std::uint64_t last = arranged<NSS, s, Pair>(*words);
            for (; j < perStream; ++j) {
                mapChunk<NSS, s, Pair>(last >> (C * (j % perWord)), bytes, perStream, points + j);
            }
        } else {
            // Chunks can straddle two words here. With three streams of nbpscs 4, C is 12 and
            // chunk 5 covers bits 60 to 71.
            for (; j < perStream; ++j) {
                mapChunk<NSS, s, Pair>(arranged<NSS, s, Pair>(bitsAt(words, j * C)), bytes, perStream, points + j);
            }
        }
    }
};

#if defined(__SSE2__)
// complexProduct(a, b) of two tones at once, real parts and imaginary parts
// each in a vector of their own, the same operations in the same order.
struct TonePairs {
    __m128d re, im;
};
inline TonePairs pairProduct(TonePairs a, TonePairs b)
{
    return {_mm_sub_pd(_mm_mul_pd(a.re, b.re), _mm_mul_pd(a.im, b.im)),
            _mm_add_pd(_mm_mul_pd(a.re, b.im), _mm_mul_pd(a.im, b.re))};
}
inline TonePairs loadPairs(const double* re, const double* im) { return {_mm_loadu_pd(re), _mm_loadu_pd(im)}; }
#endif

// The points of one stream onto their rows, times their factors: four a
// time from one window of the bits, the rest one by one.
template <int NSS, int s, bool Pair>
struct PlacePoints {
    static void run(const std::uint64_t* words, const creal_T* table, int stream, std::size_t first, int count,
                    const int* rows, const ToneFactors* f, bool phased, creal_T* column)
    {
        const char* bytes = reinterpret_cast<const char*>(table);
        auto place = [&](int d, std::size_t offset) {
            creal_T p;
            std::memcpy(&p, bytes + offset, sizeof p);
            if (f) {
                p = complexProduct(p, creal_T{f->rotationRe[d], f->rotationIm[d]});
                if (phased) p = complexProduct(creal_T{f->phaseRe[d], f->phaseIm[d]}, p);
            }
            column[rows[d]] = p;
        };
        int d = 0;
        // Points are taken in fours while four remain: a count of 54 gives 13 rounds and leaves 2
        // for the scalar loop below.
        for (std::size_t offsets[4]; d + 4 <= count; d += 4) {
            quadOffsetsAt<NSS, s, Pair>(words, first + static_cast<std::size_t>(d), stream, offsets);
#if defined(__SSE2__)
            // Two tones a lane pair, the scalar products' operations in order.
            for (int k = 0; k < 4; k += 2) {
                const __m128d a = _mm_loadu_pd(reinterpret_cast<const double*>(bytes + offsets[k]));
                const __m128d b = _mm_loadu_pd(reinterpret_cast<const double*>(bytes + offsets[k + 1]));
                // Regroups two (re, im) points into a vector of real parts and a vector of
                // imaginary parts, the form pairProduct takes.
                __m128d re = _mm_unpacklo_pd(a, b);
                __m128d im = _mm_unpackhi_pd(a, b);
                if (f) {
                    TonePairs v = pairProduct({re, im}, loadPairs(f->rotationRe + d + k, f->rotationIm + d + k));
                    // The phase is the left operand, as in the scalar place above, so both routes
                    // do the same arithmetic.
                    if (phased) v = pairProduct(loadPairs(f->phaseRe + d + k, f->phaseIm + d + k), v);
                    re = v.re;
                    im = v.im;
                }
                // Joins the parts back into (re, im) points. Each point is stored by itself
                // because the rows of neighbouring tones need not be adjacent.
                _mm_storeu_pd(&column[rows[d + k]].re, _mm_unpacklo_pd(re, im));
                _mm_storeu_pd(&column[rows[d + k + 1]].re, _mm_unpackhi_pd(re, im));
            }
#else
            for (int k = 0; k < 4; ++k) place(d + k, offsets[k]);
#endif
        }
        for (; d < count; ++d) place(d, pointOffsetAt<NSS, s, Pair>(words, first + static_cast<std::size_t>(d), stream));
    }
};

}  // namespace

const creal_T* groupPairPoints(int nbpscs)
{
    // Built once, on the first call, and kept until the program ends, so the returned pointer can
    // be stored. Order 1 uses slot 0 and the others nbpscs / 2: 2 goes to slot 1 and 8 to slot 4.
    static const GroupPairPoints tables;
    return tables.byOrder[nbpscs == 1 ? 0 : nbpscs / 2].data();
}

bool packOneEncoderStreams(std::span<const signed char> coded, int nss, int nbpscs,
                           std::vector<std::uint64_t>& words, PackedStreams& packed)
{
    // The limit of 64 keeps one point of every stream within a single 64-bit window; eight streams
    // of 8 bits just fit. The kernel lookup also refuses orders and stream counts that have no
    // instance.
    if (nss <= 0 || nss * nbpscs > 64 || !kernelFor<MapPoints>(nss, nbpscs)) return false;
    const std::size_t perPoint = static_cast<std::size_t>(nss) * static_cast<std::size_t>(nbpscs);
    // The upper limit is the largest int, because the length is passed to pack as one.
    if (coded.size() % perPoint != 0 || coded.size() > 0x7FFFFFFF) return false;
    // The spare words let a read that starts in the last used word also touch the next one, as
    // bitsAt does. For 100 bits, two words carry data and four are allocated.
    words.resize(coded.size() / 64 + 3);
    static PackLdpcBits* const pack = ldpcBitPackKernels().best().function;
    pack(coded.data(), static_cast<int>(coded.size()), words.data());
    // The descriptor borrows the buffer of words, so that vector must not be resized, repacked or
    // destroyed while packed is in use.
    packed = PackedStreams{words.data(), groupPairPoints(nbpscs), nss, nbpscs, coded.size() / perPoint};
    return true;
}

void mapPackedStreams(const PackedStreams& packed, std::span<creal_T> points)
{
    kernelFor<MapPoints>(packed.nss, packed.nbpscs)(packed.words, packed.perStream, packed.pointsByIndex,
                                                    points.data());
}

bool mapOneEncoderStreams(std::span<const signed char> coded, int nss, int nbpscs, std::span<creal_T> points,
                          std::vector<std::uint64_t>& words)
{
    PackedStreams packed;
    if (!packOneEncoderStreams(coded, nss, nbpscs, words, packed)) return false;
    // This check needs perStream and so follows the packing: on failure here words already holds
    // the new bits, while points is untouched.
    if (points.size() < packed.perStream * static_cast<std::size_t>(nss)) return false;
    mapPackedStreams(packed, points);
    return true;
}

void placeStreamPointsGeneric(const PackedStreams& packed, int stream, std::size_t first, int count,
                              const int* rows, const ToneFactors* factors, bool phased, creal_T* column)
{
    kernelFor<PlacePoints>(packed.nss, packed.nbpscs)(packed.words, packed.pointsByIndex, stream, first, count, rows,
                                                      factors, phased, column);
}

PlaceStreamPoints* bestPlaceStreamPoints()
{
    // The choice is made on the first call and kept for the rest of the run.
    static PlaceStreamPoints* const best = numeric::instructionSetEnabled(numeric::InstructionSet::avx2)
                                               ? &placeStreamPointsAvx2
                                               : &placeStreamPointsGeneric;
    return best;
}

}  // namespace ZD::wlan::internal
