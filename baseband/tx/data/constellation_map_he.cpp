#include "baseband/tx/data/constellation_map_he.h"

#include <array>
#include <cmath>
#include <complex>
#include <cstdint>
#include <span>
#include <vector>

#include "baseband/numeric/byte_flags.h"
#include "baseband/tx/data/constellation_map.h"
#include "baseband/tx/data/constellation_map_he_kernels.h"
#include "baseband/tx/data/data_field_common.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ZD::wlan::internal {

namespace {

// Maps every column of d1 bits to 2 d1 / n points: the first copy, then the
// DCM copy.
void mapDcm(const signed char* bits, int d1, int columns, int nbpscs, creal_T* points)
{
    const int n = nbpscs == 1 ? 1 : nbpscs == 2 ? 2 : 4;
    const int half = d1 / n;
    for (int c = 0; c < columns; ++c) {
        const signed char* b = bits + static_cast<long long>(c) * d1;
        creal_T* first = points + static_cast<long long>(c) * 2 * half;
        creal_T* second = first + half;
        mapConstellation(std::span<const signed char>(b, static_cast<std::size_t>(half) * n), n,
                         std::span<creal_T>(first, half));
        if (n == 1) {
            for (int k = 0; k < half; ++k) {
                const std::complex<double> f =
                    std::exp(std::complex<double>(0.0, M_PI * static_cast<double>(k + d1)));
                second[k] = creal_T{first[k].re * f.real() - first[k].im * f.imag(),
                                    first[k].re * f.imag() + first[k].im * f.real()};
            }
        } else if (n == 2) {
            for (int k = 0; k < half; ++k) second[k] = creal_T{first[k].re, -first[k].im};
        } else {
            for (int k = 0; k < half; ++k) {
                const signed char* g = b + 4 * k;
                const std::array<signed char, 4> swapped = {g[1], g[0], g[3], g[2]};
                mapConstellation(std::span<const signed char>(swapped.data(), 4), 4,
                                 std::span<creal_T>(second + k, 1));
            }
        }
    }
}

template <int N>
void heMap(const coder::array<signed char, N>& bits, double nbpscs, bool dcm,
           coder::array<creal_T, N>& points)
{
    if (!dcm) {
        wlanConstellationMap(bits, nbpscs, points);
        return;
    }
    const int nb = static_cast<int>(nbpscs);
    const int n = nb == 1 ? 1 : nb == 2 ? 2 : 4;
    const int d1 = bits.size(0);
    int columns = 1;
    for (int d = 1; d < N; ++d) columns *= bits.size(d);
    if constexpr (N == 3) {
        points.set_size(2 * (d1 / n), bits.size(1), bits.size(2));
    } else {
        points.set_size(2 * (d1 / n), bits.size(1), bits.size(2), bits.size(3));
    }
    if (points.numel() == 0) return;
    mapDcm(bits.data(), d1, columns, nb, points.data());
}

// The orders the packed form maps: BPSK and the square QAM orders.
constexpr int kMostPackedBits = 12;
bool packedOrder(int n) { return n == 1 || (n >= 2 && n <= kMostPackedBits && n % 2 == 0); }

// For each packed order, the point of every label read with its first bit
// lowest (as the packed flags hold it); built once.
struct FirstLowLabelTables {
    std::array<std::vector<creal_T>, kMostPackedBits + 1> points;

