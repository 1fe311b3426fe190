#include "baseband/tx/data/data_field_common.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ZD::wlan::internal {

std::string describeValue(double value)
{
    std::ostringstream s;
    s << value;
    return s.str();
}

bool isBccCoding(std::string_view coding)
{
    if (coding == "BCC") return true;
    if (coding == "LDPC") return false;
    throw std::invalid_argument("channel coding \"" + std::string(coding) +
                                "\" is neither \"BCC\" nor \"LDPC\"");
}

void serviceAndPsduBits(const coder::array<signed char, 1>& psdu, int length, coder::array<signed char, 1>& bits)
{
    bits.set_size(length);
    signed char* out = bits.data();
    std::fill(out, out + length, static_cast<signed char>(0));
    const signed char* in = psdu.data();
    const int n = psdu.size(0);
    int i = 0;
#if defined(__SSE2__)
    // Sixteen bits at a time: 1 where the byte is not 0.
    const __m128i zero = _mm_setzero_si128();
    const __m128i one = _mm_set1_epi8(1);
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        const __m128i bit = _mm_andnot_si128(_mm_cmpeq_epi8(v, zero), one);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16 + i), bit);
    }
#endif
    for (; i < n; ++i) out[16 + i] = static_cast<signed char>(in[i] != 0);
}

void toneRows(const coder::array<double, 1>& positions, const coder::array<double, 1>* bins,
              coder::array<int, 1>& rows)
{
    rows.set_size(positions.size(0));
    for (int i = 0; i < positions.size(0); ++i) {
        const int p = static_cast<int>(positions[i]);
        rows[i] = (bins ? static_cast<int>((*bins)[p - 1]) : p) - 1;
    }
}

int idleRows(int rows, std::span<const int> a, std::span<const int> b, int* idle)
{
    if (rows > kMostListedRows) return -1;
    bool carried[kMostListedRows];
    std::fill(carried, carried + rows, false);
    for (const int r : a) carried[r] = true;
    for (const int r : b) carried[r] = true;
    int count = 0;
    for (int r = 0; r < rows; ++r) {
        if (!carried[r]) idle[count++] = r;
    }
    return count;
}

void fillDataGrid(const coder::array<creal_T, 3>& points, const double* pilots,
                  const coder::array<int, 1>& dataRows, const coder::array<int, 1>& pilotRows,
                  const coder::array<creal_T, 1>& rowRotation, int rows, coder::array<creal_T, 3>& grid)
{
    const int nsym = points.size(1);
    const int streams = points.size(2);
    grid.set_size(rows, nsym, streams);
    const int nsd = points.size(0);
    const int dataTones = dataRows.size(0);
    const int nsp = pilotRows.size(0);
    // Only the rows that carry neither data nor a pilot are cleared (the
    // others are written below); a grid too tall for the list is cleared whole.
    int idle[kMostListedRows];
    const int idleCount = idleRows(rows, std::span<const int>(dataRows.data(), static_cast<std::size_t>(dataTones)),
                                   std::span<const int>(pilotRows.data(), static_cast<std::size_t>(nsp)), idle);
    if (idleCount < 0) {
        for (creal_T& v : grid) v = creal_T{0.0, 0.0};
    }
    for (int s = 0; s < streams; ++s) {
        for (int n = 0; n < nsym; ++n) {
            creal_T* column = &grid.at(0, n, s);
            for (int i = 0; i < idleCount; ++i) column[idle[i]] = creal_T{0.0, 0.0};
            const creal_T* data = &points.at(0, n, s);
            for (int d = 0, point = 0; d < dataTones; ++d) {
                const int row = dataRows[d];
                const creal_T v = data[point];
                if (++point == nsd) point = 0;  // d mod nsd
                const creal_T r = rowRotation[row];
                column[row] = creal_T{v.re * r.re - v.im * r.im, v.re * r.im + v.im * r.re};
            }
            for (int p = 0; p < nsp; ++p) {
                const int row = pilotRows[p];
                const double v = pilots[(static_cast<long long>(s) * nsym + n) * nsp + p];
                column[row] = creal_T{v * rowRotation[row].re, v * rowRotation[row].im};
            }
        }
    }
}

void applyToneMapping(const coder::array<creal_T, 3>& points, const coder::array<double, 1>& map,
                      coder::array<creal_T, 3>& out)
{
    const int rows = points.size(0);
    out.set_size(rows, points.size(1), points.size(2));
    const int columns = points.size(1) * points.size(2);
    for (int c = 0; c < columns; ++c) {
        const creal_T* in = points.data() + static_cast<long long>(c) * rows;
        creal_T* o = out.data() + static_cast<long long>(c) * rows;
        for (int k = 0; k < rows; ++k) o[static_cast<int>(map[k]) - 1] = in[k];
    }
}

}  // namespace ZD::wlan::internal
