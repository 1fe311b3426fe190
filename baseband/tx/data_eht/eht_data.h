// The data field of an EHT PPDU, single- or multi-user: per RU or multiple RU
// the per-user chain of every user with data, the points and pilots on the
// RU's tones (users on consecutive space-time streams in the RU's user
// order), per-stream cyclic shifts, the RU's spatial mapping and its power
// boost over the root of its space-time streams; the grid of all RUs is
// OFDM-modulated with the configured guard interval and scaled by
// Nfft / sqrt(sum over RUs of boost^2 x tones). NSYM symbols of Nfft + CP
// samples, one column per transmit antenna.
#pragma once

#include "baseband/config/formats/config_eht.h"
#include "baseband/numeric/cell_types.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"
#include "baseband/tx/data_he_eht/he_eht_data_context.h"

class ZuvevuriruZedudored;

namespace ZD::wlan::internal {

// psdus: entry u the PSDU bits of user u + 1; scramblerInit: the 11-bit
// scrambler's initial state of every user (entry u for user u + 1), or one
// for all. A user with APEPLength 0 sends nothing: its streams in its RU stay
// empty, the other users are sent as usual.
// Refused with std::invalid_argument naming the value, before anything is
// generated: a configuration without data symbols or without a user with
// data, user stream counts outside 1..8, scrambler states outside 1..2047 or too few of them, PSDUs missing or
// of other lengths than the coding parameters give, a user-defined padding
// source (2) with an empty bit list (whether or not the PSDU needs pad bits),
// an RU whose tones are none or differ from the tone count of its size, a
// stream total of an RU of zero, Direct mapping of an RU
// whose space-time streams differ from the transmit antennas, and an EHT DUP
// RU whose halved size does not give one tone-mapping position per point.
void ehtData(HeEhtDataContext& ctx, const coder::array<cell_wrap_10, 2>& psdus, const c_wlanEHTMUConfig& cfg,
             const coder::array<double, 2>& scramblerInit, coder::array<creal_T, 2>& y);
void ehtData(HeEhtDataContext& ctx, const coder::array<cell_wrap_10, 2>& psdus, const d_wlanEHTMUConfig& cfg,
             const coder::array<double, 2>& scramblerInit, coder::array<creal_T, 2>& y);
// On an engine; with `into`, the samples are modulated in place there
// (refused unless it has their rows and chains) and `y` is left as it is.
void ehtData(ZuvevuriruZedudored* inst, const coder::array<cell_wrap_10, 2>& psdus, const c_wlanEHTMUConfig& cfg,
             const coder::array<double, 2>& scramblerInit, coder::array<creal_T, 2>& y,
             const ChainRows* into = nullptr);
void ehtData(ZuvevuriruZedudored* inst, const coder::array<cell_wrap_10, 2>& psdus, const d_wlanEHTMUConfig& cfg,
             const coder::array<double, 2>& scramblerInit, coder::array<creal_T, 2>& y,
             const ChainRows* into = nullptr);

}  // namespace ZD::wlan::internal
