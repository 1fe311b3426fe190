/*
 * Narrows the symbols and the channel to the same data rows with pickRows, so that a row of one
 * belongs to the same row of the other, then hands both to one of two combiners that fill the same
 * symbol and CSI outputs.
 */
#include "baseband/rx/data/data_field_equalise.h"

#include "baseband/rx/data/stbc_combine.h"
#include "baseband/rx/equalise/equalize_front_ends.h"
#include "baseband/rx/signalling/sig_symbol_tools.h"

namespace ZD::wlan::internal {

void equaliseDataSubcarriers(const coder::array<creal32_T, 3>& demodulated, const coder::array<creal32_T, 3>& chanEst,
                             const coder::array<double, 1>& dataPositions, int nss,
                             const coder::array<char, 2>& method, float noiseVar,
                             coder::array<creal32_T, 3>& dataSymbols, coder::array<creal32_T, 3>& dataChannel,
                             coder::array<creal32_T, 3>& eqSym, coder::array<float, 2>& csi)
{
    pickRows(demodulated, dataPositions, dataSymbols);
    pickRows(chanEst, dataPositions, dataChannel);
    // More space-time than spatial streams is what marks STBC here: two channel columns with nss 1
    // are combined, two with nss 2 are equalised directly.
    if (chanEst.size(1) > nss) {
        stbcCombine(dataSymbols, dataChannel, nss, method, noiseVar, eqSym, csi);
    } else {
        wlanEqualize(dataSymbols, dataChannel, method, noiseVar, eqSym, csi);
    }
}

}  // namespace ZD::wlan::internal
