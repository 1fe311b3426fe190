// One user's encoding chain of an HE data field: SERVICE field and pre-FEC PHY
// padding, scrambling, BCC (one encoder with its tail) or LDPC encoding,
// post-FEC padding, stream parsing, two 80 MHz segments for the 2x996-tone RU,
// BCC interleaving, constellation mapping with optional DCM, LDPC tone mapping,
// segments joined and STBC: [NSD x NSYM x NSTS] points of the user's RU.
#pragma once

#include "baseband/config/parameters/coding_parameters_he.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"
#include "baseband/tx/data/data_field_context.h"
#include "baseband/tx/data_he_eht/user_coding_he_eht.h"

class ZuvevuriruZedudored;

namespace ZD::wlan::internal {

// psduBits: 0/1 per bit of the PSDU. scramblerInit: [7 x K] bits, row 1 most
// significant: one column holds the 7-bit initial value, seven columns hold
// the seven state bits one each. padBits: [NPAD,post-FEC x mSTBC]. ruSize in
// tones, 1992 for the 2x996-tone RU. Throws std::invalid_argument naming the
// value for a scrambler initialisation of other than 7 rows and 1 or 7
// columns, a coding text other than exactly "BCC" or "LDPC", BCC on the
// 2x996-tone RU, a PSDU whose coded and padded bits (with the interleaver's
// zero bit per symbol under DCM BPSK) do not fill NSYM symbols of NCBPS bits,
// and an LDPC tone mapping that does not cover the RU's points.
// toneMap: the LDPC tone mapping kept from the last user.
void heSTSPerUser(DataFieldContext& ctx, const coder::array<signed char, 1>& psduBits,
                  const coder::array<unsigned char, 2>& scramblerInit, const coder::array<signed char, 2>& padBits,
                  double ruSize, const HeCodingParameters& user, LdpcToneMap& toneMap, coder::array<creal_T, 3>& sts);
void heSTSPerUser(DataFieldContext& ctx, const coder::array<signed char, 1>& psduBits,
                  const coder::array<unsigned char, 2>& scramblerInit, const coder::array<signed char, 2>& padBits,
                  double ruSize, const HeCodingParameters& user, coder::array<creal_T, 3>& sts);
void heSTSPerUser(ZuvevuriruZedudored* inst, const coder::array<signed char, 1>& psduBits,
                  const coder::array<unsigned char, 2>& scramblerInit, const coder::array<signed char, 2>& padBits,
                  double ruSize, const HeCodingParameters& user, coder::array<creal_T, 3>& sts);

}  // namespace ZD::wlan::internal
