/*
 * Adapts the coder arrays to the pointer-and-shape interface of the mapping kernel and sizes the
 * output around it. The in-place overloads go through mapInPlace and the two-array overloads
 * through mapInto; both settle the mapping kind first, since Direct never reaches the kernel.
 * spatialMapToneIndices lists the rows the kernel treats as mapped, using the same isMappedToneRow
 * test.
 */
#include "baseband/tx/waveform/spatial_map.h"

#include "baseband/tx/waveform/spatial_map_kernel.h"

#include <cmath>
#include <span>

namespace ZD::wlan::internal {

namespace {

FieldShape shapeOf(const coder::array<creal_T, 3>& x) { return {x.size(0), x.size(1), x.size(2)}; }

MappingMatrixView viewOf(const coder::array<creal_T, 3>& q) { return {q.data(), q.size(0), q.size(1), q.size(2)}; }

// A two-dimensional matrix is seen as having one page. If it is read per tone, the page count is
// the antenna count, so it can serve one antenna only.
MappingMatrixView viewOf(const coder::array<creal_T, 2>& q) { return {q.data(), q.size(0), q.size(1), 1}; }

std::span<const creal_T> all(const coder::array<creal_T, 3>& a)
{
    return {a.data(), static_cast<std::size_t>(a.numel())};
}

// In place: the array keeps its data while its page count changes, so the
// mapping grows it first or shrinks it afterwards.
void mapInPlace(coder::array<creal_T, 3>& y, const coder::array<char, 2>& type, double numTx,
                const MappingMatrixView& q)
{
    const SpatialMappingKind kind = spatialMappingKindOf(type);
    // Leaves y untouched; numTx is not even checked.
    if (kind == SpatialMappingKind::Direct) return;
    // Must be read before y grows, because the kernel needs the stream count of the input and not
    // the new antenna count.
    const FieldShape shape = shapeOf(y);
    const int ntx = mappedAntennaCount(numTx);
    if (ntx > shape.numStreams) y.set_size(shape.numSubcarriers, shape.numSymbols, ntx);
    // Covers the larger of the two page counts: 4 streams onto 2 antennas needs 4 pages until the
    // mapping is done, and the last resize then drops 2.
    const std::size_t capacity = static_cast<std::size_t>(shape.numSubcarriers) *
                                 static_cast<std::size_t>(shape.numSymbols) *
                                 static_cast<std::size_t>(std::max(ntx, shape.numStreams));
    const std::span<creal_T> storage(y.data(), y.data() == nullptr ? 0 : capacity);
    mapFieldStreams(storage, storage, shape, kind, numTx, q, {});
    y.set_size(shape.numSubcarriers, shape.numSymbols, ntx);
}

template <typename Matrix>
void mapInto(const coder::array<creal_T, 3>& x, const coder::array<char, 2>& type, double numTx, const Matrix& q,
             std::span<const double> rowIndices, coder::array<creal_T, 3>& y)
{
    const SpatialMappingKind kind = spatialMappingKindOf(type);
    // The output keeps the stream count of x as its third dimension, whatever numTx says.
    if (kind == SpatialMappingKind::Direct) {
        y = x;
        return;
    }
    const FieldShape shape = shapeOf(x);
    // y is resized before x is read, so x must be a different array; shared storage belongs to
    // mapInPlace.
    y.set_size(shape.numSubcarriers, shape.numSymbols, mappedAntennaCount(numTx));
    mapFieldStreams(all(x), {y.data(), static_cast<std::size_t>(y.numel())}, shape, kind, numTx, viewOf(q),
                    rowIndices);
}

std::span<const double> indicesOf(const coder::array<double, 1>& idx)
{
    return {idx.data(), static_cast<std::size_t>(idx.numel())};
}

}  // namespace

// The symbol count comes from y itself, so this runs the same path as b_spatialMap.
void spatialMap(coder::array<creal_T, 3>& y, const coder::array<char, 2>& mappingType, double numTx,
                const coder::array<creal_T, 3>& mappingMatrix)
{
    mapInPlace(y, mappingType, numTx, viewOf(mappingMatrix));
}

void b_spatialMap(coder::array<creal_T, 3>& y, const coder::array<char, 2>& mappingType, double numTx,
                  const coder::array<creal_T, 3>& mappingMatrix)
{
    mapInPlace(y, mappingType, numTx, viewOf(mappingMatrix));
}

void spatialMap(const coder::array<creal_T, 3>& x, const coder::array<char, 2>& mappingType, double numTx,
                const coder::array<creal_T, 3>& mappingMatrix, const coder::array<double, 1>& rowIndices,
                coder::array<creal_T, 3>& y)
{
    mapInto(x, mappingType, numTx, mappingMatrix, indicesOf(rowIndices), y);
}

void b_spatialMap(const coder::array<creal_T, 3>& x, const coder::array<char, 2>& mappingType, double numTx,
                  const coder::array<creal_T, 3>& mappingMatrix, const coder::array<double, 1>& rowIndices,
                  coder::array<creal_T, 3>& y)
{
    mapInto(x, mappingType, numTx, mappingMatrix, indicesOf(rowIndices), y);
}

void spatialMap(const coder::array<creal_T, 3>& x, const coder::array<char, 2>& mappingType, double numTx,
                const coder::array<creal_T, 2>& mappingMatrix, coder::array<creal_T, 3>& y)
{
    mapInto(x, mappingType, numTx, mappingMatrix, {}, y);
}

// Counts first to size the result, then fills it with the same test. For 64 rows, 8 are left out
// and 56 remain: 5 to 32 and 34 to 61.
void spatialMapToneIndices(double numRows, coder::array<double, 2>& tones)
{
    const int n = numRows >= 1.0 && std::isfinite(numRows) ? static_cast<int>(std::floor(numRows)) : 0;
    // The tone plan applies only to a whole number of rows: 64.5 lists all 64 rows. NaN, infinity
    // and values below 1 give an empty list.
    const bool plan = numRows == static_cast<double>(n);
    int count = 0;
    for (int r = 0; r < n; ++r) count += !plan || isMappedToneRow(r, n) ? 1 : 0;
    tones.set_size(1, count);
    int k = 0;
    for (int r = 0; r < n; ++r) {
        if (!plan || isMappedToneRow(r, n)) tones[k++] = r + 1.0;
    }
}

}  // namespace ZD::wlan::internal
