// The data field of an HT-mixed PPDU: SERVICE, PSDU, tail and pad bits,
// scrambled, BCC-encoded over Nes encoders (or LDPC-encoded), parsed into
// streams, interleaved, mapped, STBC-coded, with pilots, tone rotation, cyclic
// shifts and spatial mapping, OFDM-modulated and scaled by
// Nfft / sqrt(Ntones Nsts); Nsym (Nfft + Ncp) x Ntx samples, none for an empty
// PSDU.
#pragma once

#include "baseband/config/formats/config_ht.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"
#include "baseband/tx/data/data_field_context.h"
#include "baseband/tx/data/psdu_input.h"

class ZuvevuriruZedudored;

namespace ZD {

// Throws std::invalid_argument, before generating anything, for a scrambler
// initial value that leaves the register at zero, a channel coding other than
// exactly "BCC" or "LDPC", an MCS outside 0..31 and a PSDU whose bit count is
// not 8 PSDULength.
void wlanHTData(wlan::internal::DataFieldContext& ctx, const wlan::internal::PsduInput& psdu,
                const wlanHTConfig& cfg, double scramblerInit, coder::array<creal_T, 2>& y);
void wlanHTData(ZuvevuriruZedudored* inst, const wlan::internal::PsduInput& psdu,
                const wlanHTConfig& cfg, double scramblerInit, coder::array<creal_T, 2>& y);

}  // namespace ZD
