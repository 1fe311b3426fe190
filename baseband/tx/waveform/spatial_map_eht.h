// The Hadamard, Fourier and Custom spatial mappings as the EHT field
// generators call them per RU: x [subcarriers x symbols x streams] into a
// separate y [subcarriers x symbols x antennas], zero outside the tone plan of
// the field size. The one-symbol forms take x of exactly one symbol column.
// Every form is refused with std::invalid_argument naming the value when x
// and y are the same array, or the matrix cannot map the streams (see
// spatial_map_kernel.h).
#pragma once

#include <cstdint>

#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"
#include "baseband/tx/waveform/spatial_map_kernel.h"

namespace ZD::wlan::internal {

// An RU's stored mapping code: 0 Direct, 1 Hadamard, 2 Fourier, any other
// value Custom.
SpatialMappingKind spatialMappingKindOfCode(std::uint8_t code);

// One symbol.
void spatialMappingHadamard(const coder::array<creal_T, 3>& x, double numTx, coder::array<creal_T, 3>& y);
void spatialMappingFourier(const coder::array<creal_T, 3>& x, double numTx, coder::array<creal_T, 3>& y);
void spatialMappingCustom(const coder::array<creal_T, 3>& x, const coder::array<creal_T, 3>& Q, double numTx,
                          coder::array<creal_T, 3>& y);
// Every symbol.
void b_spatialMappingHadamard(const coder::array<creal_T, 3>& x, double numTx, coder::array<creal_T, 3>& y);
void b_spatialMappingFourier(const coder::array<creal_T, 3>& x, double numTx, coder::array<creal_T, 3>& y);
void b_spatialMappingCustom(const coder::array<creal_T, 3>& x, const coder::array<creal_T, 3>& Q, double numTx,
                            coder::array<creal_T, 3>& y);

}  // namespace ZD::wlan::internal
