// U-SIG of an EHT PPDU: two BPSK symbols on 52 tones of every 20 MHz
// subchannel, one 52-bit content per 80 MHz subblock (version, bandwidth,
// UL/DL, BSS colour, TXOP, PPDU type, punctured channel information, EHT-SIG
// MCS and symbol count, CRC, tail), rate-1/2 coded and interleaved per
// symbol, through the pre-EHT field map: 160 samples per subchannel and
// transmit chain. Refused with std::invalid_argument: a BSS colour,
// punctured-channel value or EHT-SIG symbol count that does not fit its bits,
// an EHT-SIG MCS other than 0, 1, 3 and 15, and an OFDMA puncturing list
// shorter than the channel's 20 MHz subchannels.
#pragma once

#include "baseband/config/formats/config_eht.h"
#include "baseband/dsp/fftw_plan_cache.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

class ZuvevuriruZedudored;

namespace ZD::wlan::internal {

// The 52 bits (CRC and tail included) of every 80 MHz subblock: [52 x subblocks].
void ehtUSIGBits(const EHTMUConfig& cfg, double numEHTSIGSymbols, coder::array<signed char, 2>& bits);

void ehtUSIG(coder::internal::fft::fftw::FftPlanState& plans, const EHTMUConfig& cfg, coder::array<creal_T, 2>& y);
void ehtUSIG(ZuvevuriruZedudored* inst, const c_wlanEHTMUConfig& cfg, coder::array<creal_T, 2>& y);
void ehtUSIG(ZuvevuriruZedudored* inst, const d_wlanEHTMUConfig& cfg, coder::array<creal_T, 2>& y);

}  // namespace ZD::wlan::internal
