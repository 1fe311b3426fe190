// HE-SIG-B of an HE MU PPDU: per content channel the common block (RU
// allocation, centre 26-tone bit, CRC-4, tail; none with SIG-B compression)
// and the user blocks (two user fields, CRC-4 and tail; a last odd field
// alone), zero padded to the common symbol count, BCC coded at the SIG-B
// MCS, interleaved, mapped (with DCM when set: the upper 26 tones of a
// subchannel carry the lower 26 points, BPSK turned by (-1)^k) and sent on the 20 MHz
// subchannels (channel 1 on the odd, channel 2 on the even ones), with
// pilots, the pre-HE rotation and per-chain shifts: [symbols x 1.25 N x chains].
// The field is scaled like HE-SIG-A, its power held over the active
// subchannels when some are punctured. Stream counts outside 1..8 and
// subfield values that do not fit their bits are refused with
// std::invalid_argument.
#pragma once

#include "baseband/config/formats/config_hemu.h"
#include "baseband/dsp/fftw_plan_cache.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

class ZuvevuriruZedudored;

namespace ZD::wlan::internal {

// The information bits of every content channel before coding,
// [N_DBPS x N_SYM,B x N_CC] as columns of N_DBPS N_SYM,B bits; returns
// N_SYM,B. `used` receives the bits of each channel before the padding.
int heSIGBContentChannelBits(const wlanHEMUConfig& cfg, coder::array<signed char, 2>& bits, int used[2]);

void heSIGB(coder::internal::fft::fftw::FftPlanState& plans, const wlanHEMUConfig& cfg, coder::array<creal_T, 2>& y);
void heSIGB(ZuvevuriruZedudored* inst, const wlanHEMUConfig& cfg, coder::array<creal_T, 2>& y);

}  // namespace ZD::wlan::internal
