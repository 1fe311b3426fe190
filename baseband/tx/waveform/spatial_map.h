// Spatial mapping of a frequency-domain field from space-time streams onto
// transmit antennas: "Direct", "Hadamard", "Fourier", and any other text for
// the configured ("Custom") matrix, one for all tones or one per tone.
// Arrays are subcarriers x symbols x streams in, subcarriers x symbols x
// antennas out; rows outside the tone plan of the field size stay zero.
#pragma once

#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

namespace ZD::wlan::internal {

// In place, one symbol (the HT-STF, the VHT-STF and the VHT-SIG-B).
void spatialMap(coder::array<creal_T, 3>& y, const coder::array<char, 2>& mappingType, double numTx,
                const coder::array<creal_T, 3>& mappingMatrix);
// In place, every symbol (HT, VHT and HE data fields, HT-LTF, VHT-LTF).
void b_spatialMap(coder::array<creal_T, 3>& y, const coder::array<char, 2>& mappingType, double numTx,
                  const coder::array<creal_T, 3>& mappingMatrix);
// Into y, one symbol; a per-tone matrix is read at the 1-based rows of
// `rowIndices`, one per mapped tone.
void spatialMap(const coder::array<creal_T, 3>& x, const coder::array<char, 2>& mappingType, double numTx,
                const coder::array<creal_T, 3>& mappingMatrix, const coder::array<double, 1>& rowIndices,
                coder::array<creal_T, 3>& y);
// Into y, every symbol, with row indices as above.
void b_spatialMap(const coder::array<creal_T, 3>& x, const coder::array<char, 2>& mappingType, double numTx,
                  const coder::array<creal_T, 3>& mappingMatrix, const coder::array<double, 1>& rowIndices,
                  coder::array<creal_T, 3>& y);
// Into y, every symbol, with a two-dimensional matrix (a per-tone one maps
// onto one antenna).
void spatialMap(const coder::array<creal_T, 3>& x, const coder::array<char, 2>& mappingType, double numTx,
                const coder::array<creal_T, 2>& mappingMatrix, coder::array<creal_T, 3>& y);

// The 1-based rows of a field of `numRows` subcarriers that carry tones.
void spatialMapToneIndices(double numRows, coder::array<double, 2>& tones);

}  // namespace ZD::wlan::internal
