// LDPC PPDU encoding parameters of one user: codeword count and length,
// shortening, puncturing and repetition, and the symbol count they imply.
#pragma once

#include "baseband/numeric/coder_array.h"

namespace ZD::wlan::internal {

// HT form: returns R. Outputs: per-codeword payload, shortening, punctured and
// repeated bits, then N_CBPS, N_CW, L_LDPC, N_SYM and N_avbits.
double getLDPCparameters(double ndbps, double rate, double mSTBC, double npld,
                         coder::array<double, 2>& payloadBits, coder::array<double, 2>& shorteningBits,
                         coder::array<double, 2>& puncturedBits, coder::array<double, 2>& repeatedBits,
                         double& ncbps, double& numCodewords, double& codewordLength, double& numSymbols,
                         double& availableBits);

// N_SYM of the HT form alone, without the per-codeword rows.
double ldpcNumSymbols(double ndbps, double rate, double mSTBC, double npld);
// VHT form: the symbol count is fixed by the caller and copied to the output.
double getLDPCparameters(double ndbps, double rate, double mSTBC, double npld, double numSymbolsIn,
                         coder::array<double, 2>& payloadBits, coder::array<double, 2>& shorteningBits,
                         coder::array<double, 2>& puncturedBits, coder::array<double, 2>& repeatedBits,
                         double& ncbps, double& numCodewords, double& codewordLength, double& numSymbols,
                         double& availableBits);

// The HE and EHT core: returns N_pld; the flag tells whether an LDPC extra
// symbol segment is needed.
double heCommonLDPCParameters(double numSymbolsInit, double mSTBC, double ndbps, double ncbps,
                              double ndbpsLastInit, double ncbpsLastInit, double rate, double& availableBits,
                              double& codewordLength, double& numCodewords, double& shorteningBits,
                              double& puncturedBits, bool& extraSymbol);

}  // namespace ZD::wlan::internal
