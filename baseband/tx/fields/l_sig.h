// The legacy SIGNAL field: RATE, LENGTH, parity and tail, rate-1/2 BCC coded,
// interleaved and BPSK mapped on every 20 MHz subchannel; one symbol of
// 80 samples per subchannel and transmit chain. HT and VHT send the 6 Mb/s
// RATE and the LENGTH that spans their TXTIME. A LENGTH of 4096 or more (and
// a Non-HT MCS outside 0..7) is refused with std::invalid_argument.
#pragma once

#include "baseband/config/formats/config_ht.h"
#include "baseband/config/formats/config_nonht.h"
#include "baseband/config/formats/config_vht.h"
#include "baseband/dsp/fftw_plan_cache.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"
#include "baseband/tx/fields/sig_field_scratch.h"

class ZuvevuriruZedudored;

namespace ZD {

void wlanLSIG(coder::internal::fft::fftw::FftPlanState& plans, const wlanNonHTConfig& cfg, coder::array<creal_T, 2>& y);
void wlanLSIG(ZuvevuriruZedudored* inst, const wlanNonHTConfig& cfg, coder::array<creal_T, 2>& y);
void wlanLSIG(coder::internal::fft::fftw::FftPlanState& plans, const wlanHTConfig& cfg, coder::array<creal_T, 2>& y);
void wlanLSIG(ZuvevuriruZedudored* inst, const wlanHTConfig& cfg, coder::array<creal_T, 2>& y);
void wlanLSIG(coder::internal::fft::fftw::FftPlanState& plans, const wlanVHTConfig& cfg, coder::array<creal_T, 2>& y);
void wlanLSIG(ZuvevuriruZedudored* inst, const wlanVHTConfig& cfg, coder::array<creal_T, 2>& y);
// The Non-HT and HT fields working in the caller's kept `scratch`.
void wlanLSIG(coder::internal::fft::fftw::FftPlanState& plans, const wlanNonHTConfig& cfg,
              wlan::internal::SigFieldScratch& scratch, coder::array<creal_T, 2>& y);
void wlanLSIG(coder::internal::fft::fftw::FftPlanState& plans, const wlanHTConfig& cfg,
              wlan::internal::SigFieldScratch& scratch, coder::array<creal_T, 2>& y);
void wlanLSIG(coder::internal::fft::fftw::FftPlanState& plans, const wlanVHTConfig& cfg,
              wlan::internal::SigFieldScratch& scratch, coder::array<creal_T, 2>& y);

}  // namespace ZD
