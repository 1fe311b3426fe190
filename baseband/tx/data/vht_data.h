// The data field of a VHT PPDU, single- or multi-user: per user a SERVICE
// field carrying the CRC of its VHT-SIG-B bits, the PSDU and the pad bits
// through the per-user chain; all users' space-time streams and the pilots on
// the occupied subcarriers, tone rotation, cyclic shifts over all streams,
// spatial mapping, OFDM modulation and the scale Nfft / sqrt(Ntones Nsts);
// Nsym (Nfft + Ncp) x Ntx samples.
#pragma once

#include "baseband/config/formats/config_vht.h"
#include "baseband/numeric/cell_types.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"
#include "baseband/tx/data/data_field_context.h"
#include "baseband/tx/data/ofdm_modulate.h"

class ZuvevuriruZedudored;

namespace ZD {

// One PSDU per user; one scrambler initial value for all users or one per
// user. A single-user PPDU with APEPLength 0 has no data field (no rows).
// Throws std::invalid_argument, before generating anything, for a multi-user
// PPDU with a user of APEPLength 0, a scrambler initial value that leaves the
// register at zero (or a count of them other than 1 or the users), a coding
// text other than exactly "BCC" or "LDPC", per-user properties with too few
// entries, a user without a rate, and PSDUs of other lengths than the
// configuration gives.
void wlanVHTData(wlan::internal::DataFieldContext& ctx, const coder::array<cell_wrap_10, 2>& psdus,
                 const wlanVHTConfig& cfg, const coder::array<double, 2>& scramblerInit,
                 coder::array<creal_T, 2>& y);
void wlanVHTData(ZuvevuriruZedudored* inst, const coder::array<cell_wrap_10, 2>& psdus,
                 const wlanVHTConfig& cfg, const coder::array<double, 2>& scramblerInit,
                 coder::array<creal_T, 2>& y);
// The same samples written in place into `into`, which must have their rows
// and chains (std::invalid_argument otherwise); false, nothing written, when
// there is no data field.
bool wlanVHTData(wlan::internal::DataFieldContext& ctx, const coder::array<cell_wrap_10, 2>& psdus,
                 const wlanVHTConfig& cfg, const coder::array<double, 2>& scramblerInit,
                 const wlan::internal::ChainRows& into);
bool wlanVHTData(ZuvevuriruZedudored* inst, const coder::array<cell_wrap_10, 2>& psdus, const wlanVHTConfig& cfg,
                 const coder::array<double, 2>& scramblerInit, const wlan::internal::ChainRows& into);

}  // namespace ZD
