/*
 * Rebuilds the symbol and bit counts of a received user from its signalled values, taking back the
 * extra LDPC segment to reach the sizes that held before it was added. The HE and EHT entry points
 * look up the rate-dependent sizes and the short-symbol tone count of their format, then hand both
 * to one shared calculation whose result is copied into the format's own record. HE adds its STBC
 * factor, while EHT runs the same arithmetic with a factor of 1.
 */
#include "baseband/rx/data_he_eht/coding_recovery_he_eht.h"

#include <cctype>
#include <cmath>
#include <stdexcept>
#include <string>

#include "baseband/config/parameters/rate_parameters_he.h"

namespace ZD::wlan::internal {

namespace {

// The values both formats derive the same way.
struct CommonCoding {
    // The Init values hold before the extra LDPC segment; ncbpsLast, without Init, follows the
    // padding factor as signalled.
    double numSymbolsInit, paddingFactorInit;
    double rate, nbpscs, nsd, ncbps, ndbps, nss;
    double ncbpsShort, ncbpsLast, ncbpsLastInit, ndbpsLastInit, padBits;
};

// Set unless exactly zero: NaN counts as set.
bool flagSet(double v)
{
    return v != 0.0;
}

// x mod 8 in [0, 8); NaN for NaN or infinite x.
double padBitsOf(double k)
{
    // The NaN travels on in NumPadBits, and the range check made when the PSDU is cut refuses it.
    if (!std::isfinite(k)) return std::nan("");
    double r = std::fmod(k, 8.0);
    // fmod keeps the sign of its first operand: -3 gives -3 here and becomes 5.
    if (r < 0.0) r += 8.0;
    return r == 0.0 ? 0.0 : r;
}

CommonCoding recoverCommon(double numSymbols, double a, double mSTBC, bool ldpc, double ldpcExtraSymbol,
                           double rate, double nbpscs, double nsd, double ncbps, double ndbps, double nss,
                           double nsdShort)
{
    CommonCoding c{};
    c.rate = rate;
    c.nbpscs = nbpscs;
    c.nsd = nsd;
    c.ncbps = ncbps;
    c.ndbps = ndbps;
    c.nss = nss;
    c.numSymbolsInit = numSymbols;
    c.paddingFactorInit = a;
    // Takes back one quarter-symbol segment. A factor of 3 becomes 2 in the same symbol; a factor
    // of 1 borrows from the symbol before, so 10 symbols with mSTBC 2 become 8 with factor 4, as
    // STBC symbols come in pairs.
    if (ldpc && flagSet(ldpcExtraSymbol)) {
        if (a == 1.0) {
            c.numSymbolsInit = numSymbols - mSTBC;
            c.paddingFactorInit = 4.0;
        } else {
            c.paddingFactorInit = a - 1.0;
        }
    }
    c.ncbpsShort = nsdShort * nss * nbpscs;
    const double ndbpsShort = c.ncbpsShort * rate;
    // Factor 4 means the full symbol, whose count need not equal four short ones. With 60 short
    // tones, one stream and 2 bits, ncbpsShort is 120 and a = 2 gives 240.
    c.ncbpsLast = a < 4.0 ? a * c.ncbpsShort : ncbps;
    if (c.paddingFactorInit == 4.0) {
        c.ncbpsLastInit = ncbps;
        c.ndbpsLastInit = ndbps;
    } else {
        c.ncbpsLastInit = c.paddingFactorInit * c.ncbpsShort;
        c.ndbpsLastInit = c.paddingFactorInit * ndbpsShort;
    }
    const double tail = ldpc ? 0.0 : 6.0;
    // The last mSTBC symbols count with their shortened size, then 16 SERVICE bits and the BCC
    // tail go off. Ten symbols of 117 bits, the last one full, leave 1170 - 16 - 6 = 1148 and so 4
    // pad bits.
    const double k = (c.numSymbolsInit - mSTBC) * ndbps + mSTBC * c.ndbpsLastInit - 16.0 - tail;
    c.padBits = padBitsOf(k);
    return c;
}

// The fields both records name the same way.
template <typename Record>
void storeCommon(const CommonCoding& c, double ldpcExtraSymbol, Record& out)
{
    out.NumSymbolsInit = c.numSymbolsInit;
    out.CodeRate = c.rate;
    out.NumBitsPerSubcarrier = c.nbpscs;
    out.NumCodedBitsPerSymbol = c.ncbps;
    out.NumDataBitsPerSymbol = c.ndbps;
    out.NumSpatialStreams = c.nss;
    out.NumCodedBitsPerShortSymbol = c.ncbpsShort;
    out.NumCodedBitsLastSymbol = c.ncbpsLast;
    out.NumCodedBitsLastSymbolInit = c.ncbpsLastInit;
    out.NumDataBitsLastSymbolInit = c.ndbpsLastInit;
    out.NumPadBits = c.padBits;
    out.PreFECPaddingFactorInit = c.paddingFactorInit;
    out.LDPCExtraSymbolSegment = ldpcExtraSymbol;
}

}  // namespace

bool isLdpcCodingText(const coder::array<char, 2>& coding)
{
    constexpr char kLdpc[] = "ldpc";
    if (coding.numel() != 4) return false;
    for (int i = 0; i < 4; ++i) {
        // tolower is undefined for negative values, hence the cast to unsigned char.
        if (std::tolower(static_cast<unsigned char>(coding[i])) != kLdpc[i]) return false;
    }
    return true;
}

void heRecoverCodingParameters(double numSymbols, double paddingFactor, double ruSize, double mcs, double nss,
                               const coder::array<char, 2>& coding, double stbc, double dcm,
                               double ldpcExtraSymbol, HeRecoveredCoding& out)
{
    const double mSTBC = flagSet(stbc) ? 2.0 : 1.0;
    const bool ldpc = isLdpcCodingText(coding);
    double nbpscs = 0.0, nsd = 0.0, ncbps = 0.0, ndbps = 0.0, streams = 0.0;
    const double rate = b_heRateDependentParameters(ruSize, mcs, nss, dcm, nbpscs, nsd, ncbps, ndbps, streams);
    const CommonCoding c = recoverCommon(numSymbols, paddingFactor, mSTBC, ldpc, ldpcExtraSymbol, rate, nbpscs, nsd,
                                         ncbps, ndbps, streams, heNSDShort(ruSize, flagSet(dcm)));
    storeCommon(c, ldpcExtraSymbol, out);
    out.STBCFactor = mSTBC;
}

void b_heRecoverCodingParameters(double numSymbols, double paddingFactor, double ruSize, double mcs, double nss,
                                 wlan::type::ChannelCoding coding, bool dcm, double ldpcExtraSymbol, double ehtDup,
                                 EhtRecoveredCoding& out)
{
    // Must come before the flag below, which would turn an unknown value into BCC.
    if (coding != wlan::type::ChannelCoding::BCC && coding != wlan::type::ChannelCoding::LDPC) {
        throw std::invalid_argument("EHT coding recovery: channel coding " +
                                    std::to_string(static_cast<int>(coding)) + " is neither BCC nor LDPC");
    }
    const bool ldpc = coding == wlan::type::ChannelCoding::LDPC;
    double nbpscs = 0.0, nsd = 0.0, ncbps = 0.0, ndbps = 0.0, streams = 0.0;
    const double rate = heRateDependentParameters(ruSize, mcs, nss, dcm, nbpscs, nsd, ncbps, ndbps, streams);
    const CommonCoding c = recoverCommon(numSymbols, paddingFactor, 1.0, ldpc, ldpcExtraSymbol, rate, nbpscs, nsd,
                                         ncbps, ndbps, streams, b_heNSDShort(ruSize, dcm, ehtDup != 0.0));
    storeCommon(c, ldpcExtraSymbol, out);
    out.NumDataSubcarriers = c.nsd;
    out.DCM = dcm;
}

}  // namespace ZD::wlan::internal
