// The one spatial-mapping computation under every named form: a field of
// subcarriers x symbols x streams (column-major) onto antennas, in place or
// into a separate buffer of subcarriers x symbols x antennas.
#pragma once

#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

#include <span>

namespace ZD::wlan::internal {

enum class SpatialMappingKind { Direct, Hadamard, Fourier, Custom };

// "Direct", "Hadamard" and "Fourier" exactly (length first, case-sensitive);
// any other text is Custom.
SpatialMappingKind spatialMappingKindOf(const coder::array<char, 2>& text);

// The configured matrix, read by Custom only: d1 <= 8 rows is one matrix for
// all tones (d1 x d2*d3), d1 >= 9 one per tone (row r: streams x d3).
struct MappingMatrixView {
    const creal_T* data = nullptr;
    int d1 = 0;
    int d2 = 0;
    int d3 = 0;
};

struct FieldShape {
    int numSubcarriers = 0;
    int numSymbols = 0;
    int numStreams = 0;
};

// True when the 0-based row of a field of numRows subcarriers is a tone of
// the HT/VHT tone plan of that size (every row for sizes without a plan).
bool isMappedToneRow(int row, int numRows);

// Maps x into y (numSubcarriers x numSymbols x trunc(numTx)); x and y may be
// the same storage when y is at least as large as x. rowIndices (1-based,
// one per tone) selects the per-tone matrix rows; empty means rows in order.
// Throws std::invalid_argument naming the value for a matrix or index list
// the field cannot be mapped with.
void mapFieldStreams(std::span<const creal_T> x, std::span<creal_T> y, const FieldShape& shape,
                     SpatialMappingKind kind, double numTx, const MappingMatrixView& matrix,
                     std::span<const double> rowIndices);

// Antennas of a mapping: trunc(numTx); a negative or non-finite count throws.
int mappedAntennaCount(double numTx);

}  // namespace ZD::wlan::internal
