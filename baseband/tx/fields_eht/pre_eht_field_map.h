// The pre-EHT fields (L-STF, L-LTF, L-SIG, RL-SIG, U-SIG, EHT-SIG) on every
// 20 MHz subchannel: the per-subchannel carrier rotation (the configured one
// at 320 MHz), punctured subchannels emptied, one copy per transmit chain
// with its pre-EHT cyclic shift, and the factor that gives the modulated
// field unit total power. Refused with std::invalid_argument: more than nine
// transmit chains, an all-punctured channel, and a symbol whose rows do not
// cover the channel.
#pragma once

#include "baseband/config/formats/config_eht.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

namespace ZD::wlan::internal {

// `symbols` covers the channel (64 subcarriers per 20 MHz subchannel, lowest
// first, DC at row N/2), one column per OFDM symbol; `numTones` the occupied
// tones of the field. Output [N x symbols x chains]; returns
// N / (sqrt(active fraction) x sqrt(tones x chains)).
double ehtPreEHTFieldMap(const coder::array<creal_T, 2>& symbols, double numTones, const EHTMUConfig& cfg,
                         coder::array<creal_T, 3>& out);

// One symbol column on any configuration of the family.
double ehtPreEHTFieldMap(const coder::array<creal_T, 1>& symbol, double numTones, const EHTMUConfig& cfg,
                         coder::array<creal_T, 3>& out);

// The named forms: one symbol (complex, or real for the timing references)
// or several, on each configuration class.
double ehtPreEHTFieldMap(const coder::array<double, 1>& symbol, double numTones, const b_wlanEHTMUConfig& cfg,
                         coder::array<creal_T, 3>& out);
double ehtPreEHTFieldMap(const coder::array<creal_T, 1>& symbol, double numTones, const c_wlanEHTMUConfig& cfg,
                         coder::array<creal_T, 3>& out);
double ehtPreEHTFieldMap(const coder::array<creal_T, 1>& symbol, double numTones, const d_wlanEHTMUConfig& cfg,
                         coder::array<creal_T, 3>& out);
double ehtPreEHTFieldMap(const coder::array<creal_T, 2>& symbols, double numTones, const c_wlanEHTMUConfig& cfg,
                         coder::array<creal_T, 3>& out);
double ehtPreEHTFieldMap(const coder::array<creal_T, 2>& symbols, double numTones, const d_wlanEHTMUConfig& cfg,
                         coder::array<creal_T, 3>& out);

}  // namespace ZD::wlan::internal
