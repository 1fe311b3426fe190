#include "baseband/tx/data/bcc_symbol_points.h"

#include "baseband/tx/data/bcc_symbol_points_kernels.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "baseband/fec/bcc/bcc_encoder.h"
#include "baseband/numeric/byte_flags.h"
#include "baseband/tx/data/constellation_map.h"

namespace ZD::wlan::internal {

using namespace bcc_symbol_points;

namespace {

constexpr std::size_t kMostRowBytes = std::size_t{1} << 20;

bool sameGeometry(const BccSymbolPointTables& t, const BccPuncturing& p, int ndbps, int ncbps, int nbpscs,
                  std::span<const int> sources, std::span<const int> places, int slots)
{
    return t.patternLength == p.length && std::equal(p.pattern, p.pattern + p.length, t.pattern) &&
           t.ndbps == ndbps && t.ncbps == ncbps && t.nbpscs == nbpscs &&
           std::equal(sources.begin(), sources.end(), t.sources.begin(), t.sources.end()) &&
           std::equal(places.begin(), places.end(), t.places.begin(), t.places.end()) && t.slots == slots;
}

// Each point's slot distinct and in range.
bool distinctPlaces(std::span<const int> places, int slots)
{
    std::vector<bool> taken(static_cast<std::size_t>(slots), false);
    for (const int p : places) {
        if (p < 0 || p >= slots || taken[static_cast<std::size_t>(p)]) return false;
        taken[static_cast<std::size_t>(p)] = true;
    }
    return true;
}

}  // namespace

void packBitElementsGeneric(std::span<const signed char> bits, std::uint8_t* out)
{
    const std::size_t n = bits.size();
    const signed char* in = bits.data();
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    // Sixty-four elements a step: the masks of their zero bytes in one word,
    // stored as its eight bytes.
    static_assert(std::endian::native == std::endian::little, "a word is stored low byte first");
    const auto zeroMask = [&](std::size_t at) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + at));
        return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, zero))));
    };
    for (; i + 64 <= n; i += 64) {
        const std::uint64_t ones =
            ~(zeroMask(i) | zeroMask(i + 16) << 16 | zeroMask(i + 32) << 32 | zeroMask(i + 48) << 48);
        std::memcpy(out + i / 8, &ones, 8);
    }
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        const unsigned ones = ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, zero))) & 0xFFFFu;
        out[i / 8] = static_cast<std::uint8_t>(ones);
        out[i / 8 + 1] = static_cast<std::uint8_t>(ones >> 8);
    }
#endif
    for (; i + 8 <= n; i += 8) out[i / 8] = static_cast<std::uint8_t>(numeric::eightBitsFirstLow(in + i));
    for (; i < n; ++i) out[i / 8] |= static_cast<std::uint8_t>((in[i] != 0 ? 1U : 0U) << (i % 8));
}

