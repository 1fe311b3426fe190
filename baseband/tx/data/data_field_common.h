// Steps the HT and VHT data fields share: the channel-coding text, the grid of
// data points and pilots with its tone rotation, and the rows a grid leaves idle.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"
#include "baseband/tx/data/psdu_input.h"
#include "baseband/tx/data/stream_points.h"

namespace ZD::wlan::internal {

// A number as a refusal message shows it: 33, 0.5, nan.
std::string describeValue(double value);

// True for exactly "BCC", false for exactly "LDPC"; any other text throws
// std::invalid_argument naming it.
bool isBccCoding(std::string_view coding);

// bits: `length` zeros with the PSDU's bits (non-zero elements as 1) from
// position 16 on, behind the SERVICE field.
void serviceAndPsduBits(const PsduInput& psdu, int length, coder::array<signed char, 1>& bits);

// LDPC tone mapping: point k of every column of `points` moves to row
// map[k] - 1 of `out` (same shape).
void applyToneMapping(const coder::array<creal_T, 3>& points, const coder::array<double, 1>& map,
                      coder::array<creal_T, 3>& out);

// rows[i] = bins[positions[i] - 1] - 1, or positions[i] - 1 without bins: the
// 0-based grid row of each 1-based tone position.
void toneRows(const coder::array<double, 1>& positions, const coder::array<double, 1>* bins,
              coder::array<int, 1>& rows);

// grid: rows x nsym x streams of zeros, with the data points
// [nsd x nsym x streams] and the real pilots (pilotRows x nsym x streams,
// column-major) on their rows, every row multiplied by its rotation factor.
// Data row d takes point d mod nsd, so that duplicated subchannels repeat
// the same points.
// The rows of a grid of `rows` rows that neither list names, in rising order,
// into `idle` (room for kMostListedRows): their count, or -1 (nothing
// listed) for a grid of more than kMostListedRows rows. Rows listed are in 0..rows-1.
inline constexpr int kMostListedRows = 4096;
int idleRows(int rows, std::span<const int> a, std::span<const int> b, int* idle);

// With `rowPhase` (rows x streams, column-major), every value of row r of
// stream s is then multiplied by rowPhase[s * rows + r] (complexProduct, the
// factor first), idle rows included: the grid comes out cyclically shifted.
// `normalPoints` tells that every part of every point is a normal number
// (not zero, subnormal, infinite nor NaN), as the points of a constellation
// of two or more bits a point are: then the products by rotations and phases
// of exactly 1 (imaginary parts zeros of either sign), which leave such
// points as they are, are skipped.
void fillDataGrid(const coder::array<creal_T, 3>& points, const double* pilots,
                  const coder::array<int, 1>& dataRows, const coder::array<int, 1>& pilotRows,
                  const coder::array<creal_T, 1>& rowRotation, int rows, coder::array<creal_T, 3>& grid,
                  const creal_T* rowPhase = nullptr, bool normalPoints = false);

// The grid fillDataGrid makes of the points mapPackedStreams gives for
// `packed` as [nsd x nsym x nss] (nsym = perStream / nsd), each point looked
// up and placed on its row with its factors in one pass. Takes one data row a
// point, an even nsd of at most kMostFactoredTones and whole symbols; throws
// std::invalid_argument otherwise.
void fillDataGrid(const PackedStreams& packed, int nsd, const double* pilots, const coder::array<int, 1>& dataRows,
                  const coder::array<int, 1>& pilotRows, const coder::array<creal_T, 1>& rowRotation, int rows,
                  coder::array<creal_T, 3>& grid, const creal_T* rowPhase = nullptr, bool normalPoints = false);

// Whether fillDataGrid leaves the points of one stream as they are on its
// data rows (normal points, nsd of them an even number, one data tone each,
// every rotation and every phase (with `rowPhase`) of those rows exactly 1),
// for a grid of at most kMostListedRows rows.
bool dataRowsTakePoints(int nsd, const coder::array<int, 1>& dataRows, const coder::array<creal_T, 1>& rowRotation,
                        int rows, const creal_T* rowPhase, bool normalPoints);

// The data rows as the places of a symbol's points where they take them
// (`take`, as dataRowsTakePoints tells), else none.
inline std::span<const int> pointPlaces(bool take, const coder::array<int, 1>& dataRows)
{
    return take ? std::span<const int>(dataRows.data(), static_cast<std::size_t>(dataRows.size(0)))
                : std::span<const int>();
}

// The rest of a grid (rows x nsym x 1, sized by the caller) whose data rows
// hold their points, where dataRowsTakePoints holds: the idle rows and the
// pilots as fillDataGrid writes them. The grid is then what
// fillDataGrid makes of those points. Throws std::invalid_argument for a grid
// of more streams or rows than that.
void fillGridAroundData(const double* pilots, const coder::array<int, 1>& dataRows,
                        const coder::array<int, 1>& pilotRows, const coder::array<creal_T, 1>& rowRotation, int rows,
                        coder::array<creal_T, 3>& grid, const creal_T* rowPhase = nullptr);

}  // namespace ZD::wlan::internal
