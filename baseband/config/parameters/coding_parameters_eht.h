// Data-field coding parameters of an EHT PPDU: per-user rates, the common
// symbol count, the pre-FEC padding factor, the LDPC extra symbol segment,
// padding bits and PSDU lengths.
#pragma once

#include "baseband/config/formats/config_eht.h"
#include "baseband/numeric/coder_array.h"

namespace ZD::wlan::internal {

struct EhtCodingParameters {
    double NumDataSymbols;
    double NumDataSymbolsInit;
    double STBCFactor;
    double CodeRate;
    double BitsPerSubcarrier;
    double NumDataSubcarriers;
    double CodedBitsPerSymbol;
    double DataBitsPerSymbol;
    double NumSpatialStreams;
    bool DCM;
    coder::array<wlan::type::ChannelCoding, 1> ChannelCoding;
    double CodedBitsPerShortSymbol;
    double DataBitsPerShortSymbol;
    double CodedBitsLastSymbol;
    double CodedBitsLastSymbolInit;
    double DataBitsLastSymbol;
    double DataBitsLastSymbolInit;
    double NumMACPadBits;
    double NumPHYPadBits;
    double NumPostFECPadBits;
    double PaddingFactor;
    double PaddingFactorInit;
    bool LDPCExtraSymbol;
    double PSDULength;
    bool EHTDUPMode;
};

// The common values of the data field.
struct EHTDataSymbols {
    double numSymbols;
    double numSymbolsInit;
    double paddingFactor;
    double paddingFactorInit;
    bool ldpcExtraSymbol;
};

// The computation on any configuration of the family; `records` may be null
// when only the common values are wanted. A user whose RU number lies
// outside the RU row counts as inactive.
EHTDataSymbols ehtDataSymbols(const EHTMUConfig& cfg, coder::array<EhtCodingParameters, 1>* records);

// Each returns N_SYM and writes N_SYM,init, a, a_init, the extra-symbol flag
// and the configuration's DUP flag.
double b_ehtCodingParameters(const c_wlanEHTMUConfig* cfg, coder::array<EhtCodingParameters, 1>& records,
                             double& numSymbolsInit, double& paddingFactor, double& paddingFactorInit,
                             bool& ldpcExtraSymbol, bool& dupMode);
double ehtCodingParameters(const d_wlanEHTMUConfig* cfg, coder::array<EhtCodingParameters, 1>& records,
                           double& numSymbolsInit, double& paddingFactor, double& paddingFactorInit,
                           bool& ldpcExtraSymbol, bool& dupMode);

}  // namespace ZD::wlan::internal
