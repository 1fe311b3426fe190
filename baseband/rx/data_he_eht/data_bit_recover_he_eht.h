// From the equalised data symbols of one HE or EHT user [data subcarriers x
// data symbols x spatial streams] to its PSDU bits: coding parameters,
// frequency segments or subblocks, LDPC tone demapping, demapping with DCM,
// BCC deinterleaving, segment and stream deparsing, post-FEC pad removal,
// BCC or LDPC decoding, the scrambler state from the SERVICE field,
// descrambling and removal of SERVICE, pad and tail bits.
//
// `csi` holds the equaliser's CSI of every symbol's subcarriers
// [data subcarriers x data symbols x spatial streams], and `noiseVar` the
// noise variance of the symbols before equalisation: every soft value is
// weighted by its own subcarrier's CSI, so that a subcarrier in a fade or a
// notch gives proportionally less confident values (BCC and LDPC alike). Returns the
// recovered scrambler state: HE the 7-bit value 0 .. 127, EHT the whole
// 11-bit value 0 .. 2047 (0: all-zero state, bits left as decoded).
//
// The LDPC method is completed by prefix ("bp", "layered-bp",
// "norm-min-sum", "offset-min-sum"); hard decisions (decision text starting
// with 'h' or 'H') enter the decoders as signed values, bit 0 as +1 and bit 1
// as -1. Refused with std::invalid_argument naming the value, before any
// array is indexed with it: a symbol count from the signalling beyond the
// symbols given, a stream count outside 1..8, bits per subcarrier of no
// constellation, a tone mapping or segment composition that does not fit the
// subcarriers, and an unknown or NaN pad-bit count.
#pragma once

#include "baseband/config/formats/recovery_config_eht.h"
#include "baseband/config/formats/recovery_config_he.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

class ZuvevuriruZedudored;

int wlanHEDataBitRecover_mod(ZuvevuriruZedudored* instance, ZD::coder::array<creal32_T, 3>& symbols,
                             const ZD::coder::array<float, 3>& csi, float noiseVar, const ZD::wlanHERecoveryConfig& cfg,
                             const ZD::coder::array<char, 2>& ldpcMethod, double scaling, double offset,
                             double maxIterations, bool earlyTermination, const char* decision,
                             ZD::coder::array<signed char, 1>& psdu);

int wlanEHTDataBitRecover_mod(ZuvevuriruZedudored* instance, const ZD::coder::array<creal32_T, 3>& symbols,
                              const ZD::coder::array<float, 3>& csi, float noiseVar,
                              const ZD::wlanEHTRecoveryConfig* cfg, const ZD::coder::array<char, 2>& ldpcMethod,
                              double scaling, double offset,
                              double maxIterations, bool earlyTermination, const char* decision,
                              ZD::coder::array<signed char, 1>& psdu);
