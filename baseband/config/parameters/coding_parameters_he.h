// Data-field coding parameters of an HE PPDU: per-user rates, symbol counts,
// pre-FEC padding factor, LDPC extra symbol, padding bits and PSDU length.
#pragma once

#include "baseband/numeric/coder_array.h"

namespace ZD {
class wlanHESUConfig;
class wlanHEMUConfig;
class b_wlanHEMUConfig;
class HEMUConfig;
}  // namespace ZD

namespace ZD::wlan::internal {

struct HeCodingParameters {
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
    coder::array<char, 2> ChannelCoding;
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
};

// Each returns N_SYM and writes N_SYM,init, m_STBC, a, a_init and the extra-symbol flag.
double heCodingParameters(const wlanHESUConfig* cfg, HeCodingParameters& user, double& numSymbolsInit, double& mSTBC,
                          double& paddingFactor, double& paddingFactorInit, bool& ldpcExtraSymbol);
// The same with the user's PSDU length in place of its record.
double heCodingParameters(const wlanHESUConfig* cfg, double& psduLength, double& numSymbolsInit, double& mSTBC,
                          double& paddingFactor, double& paddingFactorInit, bool& ldpcExtraSymbol);
double b_heCodingParameters(const wlanHESUConfig& cfg, double& numSymbolsInit, double& mSTBC,
                            double& paddingFactor, double& paddingFactorInit, bool& ldpcExtraSymbol);
double c_heCodingParameters(const wlanHEMUConfig* cfg, coder::array<HeCodingParameters, 1>& users, double& numSymbolsInit,
                            double& mSTBC, double& paddingFactor, double& paddingFactorInit, bool& ldpcExtraSymbol);
double d_heCodingParameters(const wlanHEMUConfig& cfg, double& numSymbolsInit, double& mSTBC,
                            double& paddingFactor, double& paddingFactorInit, bool& ldpcExtraSymbol);
double e_heCodingParameters(const b_wlanHEMUConfig* cfg, coder::array<HeCodingParameters, 1>& users,
                            double& numSymbolsInit, double& mSTBC, double& paddingFactor, double& paddingFactorInit,
                            bool& ldpcExtraSymbol);
double f_heCodingParameters(const b_wlanHEMUConfig& cfg, double& numSymbolsInit, double& mSTBC,
                            double& paddingFactor, double& paddingFactorInit, bool& ldpcExtraSymbol);

}  // namespace ZD::wlan::internal
