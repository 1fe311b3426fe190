// The legacy fields (L-STF, L-LTF, L-SIG) on every 20 MHz subchannel: the
// per-subchannel carrier rotation, one copy per transmit chain with the chain's
// cyclic shift, and the factor that gives the modulated field unit total power.
// A configuration with more transmit chains than the cyclic-shift list holds
// (nine; five for HT) is refused with std::invalid_argument.
#pragma once

#include "baseband/config/formats/config_ht.h"
#include "baseband/config/formats/config_nonht.h"
#include "baseband/config/formats/config_vht.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"
#include "baseband/tx/fields/sig_field_scratch.h"

namespace ZD::wlan::internal {

// `symbol` covers the channel (64 subcarriers per 20 MHz subchannel, lowest
// first, DC at row N/2); `numTones` the occupied tones of the field. Output
// [N x 1 x chains]; returns N / sqrt(chains x tones x active fraction).
double legacyFieldMap(const coder::array<creal_T, 1>& symbol, double numTones, const wlanNonHTConfig& cfg,
                      coder::array<creal_T, 3>& out);
double legacyFieldMap(const coder::array<creal_T, 1>& symbol, double numTones, const HTConfig& cfg,
                      coder::array<creal_T, 3>& out);
double legacyFieldMap(const coder::array<creal_T, 1>& symbol, double numTones, const wlanVHTConfig& cfg,
                      coder::array<creal_T, 3>& out);
// The same, working in `scratch` (its rotation, mask, shifts and copies).
double legacyFieldMap(const coder::array<creal_T, 1>& symbol, double numTones, const wlanNonHTConfig& cfg,
                      SigFieldScratch& scratch, coder::array<creal_T, 3>& out);
double legacyFieldMap(const coder::array<creal_T, 1>& symbol, double numTones, const HTConfig& cfg,
                      SigFieldScratch& scratch, coder::array<creal_T, 3>& out);
double legacyFieldMap(const coder::array<creal_T, 1>& symbol, double numTones, const wlanVHTConfig& cfg,
                      SigFieldScratch& scratch, coder::array<creal_T, 3>& out);
// legacyFieldMap in two steps, so that a caller can tell after the first
// whether the field it made last would come out again: the chain count and
// the active fraction of the subchannel mask, with the subchannels' rotation
// in scratch.rotation, the mask in scratch.inactive and the chains' cyclic
// shifts in scratch.shifts; then the symbol mapped with them (scratch.rotation
// is overwritten).
struct LegacyFieldSetup {
    int chains;
    double active;
};
LegacyFieldSetup legacyFieldSetup(const wlanNonHTConfig& cfg, SigFieldScratch& scratch);
LegacyFieldSetup legacyFieldSetup(const HTConfig& cfg, SigFieldScratch& scratch);
LegacyFieldSetup legacyFieldSetup(const wlanVHTConfig& cfg, SigFieldScratch& scratch);
double legacyFieldMap(const coder::array<creal_T, 1>& symbol, double numTones, const LegacyFieldSetup& setup,
                      SigFieldScratch& scratch, coder::array<creal_T, 3>& out);
// The receiver's reference template: a real symbol, no subchannel mask.
double legacyFieldMap(const coder::array<double, 1>& symbol, double numTones, const c_wlanVHTConfig& cfg,
                      coder::array<creal_T, 3>& out);

}  // namespace ZD::wlan::internal

namespace ZD {

// Element-wise products in place; a one-entry operand serves every entry of
// the other, and `a` takes the length of the longer operand.
void times(coder::array<creal_T, 1>& a, const coder::array<creal_T, 1>& b);
void times(coder::array<creal_T, 1>& a, const coder::array<double, 1>& b);
void binary_expand_op_8(coder::array<creal_T, 1>& a, const coder::array<signed char, 1>& b);
// out = repmat(A .* b (column by column, broadcast), 1, 1, count).
void binary_expand_op_9(coder::array<creal_T, 3>& out, const coder::array<creal_T, 2>& a,
                        const coder::array<creal_T, 1>& b, double count);

}  // namespace ZD
