#include "baseband/tx/data/constellation_map_he.h"

#include <array>
#include <cmath>
#include <complex>

#include "baseband/tx/data/constellation_map.h"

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

}  // namespace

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