bool prepareBccSymbolPoints(BccSymbolPointTables& t, double rate, int ndbps, int ncbps, int nbpscs,
                            std::span<const int> sources, std::span<const int> places, int slots)
{
    const BccPuncturing& puncturing = bccPuncturing(rate);
    if (ndbps <= 0 || ncbps <= 0 || nbpscs < 1 || nbpscs > 8 || ncbps % nbpscs != 0 ||
        sources.size() != static_cast<std::size_t>(ncbps)) {
        return false;
    }
    const int labels = ncbps / nbpscs;
    if (places.empty()) slots = labels;
    if (!places.empty() && (places.size() != static_cast<std::size_t>(labels) || slots > 8 * kMostRowWords)) {
        return false;
    }
    if (sameGeometry(t, puncturing, ndbps, ncbps, nbpscs, sources, places, slots)) return true;
    if (!distinctPlaces(places, slots)) return false;

    // The kept place of every coded bit of a symbol (A1 B1 A2 B2 ...), or -1.
    const int p = puncturing.length;
    const int coded = 2 * ndbps;
    if (p >= 2 && coded % p != 0) return false;
    std::vector<int> kept(static_cast<std::size_t>(coded), -1);
    int count = 0;
    for (int c = 0; c < coded; ++c) {
        if (p < 2 || puncturing.pattern[c % p] != 0.0) kept[static_cast<std::size_t>(c)] = count++;
    }
    if (count != ncbps) return false;
    // The interleaved place of every kept bit.
    std::vector<int> dest(static_cast<std::size_t>(ncbps), -1);
    for (int k = 0; k < ncbps; ++k) {
        const int from = sources[static_cast<std::size_t>(k)];
        if (from < 0 || from >= ncbps || dest[static_cast<std::size_t>(from)] >= 0) return false;
        dest[static_cast<std::size_t>(from)] = k;
    }
    const int rowWords = kBlockWords * ((slots + 8 * kBlockWords - 1) / (8 * kBlockWords));
    const int chunkBits = chunkBitsOf(rowWords);
    const int chunkValues = chunkValuesOf(rowWords);
    const int window = ndbps + 6;  // the six bits before the symbol, then its own
    const int chunks = (window + chunkBits - 1) / chunkBits;
    const std::size_t rowCount = static_cast<std::size_t>(chunks) * chunkValues;
    if (rowWords > kMostRowWords || rowCount * static_cast<std::size_t>(rowWords) * 8 > kMostRowBytes) return false;

    // The labels one window bit gives: every coded bit it reaches, at its
    // label's bit (first bit of a label most significant).
    const BccGeneratorTaps taps = bccGeneratorTaps();
    std::vector<std::uint64_t> single(static_cast<std::size_t>(chunks) * chunkBits * static_cast<std::size_t>(rowWords),
                                      0);
    for (int b = 0; b < window; ++b) {
        auto* row = reinterpret_cast<std::uint8_t*>(single.data() + static_cast<std::size_t>(b) * rowWords);
        for (int d = 0; d <= 6; ++d) {
            const int i = b - 6 + d;  // the message bit whose coded bits take b at tap d
            if (i < 0 || i >= ndbps) continue;
            for (int half = 0; half < 2; ++half) {
                const unsigned tap = half == 0 ? taps.first : taps.second;
                const int place = kept[static_cast<std::size_t>(2 * i + half)];
                if (((tap >> d) & 1U) == 0 || place < 0) continue;
                const int k = dest[static_cast<std::size_t>(place)];
                const int point = k / nbpscs;
                row[places.empty() ? point : places[static_cast<std::size_t>(point)]] ^=
                    static_cast<std::uint8_t>(1U << (nbpscs - 1 - k % nbpscs));
            }
        }
    }
    // Row (q, v): the XOR of the single-bit rows of v's bits, each from the
    // row of v without its lowest bit.
    constexpr std::size_t kBlockBytes = 8 * kBlockWords;
    t.rows.assign(rowCount * static_cast<std::size_t>(rowWords) + kBlockWords - 1, 0);
    const auto misplaced = reinterpret_cast<std::uintptr_t>(t.rows.data()) % kBlockBytes;
    t.rowLead = misplaced == 0 ? 0 : (kBlockBytes - misplaced) / 8;
    for (int q = 0; q < chunks; ++q) {
        std::uint64_t* base = t.rows.data() + t.rowLead + static_cast<std::size_t>(q) * chunkValues * rowWords;
        for (int v = 1; v < chunkValues; ++v) {
            const int low = __builtin_ctz(static_cast<unsigned>(v));
            const std::uint64_t* rest = base + static_cast<std::size_t>(v & (v - 1)) * rowWords;
            const std::uint64_t* bit = single.data() + static_cast<std::size_t>(chunkBits * q + low) * rowWords;
            std::uint64_t* row = base + static_cast<std::size_t>(v) * rowWords;
            for (int w = 0; w < rowWords; ++w) row[w] = rest[w] ^ bit[w];
        }
    }
    t.patternLength = p;
    std::copy(puncturing.pattern, puncturing.pattern + p, t.pattern);
    t.ndbps = ndbps;
    t.ncbps = ncbps;
    t.nbpscs = nbpscs;
    t.sources.assign(sources.begin(), sources.end());
    t.places.assign(places.begin(), places.end());
    t.slots = slots;
    t.chunks = chunks;
    t.rowWords = rowWords;
    return true;
}

void readLabelAxes(const creal_T* byLabel, int nbpscs, BccSymbolPointTables::LabelAxes& a)
{
    a.byLabel = byLabel;
    a.nbpscs = nbpscs;
    a.lowBits = nbpscs / 2;
    const unsigned lowMask = (1U << a.lowBits) - 1U;
    for (unsigned high = 0; high < 1U << (nbpscs - a.lowBits); ++high) a.real[high] = byLabel[high << a.lowBits].re;
    for (unsigned low = 0; low <= lowMask; ++low) a.imag[low] = byLabel[low].im;
    a.split = true;
    for (unsigned l = 0; l < 1U << nbpscs; ++l) {
        a.split = a.split && std::memcmp(&byLabel[l].re, &a.real[l >> a.lowBits], sizeof(double)) == 0 &&
                  std::memcmp(&byLabel[l].im, &a.imag[l & lowMask], sizeof(double)) == 0;
    }
}

