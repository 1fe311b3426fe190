// One user's encoding chain of an EHT data field: SERVICE field and pre-FEC
// PHY padding, the 11-bit scrambler, BCC (one encoder with its tail) or LDPC,
// post-FEC padding, stream parsing, 80 MHz subblocks for RUs of 1480 tones or
// more, BCC interleaving, constellation mapping with optional DCM, LDPC tone
// mapping per subblock, subblocks joined and, in EHT DUP mode, the points
// repeated on the upper half with the first half's copy negated:
// [data tones x NSYM x NSS] points of the user's RU or multiple RU.
#pragma once

#include "baseband/config/parameters/coding_parameters_eht.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"
#include "baseband/tx/data_he_eht/he_eht_data_context.h"

class ZuvevuriruZedudored;

namespace ZD::wlan::internal {

// psduBits: 0/1 per PSDU bit. scramblerInit: 1..2047. padBits: the user's
// NPAD,post-FEC pad bits. ruSizes: the sizes of the RU's parts; halved in
// place in EHT DUP mode. Throws std::invalid_argument naming the value for an
// initial state outside 1..2047, a PSDU whose coded and padded bits do not
// fill NSYM symbols of NCBPS bits, BCC on an RU of 1480 tones or more, and an
// LDPC tone mapping (of the halved RU in DUP mode) that does not give one
// position per point.
void ehtSTSPerUser(HeEhtDataContext& ctx, const coder::array<signed char, 1>& psduBits, double scramblerInit,
                   const coder::array<signed char, 1>& padBits, coder::array<double, 2>& ruSizes,
                   const EhtCodingParameters& user, coder::array<creal_T, 3>& sts);
void ehtSTSPerUser(ZuvevuriruZedudored* inst, const coder::array<signed char, 1>& psduBits, double scramblerInit,
                   const coder::array<signed char, 1>& padBits, coder::array<double, 2>& ruSizes,
                   const EhtCodingParameters& user, coder::array<creal_T, 3>& sts);

}  // namespace ZD::wlan::internal
