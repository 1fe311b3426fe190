// HE-SIG-B common field of an HE MU PPDU without SIG-B compression: per
// content channel the RU allocation subfields, at 80 and 160 MHz the centre
// 26-tone RU bit, a 4-bit check and the tail; decoded, checked, interpreted
// into the recovery configuration and reported as a status text.
#pragma once

#include "baseband/config/formats/recovery_config_he.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/rx/signalling_he/he_sig_b_user.h"
#include "baseband/numeric/complex_types.h"

class ZuvevuriruZedudored;

// Samples of the HE-SIG-B field [Ns x R], pre-HE estimate [56 N x 1 x R].
void heSIGBCommonFieldDecode(ZuvevuriruZedudored* instance, const ZD::coder::array<creal32_T, 2>& samples,
                             const ZD::coder::array<creal32_T, 3>& preHEEstimate, float noiseVar,
                             ZD::wlanHERecoveryConfig& cfg, ZD::coder::array<char, 2>& status);
// The same with its symbols, CSI and bits in the caller's HE-SIG-B work (the
// user field decode's, which the common field uses before it).
void heSIGBCommonFieldDecode(ZuvevuriruZedudored* instance, const ZD::coder::array<creal32_T, 2>& samples,
                             const ZD::coder::array<creal32_T, 3>& preHEEstimate, float noiseVar,
                             ZD::wlanHERecoveryConfig& cfg, ZD::coder::array<char, 2>& status, HeSIGBUserWork& work);

namespace ZD {

// Status "Success", "ContentChannel1CRCFail", "ContentChannel2CRCFail",
// "UnknownNumUsersContentChannel1", "UnknownNumUsersContentChannel2" or
// "AllContentChannelCRCFail" (also for a bandwidth text other than CBW20,
// CBW40, CBW80 and CBW160, and for no symbol rows).
void wlanHESIGBCommonBitRecover(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 3>& symbols,
                                float noiseVar, const coder::array<float, 2>& csi, wlanHERecoveryConfig& cfg,
                                coder::array<signed char, 2>& commonBits, coder::array<char, 2>& status);
// The same in the caller's work.
void wlanHESIGBCommonBitRecover(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 3>& symbols,
                                float noiseVar, const coder::array<float, 2>& csi, wlanHERecoveryConfig& cfg,
                                coder::array<signed char, 2>& commonBits, coder::array<char, 2>& status,
                                wlan::internal::HeSIGBUserBitsWork& work);

namespace wlan::internal {

// Common bits [bits x C] and check flags [1 x C] into AllocationIndex, the
// centre 26-tone RU fields and NumUsersPerContentChannel.
void interpretHEMUSIGBCommonBits(const coder::array<signed char, 2>& commonBits, const coder::array<bool, 2>& failed,
                                 wlanHERecoveryConfig& cfg);

}  // namespace wlan::internal

}  // namespace ZD
