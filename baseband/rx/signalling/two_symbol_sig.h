// The road shared by HT-SIG and VHT-SIG-A: two SIG symbols in the Non-HT tone
// plan of every 20 MHz subchannel, pilot phase tracking, the subchannel
// copies combined by the equaliser, BPSK or QBPSK per symbol, CSI-weighted
// decisions, deinterleaving, Viterbi decoding into 48 bits and the CRC-8.
#pragma once

#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

class ZuvevuriruZedudored;

namespace ZD::wlan::internal {

// True when the CRC fails. quadrature[s]: symbol s is QBPSK.
bool recoverTwoSymbolSig(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 2>& samples,
                         const coder::array<creal32_T, 3>& chanEst, float noiseVar, const coder::array<char, 2>& cbw,
                         const char* decision, const bool quadrature[2], signed char bits[48]);

}  // namespace ZD::wlan::internal
