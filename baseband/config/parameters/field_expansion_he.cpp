#include "baseband/config/parameters/field_expansion_he.h"

#include "baseband/config/formats/recovery_config_he.h"
#include "baseband/config/formats/config_hemu.h"
#include "baseband/config/formats/config_hesu.h"

#include <cmath>

namespace ZD::wlan::internal {

void heMidambleDataRows(coder::array<double, 2>& rows, double x, const coder::array<double, 2>& starts,
                        const coder::array<double, 2>& offsets, double fullPieceLength, double numFullPieces,
                        double numDataSymbols, double midamblePeriodicity, double samplesPerSymbol)
{
    // The pieces' lengths: `full` whole pieces, then the rest of the symbols.
    const int full = numFullPieces > 0.0 && std::isfinite(numFullPieces) ? static_cast<int>(numFullPieces) : 0;
    const double lastLength = (numDataSymbols - numFullPieces * midamblePeriodicity) * samplesPerSymbol;
    auto lengthOf = [&](int j) { return j < full ? fullPieceLength : lastLength; };
    const int n = starts.numel();
    rows.set_size(n, 2);
    const int numOffsets = offsets.numel();
    const int numLengths = full + 1;
    for (int i = 0; i < n; ++i) {
        // A list of one entry serves every row; a longer list must cover them all.
        const bool haveOffset = numOffsets == 1 || i < numOffsets;
        const bool haveLength = numLengths == 1 || i < numLengths;
        const double offset = haveOffset ? offsets[numOffsets == 1 ? 0 : i] : std::nan("");
        const double length = haveLength ? lengthOf(numLengths == 1 ? 0 : i) : std::nan("");
        rows.at(i, 0) = x + starts[i] + 1.0;
        rows.at(i, 1) = x + offset + length;
    }
}

void binary_expand_op_155(coder::array<double, 2>& rows, double x, const coder::array<double, 2>& starts,
                          const coder::array<double, 2>& offsets, double fullPieceLength, double numFullPieces,
                          double numDataSymbols, const wlanHERecoveryConfig& cfg, double samplesPerSymbol)
{
    heMidambleDataRows(rows, x, starts, offsets, fullPieceLength, numFullPieces, numDataSymbols,
                       cfg.MidamblePeriodicity, samplesPerSymbol);
}

void binary_expand_op_88(coder::array<double, 2>& rows, double x, const coder::array<double, 2>& starts,
                         const coder::array<double, 2>& offsets, double fullPieceLength, double numFullPieces,
                         double numDataSymbols, const wlanHESUConfig& cfg, double samplesPerSymbol)
{
    heMidambleDataRows(rows, x, starts, offsets, fullPieceLength, numFullPieces, numDataSymbols,
                       cfg.MidamblePeriodicity, samplesPerSymbol);
}

void binary_expand_op_89(coder::array<double, 2>& rows, double x, const coder::array<double, 2>& starts,
                         const coder::array<double, 2>& offsets, double fullPieceLength, double numFullPieces,
                         double numDataSymbols, const b_wlanHEMUConfig& cfg, double samplesPerSymbol)
{
    heMidambleDataRows(rows, x, starts, offsets, fullPieceLength, numFullPieces, numDataSymbols,
                       cfg.MidamblePeriodicity, samplesPerSymbol);
}

}  // namespace ZD::wlan::internal