namespace bcc_symbol_points {

namespace {

// A 16-byte half of a block in one register (one word each without SSE2).
struct GenericSum {
    template <int W>
    static void labels(const BccSymbolPointTables& t, std::size_t start, std::uint64_t* out)
    {
#if defined(__SSE2__)
        __m128i acc[W / 2];
        for (int w = 0; w < W / 2; ++w) acc[w] = _mm_setzero_si128();
        forEachRow<W>(t, start, [&](const std::uint64_t* words) {
            const auto* row = reinterpret_cast<const __m128i*>(words);
#pragma GCC unroll 32
            for (int w = 0; w < W / 2; ++w) acc[w] = _mm_xor_si128(acc[w], _mm_loadu_si128(row + w));
        });
        for (int w = 0; w < W / 2; ++w) _mm_storeu_si128(reinterpret_cast<__m128i*>(out) + w, acc[w]);
#else
        std::uint64_t acc[W] = {};
        forEachRow<W>(t, start, [&](const std::uint64_t* row) {
#pragma GCC unroll 64
            for (int w = 0; w < W; ++w) acc[w] ^= row[w];
        });
        std::copy(acc, acc + W, out);
#endif
    }

    static void points(const BccSymbolPointTables&, const std::uint8_t* label, int labels, const creal_T* byLabel,
                       creal_T* out)
    {
        pointsOfLabels(label, labels, byLabel, out);
    }
};

}  // namespace

void mapSymbolsGeneric(const BccSymbolPointTables& t, int nsym, const creal_T* byLabel, creal_T* out)
{
    mapSymbolsWith<GenericSum>(t, nsym, byLabel, out);
}

}  // namespace bcc_symbol_points

const numeric::KernelRegistry<PackBitElementsKernel, 2>& bitElementPackKernels()
{
    static const auto registry = numeric::makeKernelRegistry<PackBitElementsKernel>({
        {"generic", numeric::InstructionSet::generic, &packBitElementsGeneric},
        {"avx2", numeric::InstructionSet::avx2, &packBitElementsAvx2},
    });
    return registry;
}

void packBitElements(std::span<const signed char> bits, std::uint8_t* packed)
{
    static PackBitElementsKernel* const best = bitElementPackKernels().best().function;
    best(bits, packed);
}

const numeric::KernelRegistry<BccSymbolMapKernel, 3>& bccSymbolMapKernels()
{
    static const auto registry = numeric::makeKernelRegistry<BccSymbolMapKernel>({
        {"generic", numeric::InstructionSet::generic, &bcc_symbol_points::mapSymbolsGeneric},
        {"avx2", numeric::InstructionSet::avx2, &bcc_symbol_points::mapSymbolsAvx2},
        {"avx512", numeric::InstructionSet::avx512, &bcc_symbol_points::mapSymbolsAvx512},
    });
    return registry;
}

std::uint8_t* bccSymbolMessage(BccSymbolPointTables& t, std::size_t n)
{
    t.packed.assign(kLeadBytes + (n + 7) / 8 + kTailBytes, 0);
    t.messageBits = n;
    return t.packed.data() + kLeadBytes;
}

void mapBccSymbols(BccSymbolPointTables& t, std::span<const signed char> message, int nsym,
                   std::span<creal_T> points, BccSymbolMapKernel* kernel)
{
    packBitElements(message, bccSymbolMessage(t, message.size()));
    mapBccSymbolMessage(t, nsym, points, kernel);
}

void writeScrambledBccMessage(BccSymbolPointTables& t, const PsduInput& psdu, std::size_t length, std::size_t tail,
                              const ScramblerState& state)
{
    std::uint8_t* message = bccSymbolMessage(t, length);
    // Octets are the packed form already, each least significant bit first.
    if (psdu.packed()) {
        std::memcpy(message + 2, psdu.octets().data(), psdu.octets().size());
    } else {
        packBitElements(psdu.bits(), message + 2);
    }
    scramblePackedBits(message, length, state);
    clearPackedBits(message, 16 + psdu.bitCount(), tail);
}

void mapBccSymbolMessage(BccSymbolPointTables& t, int nsym, std::span<creal_T> points, BccSymbolMapKernel* kernel)
{
    static BccSymbolMapKernel* const best = bccSymbolMapKernels().best().function;
    const creal_T* byLabel = pointsByLabel(t.nbpscs).data();
    if (t.axes.byLabel != byLabel || t.axes.nbpscs != t.nbpscs) readLabelAxes(byLabel, t.nbpscs, t.axes);
    (kernel ? kernel : best)(t, nsym, byLabel, points.data());
}

bool mapBccSymbolMessageToGrid(BccSymbolPointTables& t, int nsym, coder::array<creal_T, 3>& grid,
                               std::span<creal_T> points)
{
    if (t.places.empty()) {
        mapBccSymbolMessage(t, nsym, points);
        return false;
    }
    grid.set_size(t.slots, nsym, 1);
    mapBccSymbolMessage(t, nsym, std::span<creal_T>(grid.data(), grid.numel()));
    return true;
}

}  // namespace ZD::wlan::internal
