// LDPC encoding parameters of one HE or EHT user: codeword count and length,
// shortening, puncturing and repetition per codeword, from the user's symbol
// counts and the extra-symbol decision of its coding parameters.
#pragma once

#include "baseband/numeric/coder_array.h"

namespace ZD {

struct LdpcCodewordLayout {
    coder::array<double, 2> PayloadBitsPerCodeword;     // 1 x N_CW
    double CodeRate = 0.0;
    double CodedBitsPerSymbol = 0.0;
    double NumCodewords = 0.0;
    double CodewordLength = 0.0;
    coder::array<double, 2> ShorteningBitsPerCodeword;  // 1 x N_CW
    coder::array<double, 2> PuncturedBitsPerCodeword;   // 1 x N_CW, zero with repetition
    coder::array<double, 2> RepeatedBitsPerCodeword;    // 1 x N_CW, zero with puncturing
    double AvailableBits = 0.0;
};

}  // namespace ZD

namespace ZD::wlan::internal {

// Transmit form. ncbpsShort: coded bits of one short segment of the last
// symbol; aInit: the initial pre-FEC padding factor (1 .. 4).
void heLDPCParameters(double numSymbolsInit, double mSTBC, double rate, double ncbps, double ndbps,
                      double ncbpsShort, double ncbpsLastInit, double ndbpsLastInit, double aInit,
                      bool extraSymbol, LdpcCodewordLayout& out);

// HE receive form: the extra-symbol flag arrives as a number (non-zero: set).
void b_heLDPCParameters(double numSymbolsInit, double mSTBC, double rate, double ncbps, double ndbps,
                        double ncbpsShort, double ncbpsLastInit, double ndbpsLastInit, double aInit,
                        double extraSymbol, LdpcCodewordLayout& out);

// EHT receive form: no STBC.
void b_heLDPCParameters(double numSymbolsInit, double rate, double ncbps, double ndbps, double ncbpsShort,
                        double ncbpsLastInit, double ndbpsLastInit, double aInit, double extraSymbol,
                        LdpcCodewordLayout& out);

}  // namespace ZD::wlan::internal
