// The fields of an HE PPDU sent in the legacy numerology (L-STF, L-SIG,
// RL-SIG, HE-SIG-A, HE-SIG-B): per 20 MHz subchannel rotation (silent over
// punctured subchannels), one copy per transmit chain with its cyclic shift,
// or for HE SU with pre-HE precoding the HE-LTF mapping onto the space-time
// streams followed by the configured spatial mapping; and the factor that
// gives the modulated field unit total power over the active subchannels.
// More than nine transmit chains and a mask without an active subchannel are
// refused with std::invalid_argument.
#pragma once

#include "baseband/config/formats/config_hemu.h"
#include "baseband/config/formats/config_hesu.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

namespace ZD::wlan::internal {

// One symbol column (64 subcarriers per subchannel, DC at row N/2) into
// [N x 1 x chains]; returns the scaling factor.
double hePreHEFieldMap(const coder::array<creal_T, 1>& symbol, double numTones, const wlanHEMUConfig& cfg,
                       coder::array<creal_T, 3>& out);
double hePreHEFieldMap(const coder::array<creal_T, 1>& symbol, double numTones, const wlanHESUConfig& cfg,
                       coder::array<creal_T, 3>& out);

// The same over a grid of several symbols [N x symbols] into
// [N x symbols x chains].
double hePreHEGridMap(const coder::array<creal_T, 2>& grid, double numTones, const wlanHEMUConfig& cfg,
                      coder::array<creal_T, 3>& out);
double hePreHEGridMap(const coder::array<creal_T, 2>& grid, double numTones, const wlanHESUConfig& cfg,
                      coder::array<creal_T, 3>& out);

}  // namespace ZD::wlan::internal
