// From one user's equalised data symbols to its decoded data-field bits (the
// SERVICE field first, still scrambled), for the HT and VHT data fields: the
// two 80 MHz segments of a 160 MHz channel apart, the LDPC tone mapping
// undone, demapping, CSI weighting, BCC deinterleaving per segment and stream,
// segment and stream deparsing, then BCC over every encoder or LDPC.
#pragma once

#include <string_view>

#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"
#include "baseband/rx/data/data_bit_decode.h"

class ZuvevuriruZedudored;
class trackingRecoveryConfig;

namespace ZD::wlan::internal {

// The rate parameters of one user and the way its encoders end.
struct UserRecoveryCoding {
    double rate = 0.0;
    double nbpscs = 0.0;
    double ncbps = 0.0;  // coded bits per symbol over all the user's streams
    double nes = 1.0;
    bool ldpc = false;
    bool ldpcToneMapped = false;  // VHT: LDPC points spread by the tone mapper
    int bccTailBits = 0;  // decoded bits dropped at the end of each encoder
};

// eqSym: Nsd x Nsym x Nss, csi: Nsd x Nss. The LDPC layout is read only for an
// LDPC user; the method and its min-sum parameter go to the decoder as given.
void recoverUserBits(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 3>& eqSym, float noiseVar,
                     const coder::array<float, 2>& csi, const coder::array<char, 2>& bandwidth,
                     const UserRecoveryCoding& coding, const LdpcFieldLayout& ldpcLayout, std::string_view ldpcMethod,
                     double minSumParameter, const trackingRecoveryConfig& options,
                     coder::array<signed char, 1>& decoded);

}  // namespace ZD::wlan::internal
