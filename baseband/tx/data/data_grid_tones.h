// The data tones of a grid column with their per-tone factors in vector
// lanes: the kernels under fillDataGrid. Every lane does the scalar
// products' multiplications and additions in their order, so the values are
// those of the scalar loop to the bit.
#pragma once

#include "baseband/numeric/complex_types.h"

namespace ZD::wlan::internal {

// The factors of the data tones of one stream, one array per part: the
// rotation of each tone's row and, for a shifted grid, the row's phase; as
// many tones as the data tones of a 2x996-tone RU.
inline constexpr int kMostFactoredTones = 2048;
struct ToneFactors {
    double rotationRe[kMostFactoredTones];
    double rotationIm[kMostFactoredTones];
    double phaseRe[kMostFactoredTones];
    double phaseIm[kMostFactoredTones];
    // Every rotation (phase) exactly 1, its imaginary part a zero of either
    // sign: a value whose parts are all normal numbers, none zero, keeps it.
    bool unitRotation = false;
    bool unitPhase = false;
    // The rotation arrays hold each tone's rotation times its phase, to be
    // taken as the one factor (see fillDataGrid: exact for rotations of +-1).
    bool phaseFolded = false;
};

// Data tones four at a time from tone 0 (nsd a multiple of 4 or dataTones at
// most nsd: four tones never straddle the end of the points), each point
// times its rotation and, when `phased`, then times its phase, into its row
// of the column. Returns the tones done. An AVX-512 and an AVX2 form, which give the same values.
int fillDataQuadsAvx512(creal_T* column, const creal_T* data, int nsd, const int* dataRows, int dataTones,
                        const ToneFactors& f, bool phased);
int fillDataQuadsAvx2(creal_T* column, const creal_T* data, int nsd, const int* dataRows, int dataTones,
                      const ToneFactors& f, bool phased);
using FillDataQuads = int(creal_T* column, const creal_T* data, int nsd, const int* dataRows, int dataTones,
                          const ToneFactors& f, bool phased);

}  // namespace ZD::wlan::internal
