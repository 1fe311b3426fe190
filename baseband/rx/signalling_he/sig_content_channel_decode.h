// One content channel of HE-SIG-B or EHT-SIG: the equalised 52 data tones of
// every symbol into the channel's decoded bits. The tones are demapped (with
// DCM, the copies in the upper half combined with the lower half's points),
// weighted by the channel state of their tone, deinterleaved per symbol with
// the 20 MHz SIG interleaver and Viterbi decoded at the field's rate.
#pragma once

#include "baseband/fec/bcc/interleaver_permutation.h"
#include "baseband/fec/bcc/viterbi_workspace.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

class ZuvevuriruZedudored;

namespace ZD::wlan::internal {

// The arrays a content channel decode works in, kept by a caller that decodes
// field after field: the channel's symbols and weights, the soft values before
// and after deinterleaving, and the deinterleaver's and decoder's workspaces.
struct SIGContentChannelWork {
    coder::array<creal32_T, 2> block;
    coder::array<float, 2> weights;
    coder::array<float, 1> soft, ordered;
    interleave::InterleaverWorkspace interleaver;
    ViterbiWorkspace viterbi;
};

// HE-SIG-B: [52 x N] symbols, [52 x k] channel state (first column used),
// code rate and DCM flag as signalled; round(n R) bits for n coded values.
void heSIGBDecode(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 2>& symbols,
                  const coder::array<float, 2>& csi, float noiseVar, double rate, double bitsPerSubcarrier,
                  double codedBitsPerSymbol, double dataSubcarriers, double mcs, double dcm,
                  coder::array<signed char, 1>& bits);
// The same in the caller's work.
void heSIGBDecode(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 2>& symbols,
                  const coder::array<float, 2>& csi, float noiseVar, double rate, double bitsPerSubcarrier,
                  double codedBitsPerSymbol, double mcs, double dcm, coder::array<signed char, 1>& bits,
                  SIGContentChannelWork& work);
// EHT-SIG: rate 1/2, DCM exactly for MCS 15.
void heSIGBDecode(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 2>& symbols, const double csi[52],
                  float noiseVar, double bitsPerSubcarrier, double codedBitsPerSymbol, double dataSubcarriers,
                  double mcs, coder::array<signed char, 1>& bits);
void heSIGBDecode(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 2>& symbols, const double csi[52],
                  float noiseVar, double bitsPerSubcarrier, double codedBitsPerSymbol, double dataSubcarriers,
                  double mcs, coder::array<signed char, 1>& bits, SIGContentChannelWork& work);

}  // namespace ZD::wlan::internal
