// VHT-SIG-B of one user: demodulation, carrier de-rotation, pilot phase
// tracking, the user's streams combined into one effective channel (data
// tones weighted by the first column of the LTF mapping matrix, as sent), and
// the bits; length and MCS read from them.
#pragma once

#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

class ZuvevuriruZedudored;

namespace ZD {

// The bandwidth text is completed in place; the channel estimate is read only.
void wlanVHTSIGBRecover(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 2>& samples,
                        const coder::array<creal32_T, 3>& chanEst, float noiseVar, coder::array<char, 2>& cbw,
                        double user, const coder::array<double, 2>& streamsPerUser, coder::array<signed char, 1>& bits);

namespace wlan::internal {
// Equalised data subcarriers (Nd x 1) and CSI to 26, 27 or 29 bits.
void vhtSIGBBitRecover(const coder::array<creal32_T, 2>& symbols, float noiseVar, const coder::array<float, 1>& csi,
                       const coder::array<char, 2>& cbw, double numSubchannels,
                       const coder::array<double, 1>& dataIndices, coder::array<signed char, 1>& bits);
}  // namespace wlan::internal

}  // namespace ZD

// PSDU length in octets (length field x 4); writes the CRC-8 of the bits
// before the tail and the MCS (0 for a single user).
double helperInterpretSIGB(const coder::array<signed char, 1>& bits, const coder::array<char, 2>& cbw, bool singleUser,
                           signed char crc[8], double& mcs);
