// The coding parameters of one received HE or EHT user, rebuilt from the
// signalled MCS, RU, padding factor, coding and LDPC extra-symbol flag and
// from the number of data symbols: what the deinterleaver, the post-FEC pad
// removal and the decoders need.
#pragma once

#include "baseband/config/formats/config_eht.h"
#include "baseband/numeric/coder_array.h"

namespace ZD::wlan::internal {

// One HE user.
struct HeRecoveredCoding {
    double NumSymbolsInit;
    double STBCFactor;
    double CodeRate;
    double NumBitsPerSubcarrier;
    double NumCodedBitsPerSymbol;
    double NumDataBitsPerSymbol;
    double NumSpatialStreams;
    double NumCodedBitsPerShortSymbol;
    double NumCodedBitsLastSymbol;
    double NumCodedBitsLastSymbolInit;
    double NumDataBitsLastSymbolInit;
    double NumPadBits;
    double PreFECPaddingFactorInit;
    double LDPCExtraSymbolSegment;
};

// One EHT user.
struct EhtRecoveredCoding {
    double NumSymbolsInit;
    double CodeRate;
    double NumBitsPerSubcarrier;
    double NumDataSubcarriers;
    double NumCodedBitsPerSymbol;
    double NumDataBitsPerSymbol;
    bool DCM;
    double NumSpatialStreams;
    double NumCodedBitsPerShortSymbol;
    double NumCodedBitsLastSymbol;
    double NumCodedBitsLastSymbolInit;
    double NumDataBitsLastSymbolInit;
    double NumPadBits;
    double PreFECPaddingFactorInit;
    double LDPCExtraSymbolSegment;
};

// True when the text is "LDPC" in any letter case (exactly four letters).
bool isLdpcCodingText(const coder::array<char, 2>& coding);

// HE: STBC and the extra-symbol flag are set unless exactly 0 (NaN sets them).
void heRecoverCodingParameters(double numSymbols, double paddingFactor, double ruSize, double mcs, double nss,
                               const coder::array<char, 2>& coding, double stbc, double dcm,
                               double ldpcExtraSymbol, HeRecoveredCoding& out);
// EHT: no STBC; coding 0 BCC, 1 LDPC (other values are refused with
// std::invalid_argument); ehtDup non-zero in EHT DUP mode.
void b_heRecoverCodingParameters(double numSymbols, double paddingFactor, double ruSize, double mcs, double nss,
                                 wlan::type::ChannelCoding coding, bool dcm, double ldpcExtraSymbol, double ehtDup,
                                 EhtRecoveredCoding& out);

}  // namespace ZD::wlan::internal
