// HT-SIG: 48 bits (MCS, CBW 20/40, HT length, smoothing, not sounding,
// aggregation, STBC, FEC coding, short GI, extension streams, CRC-8, tail),
// rate-1/2 BCC coded over two QBPSK symbols on the legacy tones of every
// 20 MHz subchannel, with the pre-HT cyclic shifts per transmit chain.
#pragma once

#include "baseband/config/formats/config_ht.h"
#include "baseband/dsp/fftw_plan_cache.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"
#include "baseband/tx/fields/sig_field_scratch.h"

class ZuvevuriruZedudored;

namespace ZD {

void wlanHTSIG(coder::internal::fft::fftw::FftPlanState& plans, const wlanHTConfig& cfg, coder::array<creal_T, 2>& y);
void wlanHTSIG(ZuvevuriruZedudored* inst, const wlanHTConfig& cfg, coder::array<creal_T, 2>& y);
// The same, working in the caller's kept `scratch`.
void wlanHTSIG(coder::internal::fft::fftw::FftPlanState& plans, const wlanHTConfig& cfg,
               wlan::internal::SigFieldScratch& scratch, coder::array<creal_T, 2>& y);

}  // namespace ZD
