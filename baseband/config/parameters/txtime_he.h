// TXTIME of an HE PPDU and the samples of each of its OFDM symbols.
#pragma once

#include "baseband/config/parameters/timing_he.h"
#include "baseband/numeric/coder_array.h"

namespace ZD {
class wlanHESUConfig;
class wlanHEMUConfig;
}  // namespace ZD

namespace ZD::wlan::internal {

// Returns the PSDU length (0 without data field); writes TXTIME (ns), the
// data symbols, the pre-FEC padding factor and the extra-symbol flag.
double hePLMETxTimePrimative(const wlanHESUConfig& cfg, double& txTime, double& numDataSymbols,
                             double& preFECPaddingFactor, bool& ldpcExtraSymbol);
// Returns TXTIME (ns); writes the users' PSDU lengths and the same values.
double b_hePLMETxTimePrimative(const wlanHEMUConfig* cfg, coder::array<double, 2>& userPSDULengths,
                               double& numDataSymbols, double& preFECPaddingFactor, bool& ldpcExtraSymbol);

// Returns the samples of the whole PPDU; writes per-symbol samples, cyclic
// prefixes and packet extension, and the timing record used.
double hePacketSamplesPerSymbol(const wlanHESUConfig& cfg, coder::array<double, 2>& samplesPerSymbol,
                                coder::array<double, 2>& cyclicPrefixSamples,
                                coder::array<double, 2>& packetExtensionSamples, HeTimingParameters& timing);
double hePacketSamplesPerSymbol(const wlanHEMUConfig& cfg, coder::array<double, 2>& samplesPerSymbol,
                                coder::array<double, 2>& cyclicPrefixSamples,
                                coder::array<double, 2>& packetExtensionSamples, HeTimingParameters& timing);

}  // namespace ZD::wlan::internal
