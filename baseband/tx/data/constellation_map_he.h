// Constellation mapping of HE and EHT symbols, with dual-carrier modulation
// (DCM) optional: with DCM the bits fill the first half of the data
// subcarriers and a transformed copy of the same points the second half
// (BPSK: times e^(j pi (k + d1)); QPSK: conjugate; 16-QAM: the bit pairs of each
// level swapped). Nbpscs other than 1 and 2 is taken as 16-QAM under DCM.
#pragma once

#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

namespace ZD::wlan::internal {

// [bits per symbol x symbols x streams x segments].
void heConstellationMap(const coder::array<signed char, 4>& bits, double nbpscs, bool dcm,
                        coder::array<creal_T, 4>& points);
// [bits per symbol x symbols x streams].
void b_heConstellationMap(const coder::array<signed char, 3>& bits, double nbpscs, bool dcm,
                          coder::array<creal_T, 3>& points);

// b_heConstellationMap without DCM with every column's points then placed by
// a tone map as applyToneMapping places them, in one pass: point k of a
// column lands on row map[k] - 1 of that column (map holding a 1-based row
// for each of the column's d1 / nbpscs points, every row once). Reads the
// bits 48 at a time as flags where nbpscs is 1 or even up to 12 and
// divides d1; maps, then places, in two passes otherwise.
void b_heConstellationMapToneMapped(const coder::array<signed char, 3>& bits, double nbpscs,
                                    const coder::array<double, 1>& map, coder::array<creal_T, 3>& points,
                                    coder::array<creal_T, 3>& work);

}  // namespace ZD::wlan::internal