    FirstLowLabelTables()
    {
        for (int n = 1; n <= kMostPackedBits; ++n) {
            if (!packedOrder(n)) continue;
            const std::span<const creal_T> byLabel = pointsByLabel(n);
            std::vector<creal_T>& t = points[static_cast<std::size_t>(n)];
            t.resize(std::size_t{1} << n);
            for (unsigned r = 0; r < t.size(); ++r) {
                unsigned label = 0;
                for (int b = 0; b < n; ++b) label |= ((r >> b) & 1U) << (n - 1 - b);
                t[r] = byLabel[label];
            }
        }
    }
};

const FirstLowLabelTables& firstLowLabelTables()
{
    static const FirstLowLabelTables tables;
    return tables;
}

// The generic form's walk: flags48(b, left) gives the flags of the first
// min(48, left) elements at b, element i in bit i.
template <class Flags48>
inline void walkToneMappedPoints(Flags48 flags48, const signed char* bits, int n, int perColumn, int columns,
                                 const double* map, const creal_T* table, creal_T* points)
{
    const std::uint64_t mask = (std::uint64_t{1} << n) - 1U;
    const long long size = static_cast<long long>(perColumn) * columns * n;
    long long read = 0;
    std::uint64_t flags = 0;
    int held = 0;
    for (int c = 0; c < columns; ++c, points += perColumn) {
        for (int k = 0; k < perColumn; ++k) {
            if (held < n) {
                flags |= flags48(bits + read, size - read) << held;  // held + 48 < 64
                read += 48;
                held += 48;
            }
            points[static_cast<int>(map[k]) - 1] = table[flags & mask];
            flags >>= n;
            held -= n;
        }
    }
}

}  // namespace

void mapToneMappedPointsGeneric(const signed char* bits, int n, int perColumn, int columns, const double* map,
                                const creal_T* table, creal_T* points)
{
    // 16 elements a step while 48 are left, then one by one.
    const auto flags48 = [](const signed char* b, long long left) -> std::uint64_t {
        std::uint64_t flags = 0;
        if (left >= 48) {
#if defined(__SSE2__)
            const __m128i zero = _mm_setzero_si128();
            for (int i = 0; i < 3; ++i) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + 16 * i));
                const unsigned ones = ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, zero))) & 0xFFFFU;
                flags |= static_cast<std::uint64_t>(ones) << (16 * i);
            }
#else
            for (int i = 0; i < 6; ++i) {
                flags |= static_cast<std::uint64_t>(numeric::eightBitsFirstLow(b + 8 * i)) << (8 * i);
            }
#endif
            return flags;
        }
        for (int i = 0; i < left; ++i) flags |= static_cast<std::uint64_t>(b[i] != 0 ? 1U : 0U) << i;
        return flags;
    };
    walkToneMappedPoints(flags48, bits, n, perColumn, columns, map, table, points);
}

const numeric::KernelRegistry<ToneMappedPoints, 2>& toneMappedPointKernels()
{
    static constexpr numeric::KernelRegistry<ToneMappedPoints, 2> registry({{
        {"generic", numeric::InstructionSet::generic, &mapToneMappedPointsGeneric},
        {"avx512", numeric::InstructionSet::avx512, &mapToneMappedPointsAvx512},
    }});
    return registry;
}

void b_heConstellationMapToneMapped(const coder::array<signed char, 3>& bits, double nbpscs,
                                    const coder::array<double, 1>& map, coder::array<creal_T, 3>& points,
                                    coder::array<creal_T, 3>& work)
{
    const int n = static_cast<int>(nbpscs);
    const int d1 = bits.size(0);
    if (!(static_cast<double>(n) == nbpscs && packedOrder(n) && d1 % n == 0)) {
        b_heConstellationMap(bits, nbpscs, false, work);
        applyToneMapping(work, map, points);
        return;
    }
    points.set_size(d1 / n, bits.size(1), bits.size(2));
    if (points.numel() == 0) return;
    static ToneMappedPoints* const kernel = toneMappedPointKernels().best().function;
    kernel(bits.data(), n, d1 / n, bits.size(1) * bits.size(2), map.data(),
           firstLowLabelTables().points[static_cast<std::size_t>(n)].data(), points.data());
}

void heConstellationMap(const coder::array<signed char, 4>& bits, double nbpscs, bool dcm,
                        coder::array<creal_T, 4>& points)
{
    heMap(bits, nbpscs, dcm, points);
}

void b_heConstellationMap(const coder::array<signed char, 3>& bits, double nbpscs, bool dcm,
                          coder::array<creal_T, 3>& points)
{
    heMap(bits, nbpscs, dcm, points);
}

}  // namespace ZD::wlan::internal
