// The data field of an HE PPDU: single user ("HE-SU" and "HE-EXT-SU") or
// multi-user. Every user's PSDU goes through the HE per-user chain; the
// points and the pilots are placed on the RU's tones, the RU gets its
// per-stream cyclic shifts and its spatial mapping and is scaled by its power
// boost over the root of its space-time streams; the grid of all RUs is
// OFDM-modulated with the configured guard interval and scaled by
// Nfft / sqrt(sum over RUs of boost^2 x tones). No midambles: NSYM symbols of
// Nfft + CP samples, one column per transmit antenna.
#pragma once

#include "baseband/config/formats/config_hemu.h"
#include "baseband/config/formats/config_hesu.h"
#include "baseband/numeric/cell_types.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"
#include "baseband/tx/data_he_eht/he_eht_data_context.h"

class ZuvevuriruZedudored;

namespace ZD::wlan::internal {

// psdus: entry u the PSDU bits of user u + 1 (HE SU reads entry 1).
// scramblerInit: initial values of the 7-bit scrambler, 1 to 127. HE SU: one
// value, or seven values read as the seven state bits. HE MU: one value for
// every user, or one per user.
// Refused with std::invalid_argument naming the value, before anything is
// generated: a configuration without data symbols (HE SU with APEPLength 0,
// HE MU without a user that carries data), space-time stream counts outside
// 1..8, scrambler values outside 1..127 or of another count, PSDUs missing or
// of other lengths than the coding parameters give, a "User-defined" padding source with an empty bit list
// (whether or not the PSDU needs pad bits), an RU without tones, a stream
// total of an RU of zero or beyond its users' streams, and Direct mapping of
// an RU whose space-time streams differ from the transmit antennas.
void heData(HeEhtDataContext& ctx, const coder::array<cell_wrap_10, 2>& psdus, const wlanHESUConfig& cfg,
            const coder::array<double, 2>& scramblerInit, coder::array<creal_T, 2>& y);
void heData(HeEhtDataContext& ctx, const coder::array<cell_wrap_10, 2>& psdus, const wlanHEMUConfig& cfg,
            const coder::array<double, 2>& scramblerInit, coder::array<creal_T, 2>& y);
// On an engine; with `into`, the samples are modulated in place there
// (refused unless it has their rows and chains) and `y` is left as it is.
void heData(ZuvevuriruZedudored* inst, const coder::array<cell_wrap_10, 2>& psdus, const wlanHESUConfig& cfg,
            const coder::array<double, 2>& scramblerInit, coder::array<creal_T, 2>& y,
            const ChainRows* into = nullptr);
void heData(ZuvevuriruZedudored* inst, const coder::array<cell_wrap_10, 2>& psdus, const wlanHEMUConfig& cfg,
            const coder::array<double, 2>& scramblerInit, coder::array<creal_T, 2>& y,
            const ChainRows* into = nullptr);

}  // namespace ZD::wlan::internal
