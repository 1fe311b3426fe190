/*
 * Builds the codeword layout of a user. heCommonLDPCParameters supplies the bit budget, codeword
 * count and length, shortening and puncturing; an extra symbol segment then enlarges the budget
 * and has the puncturing worked out again. The totals are spread over the codewords, and the
 * payload of each follows from its shortening. The b_ forms only adapt their arguments.
 */
#include "baseband/fec/ldpc/ldpc_he_parameters.h"

#include <cmath>

#include "baseband/config/parameters/ldpc_parameters.h"

namespace ZD::wlan::internal {
namespace {

// Spreads `total` bits over the codewords as evenly as possible, the first
// (total mod N_CW) codewords taking one more.
void spread(double total, int codewords, coder::array<double, 2>& out)
{
    out.set_size(1, codewords);
    if (codewords == 0) return;
    const double base = std::floor(total / codewords);
    // 10 bits over 4 codewords: base 2, extra 2, giving 3 3 2 2.
    const double extra = std::fmod(total, codewords);
    for (int i = 0; i < codewords; ++i) out[i] = base + (i < extra ? 1.0 : 0.0);
}

}  // namespace

void heLDPCParameters(double numSymbolsInit, double mSTBC, double rate, double ncbps, double ndbps,
                      double ncbpsShort, double ncbpsLastInit, double ndbpsLastInit, double aInit,
                      bool extraSymbol, LdpcCodewordLayout& out)
{
    double navbits = 0.0;
    double length = 0.0;
    double count = 0.0;
    double nshrt = 0.0;
    double npunc = 0.0;
    bool commonFlag = false;  // the caller's coding parameters decide instead
    const double npld = heCommonLDPCParameters(numSymbolsInit, mSTBC, ndbps, ncbps, ndbpsLastInit, ncbpsLastInit,
                                               rate, navbits, length, count, nshrt, npunc, commonFlag);
    if (extraSymbol) {
        // With aInit 3 the segment added is what three short ones leave of the symbol: for ncbps
        // 980 and ncbpsShort 240 that is 260 bits, not 240.
        navbits += aInit == 3.0 ? mSTBC * (ncbps - 3.0 * ncbpsShort) : mSTBC * ncbpsShort;
        npunc = std::fmax(0.0, count * length - navbits - nshrt);
    }
    // Converting NaN or infinity to int is undefined, so such a count gives empty 1 x 0 arrays.
    const int codewords = count > 0.0 && std::isfinite(count) ? static_cast<int>(count) : 0;
    spread(nshrt, codewords, out.ShorteningBitsPerCodeword);
    if (npunc > 0.0) {
        spread(npunc, codewords, out.PuncturedBitsPerCodeword);
        spread(0.0, codewords, out.RepeatedBitsPerCodeword);
    } else {
        // Budget less parity less payload: 1000 available bits, one rate 1/2 codeword of 648 and
        // npld 300 repeat 1000 - 324 - 300 = 376 bits. Rounding removes the residue of inexact
        // rates such as 5/6.
        const double nrep = std::fmax(0.0, std::round(navbits - count * length * (1.0 - rate)) - npld);
        spread(nrep, codewords, out.RepeatedBitsPerCodeword);
        spread(0.0, codewords, out.PuncturedBitsPerCodeword);
    }
    out.PayloadBitsPerCodeword.set_size(1, codewords);
    // Needs the shortening spread above to be filled in already.
    for (int i = 0; i < codewords; ++i) out.PayloadBitsPerCodeword[i] = length * rate - out.ShorteningBitsPerCodeword[i];
    out.CodeRate = rate;
    out.CodedBitsPerSymbol = ncbps;
    out.NumCodewords = count;
    out.CodewordLength = length;
    out.AvailableBits = navbits;
}

void b_heLDPCParameters(double numSymbolsInit, double mSTBC, double rate, double ncbps, double ndbps,
                        double ncbpsShort, double ncbpsLastInit, double ndbpsLastInit, double aInit,
                        double extraSymbol, LdpcCodewordLayout& out)
{
    heLDPCParameters(numSymbolsInit, mSTBC, rate, ncbps, ndbps, ncbpsShort, ncbpsLastInit, ndbpsLastInit, aInit,
                     extraSymbol != 0.0, out);
}

void b_heLDPCParameters(double numSymbolsInit, double rate, double ncbps, double ndbps, double ncbpsShort,
                        double ncbpsLastInit, double ndbpsLastInit, double aInit, double extraSymbol,
                        LdpcCodewordLayout& out)
{
    heLDPCParameters(numSymbolsInit, 1.0, rate, ncbps, ndbps, ncbpsShort, ncbpsLastInit, ndbpsLastInit, aInit,
                     extraSymbol != 0.0, out);
}

}  // namespace ZD::wlan::internal
