// The data field of a Non-HT OFDM PPDU (5 to 20 MHz, and duplicated over 40 to
// 320 MHz): SERVICE, PSDU, tail and pad bits, scrambled (with the bandwidth
// signalled in the scrambler state when the configuration asks for it),
// BCC-encoded, interleaved, mapped, with pilots, carrier rotation and per-chain
// cyclic shifts, normalised and OFDM-modulated; (80 Nsub Nsym) x Ntx samples.
#pragma once

#include "baseband/config/formats/config_nonht.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"
#include "baseband/tx/data/data_field_context.h"
#include "baseband/tx/data/psdu_input.h"
#include "baseband/tx/data/scramble.h"

class ZuvevuriruZedudored;

namespace ZD {

// Throws std::invalid_argument, before generating anything, for a scrambler
// initial value that leaves the register at zero (a multiple of 128, or zero
// signalling bits) or that is no integer in 0..2^31, a PSDU whose bit count is
// not 8 PSDULength, more chains than there are cyclic shifts (over nine) and
// a channel whose subchannels are all inactive.
void wlanNonHTData(wlan::internal::DataFieldContext& ctx, const wlan::internal::PsduInput& psdu,
                   const wlanNonHTConfig& cfg, double scramblerInit, coder::array<creal_T, 2>& y);
void wlanNonHTData(ZuvevuriruZedudored* inst, const wlan::internal::PsduInput& psdu,
                   const wlanNonHTConfig& cfg, double scramblerInit, coder::array<creal_T, 2>& y);

namespace wlan::internal {

// The scrambler state of a Non-HT data field: the seven low bits of the
// initial value, or, with bandwidth signalling, the state whose first seven
// sequence bits carry the value's low bits and the bandwidth (and operation).
ScramblerState nonHTScramblerState(const wlanNonHTConfig& cfg, double scramblerInit);

}  // namespace wlan::internal

}  // namespace ZD
