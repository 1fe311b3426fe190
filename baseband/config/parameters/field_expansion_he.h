// Sample ranges of the pieces of an HE data field cut by midambles.
#pragma once

#include "baseband/numeric/coder_array.h"

namespace ZD {
class wlanHERecoveryConfig;
class wlanHESUConfig;
class b_wlanHEMUConfig;
}  // namespace ZD

namespace ZD::wlan::internal {

// Rows [x + start_i + 1, x + offset_i + L_i]: L holds `numFullPieces` pieces
// of `fullPieceLength` samples, then the remaining data symbols. A single
// offset (or a single length) serves every row.
void heMidambleDataRows(coder::array<double, 2>& rows, double x, const coder::array<double, 2>& starts,
                        const coder::array<double, 2>& offsets, double fullPieceLength, double numFullPieces,
                        double numDataSymbols, double midamblePeriodicity, double samplesPerSymbol);

void binary_expand_op_155(coder::array<double, 2>& rows, double x, const coder::array<double, 2>& starts,
                          const coder::array<double, 2>& offsets, double fullPieceLength, double numFullPieces,
                          double numDataSymbols, const wlanHERecoveryConfig& cfg, double samplesPerSymbol);
void binary_expand_op_88(coder::array<double, 2>& rows, double x, const coder::array<double, 2>& starts,
                         const coder::array<double, 2>& offsets, double fullPieceLength, double numFullPieces,
                         double numDataSymbols, const wlanHESUConfig& cfg, double samplesPerSymbol);
void binary_expand_op_89(coder::array<double, 2>& rows, double x, const coder::array<double, 2>& starts,
                         const coder::array<double, 2>& offsets, double fullPieceLength, double numFullPieces,
                         double numDataSymbols, const b_wlanHEMUConfig& cfg, double samplesPerSymbol);

}  // namespace ZD::wlan::internal
