// Per-subcarrier phase rotations of the fields repeated on every 20 MHz
// subchannel, with punctured subchannels silenced.
#pragma once

#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

namespace ZD {
class wlanNonHTConfig;
class HTConfig;
class VHTConfig;
class wlanHESUConfig;
class wlanHEMUConfig;
}  // namespace ZD

namespace ZD::wlan::internal {

// Returns the number of 20 MHz subchannels (16 for a text it does not know).
double vhtCarrierRotations(const coder::array<char, 2>& cbw, coder::array<creal_T, 1>& rotation);
void vhtCarrierRotations(double numSubchannels, coder::array<creal_T, 1>& rotation);

void hePreHECarrierRotations(const wlanNonHTConfig& cfg, coder::array<creal_T, 1>& rotation,
                             coder::array<bool, 2>& punctured);
void b_hePreHECarrierRotations(const HTConfig& cfg, coder::array<creal_T, 1>& rotation,
                               coder::array<bool, 2>& punctured);
void c_hePreHECarrierRotations(const VHTConfig& cfg, coder::array<creal_T, 1>& rotation,
                               coder::array<bool, 2>& punctured);
void d_hePreHECarrierRotations(const wlanHESUConfig& cfg, coder::array<creal_T, 1>& rotation,
                               coder::array<bool, 2>& punctured);
void e_hePreHECarrierRotations(const wlanHEMUConfig& cfg, coder::array<creal_T, 1>& rotation,
                               coder::array<bool, 2>& punctured);
void f_hePreHECarrierRotations(const wlanHEMUConfig& cfg, coder::array<creal_T, 1>& rotation);

}  // namespace ZD::wlan::internal
