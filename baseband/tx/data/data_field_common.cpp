#include "baseband/tx/data/data_field_common.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>
#include <stdexcept>
#include <string>

#include "baseband/numeric/kernel_registry.h"
#include "baseband/tx/data/data_grid_tones.h"
#include "baseband/tx/fields/cyclic_shift.h"
#include "baseband/tx/road/octet_bits_kernels.h"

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

void serviceAndPsduBits(const PsduInput& psdu, int length, coder::array<signed char, 1>& bits)
{
    bits.set_size(length);
    signed char* out = bits.data();
    const int n = static_cast<int>(psdu.bitCount());
    // Only the SERVICE bits and the padding past the PSDU are cleared; the
    // PSDU's bits are all written below.
    std::fill(out, out + std::min(16, length), static_cast<signed char>(0));
    if (16 + n < length) std::fill(out + 16 + n, out + length, static_cast<signed char>(0));
    if (psdu.packed()) {
        bitsOfOctets(psdu.octets().data(), static_cast<int>(psdu.octets().size()), out + 16);
        return;
    }
    const signed char* in = psdu.bits().data();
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

namespace {

#if defined(__SSE2__)
// Data tones d and d + 1 at a time from tone `first` (even), in lanes as the
// scalar loop multiplies them (nsd even: a pair never straddles the end of
// the points). Returns the tones done.
template <bool Phased>
int fillDataPairs(creal_T* column, const creal_T* data, int nsd, const int* dataRows, int dataTones,
                  const ToneFactors& f, int first)
{
    int d = first;
    for (int point = first % nsd; d + 2 <= dataTones; d += 2) {
        const __m128d first = _mm_loadu_pd(&data[point].re);
        const __m128d second = _mm_loadu_pd(&data[point + 1].re);
        point += 2;
        if (point == nsd) point = 0;
        const __m128d re = _mm_unpacklo_pd(first, second);
        const __m128d im = _mm_unpackhi_pd(first, second);
        const __m128d rotationRe = _mm_loadu_pd(f.rotationRe + d);
        const __m128d rotationIm = _mm_loadu_pd(f.rotationIm + d);
        __m128d outRe = _mm_sub_pd(_mm_mul_pd(re, rotationRe), _mm_mul_pd(im, rotationIm));
        __m128d outIm = _mm_add_pd(_mm_mul_pd(re, rotationIm), _mm_mul_pd(im, rotationRe));
        if constexpr (Phased) {
            const __m128d phaseRe = _mm_loadu_pd(f.phaseRe + d);
            const __m128d phaseIm = _mm_loadu_pd(f.phaseIm + d);
            const __m128d shiftedRe = _mm_sub_pd(_mm_mul_pd(phaseRe, outRe), _mm_mul_pd(phaseIm, outIm));
            const __m128d shiftedIm = _mm_add_pd(_mm_mul_pd(phaseRe, outIm), _mm_mul_pd(phaseIm, outRe));
            outRe = shiftedRe;
            outIm = shiftedIm;
        }
        _mm_storeu_pd(&column[dataRows[d]].re, _mm_unpacklo_pd(outRe, outIm));
        _mm_storeu_pd(&column[dataRows[d + 1]].re, _mm_unpackhi_pd(outRe, outIm));
    }
    return d;
}
#endif

// The rows of one symbol of one stream, each value times the row's phase
// when there is one (Phased fixed when compiled); the idle rows take their
// values (the same in every symbol) from `idleValues`; with `factors`, the
// data tones four (`quads`) or two at a time.
template <bool Phased>
void fillColumn(creal_T* column, const creal_T* data, int nsd, const double* pilots, const int* dataRows,
                int dataTones, const int* pilotRows, int nsp, const int* idle, const creal_T* idleValues,
                int idleCount, const creal_T* rotation, const creal_T* phase, const ToneFactors* factors,
                FillDataQuads* quads)
{
    for (int i = 0; i < idleCount; ++i) column[idle[i]] = idleValues[i];
    int d = 0;
    // Folded factors are one product a tone, whatever the phase.
    const bool twoFactors = Phased && !(factors && factors->phaseFolded);
    if (factors && quads) d = quads(column, data, nsd, dataRows, dataTones, *factors, twoFactors);
#if defined(__SSE2__)
    if (factors) {
        d = twoFactors ? fillDataPairs<true>(column, data, nsd, dataRows, dataTones, *factors, d)
                       : fillDataPairs<false>(column, data, nsd, dataRows, dataTones, *factors, d);
    }
#endif
    for (int point = d > 0 ? d % nsd : 0; d < dataTones; ++d) {
        const int row = dataRows[d];
        const creal_T v = complexProduct(data[point], rotation[row]);
        if (++point == nsd) point = 0;  // d mod nsd
        column[row] = Phased ? complexProduct(phase[row], v) : v;
    }
    for (int p = 0; p < nsp; ++p) {
        const int row = pilotRows[p];
        const creal_T v{pilots[p] * rotation[row].re, pilots[p] * rotation[row].im};
        column[row] = Phased ? complexProduct(phase[row], v) : v;
    }
}

// The data rows as runs of consecutive rows, each the rows of the next
// `length` data tones: (first tone, length) pairs into `runs`; their count.
int dataRowRuns(const int* dataRows, int dataTones, int (*runs)[2])
{
    int count = 0;
    for (int d = 0; d < dataTones;) {
        int end = d + 1;
        while (end < dataTones && dataRows[end] == dataRows[end - 1] + 1) ++end;
        runs[count][0] = d;
        runs[count][1] = end - d;
        ++count;
        d = end;
    }
    return count;
}

// The rows of a column but its data rows: idle rows and pilots as
// fillColumn writes them.
void fillColumnAroundData(creal_T* column, const double* pilots, const int* pilotRows, int nsp, const int* idle,
                          const creal_T* idleValues, int idleCount, const creal_T* rotation, const creal_T* phase)
{
    for (int i = 0; i < idleCount; ++i) column[idle[i]] = idleValues[i];
    for (int p = 0; p < nsp; ++p) {
        const int row = pilotRows[p];
        const creal_T v{pilots[p] * rotation[row].re, pilots[p] * rotation[row].im};
        column[row] = phase ? complexProduct(phase[row], v) : v;
    }
}

// A column whose data tones are their points unchanged (unit factors,
// points whose parts are all normal numbers, one tone per point): each run of rows a block copy of its
// points; idle rows and pilots as fillColumn writes them.
void fillColumnByRuns(creal_T* column, const creal_T* data, const int* dataRows, const int (*runs)[2],
                      int runCount, const double* pilots, const int* pilotRows, int nsp, const int* idle,
                      const creal_T* idleValues, int idleCount, const creal_T* rotation, const creal_T* phase)
{
    for (int r = 0; r < runCount; ++r) {
        const int first = runs[r][0];
        std::memcpy(column + dataRows[first], data + first, static_cast<std::size_t>(runs[r][1]) * sizeof(creal_T));
    }
    fillColumnAroundData(column, pilots, pilotRows, nsp, idle, idleValues, idleCount, rotation, phase);
}

// Every column of a grid too tall for the idle list cleared whole (each row
// times its phase).
void clearColumns(coder::array<creal_T, 3>& grid, const creal_T* rowPhase)
{
    const int rows = grid.size(0);
    for (int s = 0; s < grid.size(2); ++s) {
        for (int n = 0; n < grid.size(1); ++n) {
            creal_T* column = &grid.at(0, n, s);
            for (int r = 0; r < rows; ++r) {
                column[r] = rowPhase ? complexProduct(rowPhase[static_cast<long long>(s) * rows + r], creal_T{0.0, 0.0})
                                     : creal_T{0.0, 0.0};
            }
        }
    }
}

// The values of the idle rows: zeros, each times its row's phase.
void idleValuesOf(const creal_T* phase, const int* idle, int idleCount, creal_T* values)
{
    for (int i = 0; i < idleCount; ++i) {
        values[i] = phase ? complexProduct(phase[idle[i]], creal_T{0.0, 0.0}) : creal_T{0.0, 0.0};
    }
}

// Whether the data tones are their points unchanged: every part of every
// point a normal number, an even count of points, one tone each, and every
// factor of the data rows exactly 1 (x * 1 = x and x + 0 = x - 0 = x for a
// normal x).
bool keepsPoints(bool normalPoints, int nsd, int dataTones, bool unitRotation, bool unitPhase)
{
    return normalPoints && nsd > 0 && nsd % 2 == 0 && dataTones == nsd && dataTones <= kMostFactoredTones &&
           unitRotation && unitPhase;
}

// Every factor of the rows exactly 1, its imaginary part a zero of either sign.
bool unitOnRows(const creal_T* factors, const coder::array<int, 1>& rows)
{
    for (const int r : rows) {
        if (factors[r].re != 1.0 || factors[r].im != 0.0) return false;
    }
    return true;
}

}  // namespace

bool dataRowsTakePoints(int nsd, const coder::array<int, 1>& dataRows, const coder::array<creal_T, 1>& rowRotation,
                        int rows, const creal_T* rowPhase, bool normalPoints)
{
    return rows <= kMostListedRows &&
           keepsPoints(normalPoints, nsd, dataRows.size(0), unitOnRows(rowRotation.data(), dataRows),
                       !rowPhase || unitOnRows(rowPhase, dataRows));
}

void fillGridAroundData(const double* pilots, const coder::array<int, 1>& dataRows,
                        const coder::array<int, 1>& pilotRows, const coder::array<creal_T, 1>& rowRotation, int rows,
                        coder::array<creal_T, 3>& grid, const creal_T* rowPhase)
{
    const int nsym = grid.size(1);
    const int nsp = pilotRows.size(0);
    int idle[kMostListedRows];
    const int idleCount =
        idleRows(rows, std::span<const int>(dataRows.data(), static_cast<std::size_t>(dataRows.size(0))),
                 std::span<const int>(pilotRows.data(), static_cast<std::size_t>(nsp)), idle);
    if (grid.size(0) != rows || grid.size(2) != 1 || idleCount < 0) {
        throw std::invalid_argument("a grid filled around its data rows takes one stream of at most " +
                                    std::to_string(kMostListedRows) + " rows, not " + std::to_string(grid.size(2)) +
                                    " of " + std::to_string(grid.size(0)));
    }
    creal_T idleValues[kMostListedRows];
    idleValuesOf(rowPhase, idle, idleCount, idleValues);
    for (int n = 0; n < nsym; ++n) {
        fillColumnAroundData(&grid.at(0, n, 0), pilots + static_cast<long long>(n) * nsp, pilotRows.data(), nsp, idle,
                             idleValues, idleCount, rowRotation.data(), rowPhase);
    }
}

namespace {

// With `wanted` (sign rotations and a phase), folds each tone's rotation
// sign into its phase in the rotation arrays, r f as products by +-1: exactly
// f or -f, taken while every phase is finite. Where the fold is not taken,
// the rotation arrays hold the rotations again. Whether it was taken.
bool foldPhases(ToneFactors& factors, const double* rotationSign, int dataTones, bool wanted,
                const creal_T* rowRotation, const int* dataRows)
{
    bool fold = wanted;
    if (fold) {
        bool finite = true;
        for (int d = 0; d < dataTones; ++d) {
            const double re = factors.phaseRe[d];
            const double im = factors.phaseIm[d];
            factors.rotationRe[d] = rotationSign[d] * re;
            factors.rotationIm[d] = rotationSign[d] * im;
            finite = finite & (re - re == 0.0) & (im - im == 0.0);
        }
        fold = finite;
    }
    if (!fold && (factors.phaseFolded || wanted)) {
        for (int d = 0; d < dataTones; ++d) {
            factors.rotationRe[d] = rowRotation[dataRows[d]].re;
            factors.rotationIm[d] = rowRotation[dataRows[d]].im;
        }
    }
    factors.phaseFolded = fold;
    return fold;
}

// The points of a grid: an array of them [nsd x nsym x streams], or packed
// coded bits that mapPackedStreams would make into such an array.
struct GridPoints {
    const coder::array<creal_T, 3>* array;
    const PackedStreams* packed;
    int nsd, nsym, streams;
};

void fillGrid(const GridPoints& points, const double* pilots, const coder::array<int, 1>& dataRows,
              const coder::array<int, 1>& pilotRows, const coder::array<creal_T, 1>& rowRotation, int rows,
              coder::array<creal_T, 3>& grid, const creal_T* rowPhase, bool normalPoints)
{
    const int nsym = points.nsym;
    const int streams = points.streams;
    grid.set_size(rows, nsym, streams);
    const int nsd = points.nsd;
    const int dataTones = dataRows.size(0);
    const int nsp = pilotRows.size(0);
    // Only the rows that carry neither data nor a pilot are cleared (the
    // others are written below); a grid too tall for the list is cleared whole.
    int idle[kMostListedRows];
    const int idleCount = idleRows(rows, std::span<const int>(dataRows.data(), static_cast<std::size_t>(dataTones)),
                                   std::span<const int>(pilotRows.data(), static_cast<std::size_t>(nsp)), idle);
    if (idleCount < 0) clearColumns(grid, rowPhase);
    // The data tones' factors, for pairs of tones (an even point count).
    ToneFactors factors;
    const bool paired = nsd > 0 && nsd % 2 == 0 && dataTones <= kMostFactoredTones;
    static FillDataQuads* const quadKernel =
        numeric::instructionSetEnabled(numeric::InstructionSet::avx512) ? &fillDataQuadsAvx512
        : numeric::instructionSetEnabled(numeric::InstructionSet::avx2) ? &fillDataQuadsAvx2
                                                                         : nullptr;
    // Four tones never straddle the end of the points when a column's tones
    // take each point once at most, or whole quads of them.
    FillDataQuads* const quads = paired && (nsd % 4 == 0 || dataTones <= nsd) ? quadKernel : nullptr;
    // A normal point p times a rotation r of +-1 (imaginary part +-0) is
    // exactly (r p.re, r p.im), and that times a finite phase f gives the
    // products of p and r f, each the same product up to its sign and summed
    // in the same pairs: so the two factors fold into one, r f.
    double rotationSign[kMostFactoredTones];
    bool unitRotation = paired;
    bool signRotated = paired && normalPoints;
    for (int d = 0; paired && d < dataTones; ++d) {
        const double re = rowRotation[dataRows[d]].re;
        const double im = rowRotation[dataRows[d]].im;
        factors.rotationRe[d] = re;
        factors.rotationIm[d] = im;
        rotationSign[d] = re;
        unitRotation = unitRotation & (re == 1.0) & (im == 0.0);
        signRotated = signRotated & ((re == 1.0) | (re == -1.0)) & (im == 0.0);
    }
    factors.unitRotation = unitRotation;
    int runs[kMostFactoredTones][2];
    int runCount = -1;  // counted when first wanted
    for (int s = 0; s < streams; ++s) {
        const creal_T* phase = rowPhase ? rowPhase + static_cast<long long>(s) * rows : nullptr;
        factors.unitPhase = paired && phase;
        for (int d = 0; paired && phase && d < dataTones; ++d) {
            factors.phaseRe[d] = phase[dataRows[d]].re;
            factors.phaseIm[d] = phase[dataRows[d]].im;
            factors.unitPhase = factors.unitPhase && factors.phaseRe[d] == 1.0 && factors.phaseIm[d] == 0.0;
        }
        creal_T idleValues[kMostListedRows];
        idleValuesOf(phase, idle, idleCount, idleValues);
        // Data tones that are their points unchanged: block copies.
        const bool kept = keepsPoints(normalPoints, nsd, dataTones, unitRotation, !phase || factors.unitPhase);
        if (points.packed) {
            // Each point looked up and placed with its factors in one pass.
            static PlaceStreamPoints* const place = bestPlaceStreamPoints();
            const bool fold = !kept && foldPhases(factors, rotationSign, dataTones, signRotated && phase,
                                                  rowRotation.data(), dataRows.data());
            const bool twoFactors = phase && !fold;
            for (int n = 0; n < nsym; ++n) {
                creal_T* column = &grid.at(0, n, s);
                place(*points.packed, s, static_cast<std::size_t>(n) * nsd, dataTones, dataRows.data(),
                      kept ? nullptr : &factors, twoFactors, column);
                fillColumnAroundData(column, pilots + (static_cast<long long>(s) * nsym + n) * nsp, pilotRows.data(),
                                     nsp, idle, idleValues, std::max(idleCount, 0), rowRotation.data(), phase);
            }
            continue;
        }
        if (kept) {
            if (runCount < 0) runCount = dataRowRuns(dataRows.data(), dataTones, runs);
            for (int n = 0; n < nsym; ++n) {
                fillColumnByRuns(&grid.at(0, n, s), &points.array->at(0, n, s), dataRows.data(), runs, runCount,
                                 pilots + (static_cast<long long>(s) * nsym + n) * nsp, pilotRows.data(), nsp, idle,
                                 idleValues, std::max(idleCount, 0), rowRotation.data(), phase);
            }
            continue;
        }
        const bool fold = foldPhases(factors, rotationSign, dataTones, signRotated && phase, rowRotation.data(),
                                     dataRows.data());
        factors.unitRotation = unitRotation && !fold;
        const auto fill = phase ? &fillColumn<true> : &fillColumn<false>;
        for (int n = 0; n < nsym; ++n) {
            const double* symbolPilots = pilots + (static_cast<long long>(s) * nsym + n) * nsp;
            fill(&grid.at(0, n, s), &points.array->at(0, n, s), nsd, symbolPilots, dataRows.data(), dataTones,
                 pilotRows.data(), nsp, idle, idleValues, std::max(idleCount, 0), rowRotation.data(), phase,
                 paired ? &factors : nullptr, quads);
        }
    }
}

}  // namespace

void fillDataGrid(const coder::array<creal_T, 3>& points, const double* pilots,
                  const coder::array<int, 1>& dataRows, const coder::array<int, 1>& pilotRows,
                  const coder::array<creal_T, 1>& rowRotation, int rows, coder::array<creal_T, 3>& grid,
                  const creal_T* rowPhase, bool normalPoints)
{
    fillGrid(GridPoints{&points, nullptr, points.size(0), points.size(1), points.size(2)}, pilots, dataRows,
             pilotRows, rowRotation, rows, grid, rowPhase, normalPoints);
}

void fillDataGrid(const PackedStreams& packed, int nsd, const double* pilots, const coder::array<int, 1>& dataRows,
                  const coder::array<int, 1>& pilotRows, const coder::array<creal_T, 1>& rowRotation, int rows,
                  coder::array<creal_T, 3>& grid, const creal_T* rowPhase, bool normalPoints)
{
    if (nsd <= 0 || nsd % 2 != 0 || nsd > kMostFactoredTones || dataRows.size(0) != nsd ||
        packed.perStream % static_cast<std::size_t>(nsd) != 0) {
        throw std::invalid_argument("packed points take one data tone each, an even count of at most " +
                                    std::to_string(kMostFactoredTones) + " of them filling whole symbols, not " +
                                    std::to_string(dataRows.size(0)) + " tones for " + std::to_string(nsd) +
                                    " points of " + std::to_string(packed.perStream) + " a stream");
    }
    fillGrid(GridPoints{nullptr, &packed, nsd, static_cast<int>(packed.perStream / static_cast<std::size_t>(nsd)),
                        packed.nss},
             pilots, dataRows, pilotRows, rowRotation, rows, grid, rowPhase, normalPoints);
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
