// HE-SIG-A: 52 signalling bits (HE-SIG-A1 and -A2, CRC-4 and tail), rate-1/2
// BCC coded, interleaved per 52-bit symbol and BPSK mapped on 52 tones and
// 4 pilots of every 20 MHz subchannel: two symbols for HE SU and HE MU, four
// for extended-range SU (the repetitions in coded order, the first of them
// QBPSK); through the pre-HE map, [symbols x 1.25 N x chains].
// Refused with std::invalid_argument: a guard-interval/LTF pair the format
// cannot signal, subfield values that do not fit their bits, stream counts
// outside 1..8 (or beyond what the Doppler and extended-range forms carry),
// an HE-SIG-B MCS outside 0..5.
#pragma once

#include <array>
#include <span>

#include "baseband/config/formats/config_hemu.h"
#include "baseband/config/formats/config_hesu.h"
#include "baseband/dsp/fftw_plan_cache.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

class ZuvevuriruZedudored;

namespace ZD::wlan::internal {

inline constexpr int kHESIGABits = 52;

// The 4 check bits of bits 0..41 into bits 42..45 (the SIG CRC-8's bits 7..4).
void heSIGACheckBits(std::span<signed char, kHESIGABits> bits);
// PE disambiguity: T_PE + round(4000 (ceil(N) - N)) >= T_SYM with
// N = (TXTIME / 1000 - 20) / 4, all in ns.
bool hePEDisambiguity(double txTimeNs, double packetExtensionNs, double symbolDurationNs);

// HE SU and extended-range SU bits, CRC and tail included.
void heSIGABits(const wlanHESUConfig& cfg, signed char* bits);
// HE MU bits, CRC and tail included.
void heSIGAMUBits(const wlanHEMUConfig& cfg, std::span<signed char, kHESIGABits> bits);

void heSIGA(coder::internal::fft::fftw::FftPlanState& plans, const wlanHESUConfig& cfg, coder::array<creal_T, 2>& y);
void heSIGA(coder::internal::fft::fftw::FftPlanState& plans, const wlanHEMUConfig& cfg, coder::array<creal_T, 2>& y);
void heSIGA(ZuvevuriruZedudored* inst, const wlanHESUConfig& cfg, coder::array<creal_T, 2>& y);
void heSIGA(ZuvevuriruZedudored* inst, const wlanHEMUConfig& cfg, coder::array<creal_T, 2>& y);

}  // namespace ZD::wlan::internal
