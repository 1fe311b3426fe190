// The bits of the EHT-SIG content channels: the common field (sounding NDP,
// non-OFDMA or OFDMA with its RU allocation subfields), one 22-bit user
// field per user, encoding blocks closed by a 4-bit CRC and six tail bits,
// zeros up to whole EHT-SIG symbols. Refused with std::invalid_argument:
// a guard-interval/EHT-LTF pair or an EHT-LTF symbol count that the common
// field cannot signal, more than 8 streams in an RU, an EHT-SIG MCS outside
// 0, 1, 3 and 15, an NDP whose bits do not fill a symbol, and subfield values
// that do not fit their bits.
#pragma once

#include "baseband/config/formats/config_eht.h"
#include "baseband/config/parameters/sig_coding_eht.h"
#include "baseband/numeric/cell_types.h"
#include "baseband/numeric/coder_array.h"

namespace ZD::wlan::internal {

// GI+LTF Size: 2x/0.8 -> 0, 2x/1.6 -> 1, 4x/0.8 -> 2, 4x/3.2 -> 3.
int ehtSIGGuardLTFCode(double guardInterval, double ltfType);
// Number Of EHT-LTF Symbols code of a count 1, 2, 4, 6 or 8.
int ehtSIGLTFSymbolsCode(double numLTFSymbols);
// The EHT-LTF symbols of an RU stream count 1 .. 8 (1, 2, 4, 4, 6, 6, 8, 8).
int ehtLTFSymbolsForStreams(double numStreams);

// The 6-bit spatial configuration of an RU from its users' stream counts.
void ehtSpatialConfigurationBits(const coder::array<double, 1>& streams, double bits[6]);
// A 22-bit user field.
void buildEHTSIGUserField(double staID, double mcs, const double spatialBits[6], unsigned char beamformed,
                          unsigned char coding, unsigned char muMIMO, coder::array<double, 1>& field);

// The common field of every content channel and subblock: [Lc x Ncc x Nsb].
void buildEHTSIGCommonField(const EHTMUConfig& cfg, const EhtSigCodingInfo& info, coder::array<signed char, 3>& common);
void buildEHTSIGCommonField(const c_wlanEHTMUConfig& cfg, const EhtSigCodingInfo& info,
                            coder::array<signed char, 3>& common);
void buildEHTSIGCommonField(const d_wlanEHTMUConfig& cfg, const EhtSigCodingInfo& info,
                            coder::array<signed char, 3>& common);

// The content channels: [L x Ncc x Nsb], L = NDBPS x Nsig (26 for an NDP).
void ehtSIGContentChannelBits(const EHTMUConfig& cfg, const EhtSigCodingInfo& info,
                              const coder::array<cell_wrap_7, 2>& userLists, coder::array<signed char, 3>& bits);

}  // namespace ZD::wlan::internal
