// Demapping of the data subcarriers of an HE or EHT RU, with dual-carrier
// modulation (DCM) undone: the second half of every column repeats the bits
// of the first. BPSK (turned by (-1)^(k+H)) and QPSK (conjugated) copies are
// averaged with the first half and demapped at half the noise variance;
// 16-QAM halves (any other bit count under DCM) are demapped apart and their
// values summed, the second half's bit pairs swapped. Hard decisions under
// DCM are taken from the combined values, so every bit is 0 or 1.
//
// Channel weights (the equaliser's CSI, one per subcarrier in the symbols'
// layout) make the soft values of every subcarrier those of its own channel
// quality: each value is multiplied by its subcarrier's weight, the noise
// variance then being that of the symbols before equalisation; DCM copies
// are combined in proportion to their weights (BPSK/QPSK) or summed with
// them (16-QAM). Hard decisions of one subcarrier keep their bits.
#pragma once

#include <span>

#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"
#include "baseband/rx/demod/approx_llr_tables.h"

class ZuvevuriruZedudored;

namespace ZD::wlan::internal {

// The work arrays of the DCM path, grown to the largest column seen.
struct DcmDemapWorkspace {
    coder::array<creal32_T, 1> combined;
    coder::array<float, 1> first, second;
};

// The bit count as an int when it is one of a constellation (1, 2, 4, ..., 12),
// else refused with std::invalid_argument naming it.
int checkedBitsPerSubcarrier(double bits);

// Output rows per column of `rows` input rows.
int heDemapRowsOut(int rows, int bitsPerSubcarrier, bool dcm);

// The kernel: `symbols` rows x columns (column-major) into
// heDemapRowsOut(rows, ...) x columns values, weighted by `csi` (rows x
// columns, or empty: unweighted). Bits per subcarrier 1, 2, 4, 6, 8, 10 or
// 12, else std::invalid_argument, as is a CSI shorter than the symbols.
// Allocates nothing once the workspace has grown.
void demapHeEhtColumns(comm::internal::qam::ApproxLlrCache& cache, std::span<const creal32_T> symbols,
                       std::span<const float> csi, int rows, int columns, double bitsPerSubcarrier, bool dcm, bool soft,
                       float noiseVar, DcmDemapWorkspace& work, std::span<float> out);

// HE data: [subcarriers x symbols x streams x segments]; DCM unless exactly 0.
void heConstellationDemap(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 4>& symbols, float noiseVar,
                          double bitsPerSubcarrier, double dcm, const char* decision, coder::array<float, 4>& out);
// EHT data: [subcarriers x symbols x streams].
void b_heConstellationDemap(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 3>& symbols, float noiseVar,
                            double bitsPerSubcarrier, bool dcm, const char* decision, coder::array<float, 3>& out);
// The same, weighted by the CSI of every subcarrier of every symbol and stream
// (the symbols' shape).
void b_heConstellationDemap(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 3>& symbols,
                            const coder::array<float, 3>& csi, float noiseVar, double bitsPerSubcarrier, bool dcm,
                            const char* decision, coder::array<float, 3>& out);

}  // namespace ZD::wlan::internal
