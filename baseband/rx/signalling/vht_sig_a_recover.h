// VHT-SIG-A: the two symbols after the L-SIG (BPSK, QBPSK) to 48 bits with the
// CRC-8 check, and the receiver's VHT configuration from them, the L-SIG and,
// for a multi-user PPDU, one user's VHT-SIG-B.
#pragma once

#include "baseband/config/formats/config_vht.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

class ZuvevuriruZedudored;

bool vhtsigaRecover(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 2>& samples,
                    const coder::array<creal32_T, 3>& chanEst, float noiseVar, const coder::array<char, 2>& cbw,
                    const char* decision, signed char bits[48]);

// Returns the data symbol count, 0 when the content is not decodable (an
// L-SIG LENGTH not a multiple of 3, an MCS above 9, an MCS / stream /
// bandwidth combination the standard excludes, more than 8 streams). A
// single-user PPDU without data symbols (an NDP) also gives 0, with `failed`
// of the second form left false.
double helperVHTConfigRecover(const coder::array<signed char, 1>& lsigBits, const coder::array<signed char, 1>& sigaBits,
                              ZD::b_wlanVHTConfig& cfg, double& txTime);
double b_helperVHTConfigRecover(const coder::array<signed char, 1>& lsigBits,
                                const coder::array<signed char, 1>& sigaBits,
                                const coder::array<signed char, 1>& sigbBits, double user, ZD::b_wlanVHTConfig& cfg,
                                signed char crc[8], double& txTime, double& sigbLength, bool& failed);

namespace ZD::wlan::internal {
// Data bits per symbol of a VHT MCS for Nsd data subcarriers and NSS streams;
// 0 for an MCS above 9.
double vhtDataBitsPerSymbol(double mcs, double numDataSubcarriers, double numSpatialStreams);
// Whether the standard lists the MCS for this bandwidth and stream count
// (N_DBPS and N_CBPS / N_ES whole numbers).
bool vhtRateAllowed(double mcs, double numDataSubcarriers, double numSpatialStreams, bool ldpc);
}  // namespace ZD::wlan::internal
