// Pilot values of an EHT RU or multiple RU, pilots x symbols x streams, and
// the phase rotations of the pre-EHT fields per 20 MHz subchannel.
#pragma once

#include "baseband/config/parameters/pilot_sequences.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

namespace ZD {
class EHTMUConfig;
class c_wlanEHTMUConfig;
class d_wlanEHTMUConfig;
}  // namespace ZD

namespace ZD::wlan::internal {

// Blocks of the parts of the RU stacked in list order; the 52+26 and 106+26
// multiple RUs have their own six-pilot pattern. Symbol n is multiplied by
// the polarity p[(z + n) mod 127].
void ehtPilots(const coder::array<double, 2>& ruSizes, double numPages, const coder::array<double, 2>& symbolIndices,
               double polarityOffset, coder::array<double, 3>& pilots);
void ehtPilots(const coder::array<double, 2>& ruSizes, double numPages, const coder::array<double, 2>& symbolIndices,
               double polarityOffset, coder::array<double, 3>& pilots, PilotPatternWork& work);

// 64 values per 20 MHz subchannel, silenced on punctured subchannels; the
// punctured list comes back per 20 MHz (a per-40 MHz list of the non-OFDMA
// 320 MHz forms is doubled). Punctured positions beyond the subchannels are
// ignored.
void ehtPreEHTCarrierRotations(const EHTMUConfig& cfg, coder::array<creal_T, 1>& rotation,
                               coder::array<bool, 2>& punctured);
void ehtPreEHTCarrierRotations(const d_wlanEHTMUConfig& cfg, coder::array<creal_T, 1>& rotation,
                               coder::array<bool, 2>& punctured);
void b_ehtPreEHTCarrierRotations(const c_wlanEHTMUConfig& cfg, coder::array<creal_T, 1>& rotation,
                                 coder::array<bool, 2>& punctured);

// EHT-LTF sequence and subcarriers. Below 320 MHz the HE-LTF sequences. At
// 320 MHz the 1x sequence over -2036 ... 2036; the 2x and 4x 320 MHz
// sequences are not held, and those requests give empty results.
void ehtLTFSequence(double bandwidthMHz, double ltfType, coder::array<double, 1>& sequence,
                    coder::array<double, 1>& subcarriers);

}  // namespace ZD::wlan::internal
