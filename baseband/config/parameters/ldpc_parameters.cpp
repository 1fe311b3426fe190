#include "baseband/config/parameters/ldpc_parameters.h"

#include <algorithm>
#include <cmath>

namespace ZD::wlan::internal {

namespace {

struct Codewords {
    double count;
    double length;
};

Codewords chooseCodewords(double navbits, double npld, double rate)
{
    if (navbits <= 648.0) return {1.0, navbits >= npld + 912.0 * (1.0 - rate) ? 1296.0 : 648.0};
    if (navbits <= 1296.0) return {1.0, navbits >= npld + 1464.0 * (1.0 - rate) ? 1944.0 : 1296.0};
    if (navbits <= 1944.0) return {1.0, 1944.0};
    if (navbits <= 2592.0) return {2.0, navbits >= npld + 2916.0 * (1.0 - rate) ? 1944.0 : 1296.0};
    return {std::ceil(npld / (1944.0 * rate)), 1944.0};
}

double shortening(const Codewords& cw, double rate, double npld)
{
    return std::fmax(0.0, std::round(cw.count * cw.length * rate) - npld);
}

double puncturing(const Codewords& cw, double navbits, double nshrt)
{
    return std::fmax(0.0, cw.count * cw.length - navbits - nshrt);
}

bool needsExtraSymbol(const Codewords& cw, double nshrt, double npunc, double rate)
{
    return (npunc > cw.count * 0.1 * cw.length * (1.0 - rate) && (rate / (1.0 - rate)) * (npunc * 1.2) > nshrt) ||
           npunc > cw.count * 0.3 * cw.length * (1.0 - rate);
}

// Spreads `total` bits over the codewords: the first (total mod N_CW) get one more.
void distribute(double total, double count, coder::array<double, 2>& out)
{
    const int n = count > 0.0 && std::isfinite(count) ? static_cast<int>(count) : 0;
    out.set_size(1, n);
    if (n == 0) return;
    const double base = std::floor(total / count);
    const double extra = std::fmod(total, count);
    for (int i = 0; i < n; ++i) out[i] = base + (i < extra ? 1.0 : 0.0);
}

void finish(const Codewords& cw, double rate, double npld, double navbits, double nshrt, double npunc,
            coder::array<double, 2>& payloadBits, coder::array<double, 2>& shorteningBits,
            coder::array<double, 2>& puncturedBits, coder::array<double, 2>& repeatedBits)
{
    distribute(nshrt, cw.count, shorteningBits);
    if (npunc > 0.0) {
        distribute(npunc, cw.count, puncturedBits);
        distribute(0.0, cw.count, repeatedBits);
    } else {
        const double nrep = std::fmax(0.0, std::round(navbits - cw.count * cw.length * (1.0 - rate)) - npld);
        distribute(nrep, cw.count, repeatedBits);
        distribute(0.0, cw.count, puncturedBits);
    }
    payloadBits.set_size(1, shorteningBits.size(1));
    for (int i = 0; i < shorteningBits.numel(); ++i) payloadBits[i] = cw.length * rate - shorteningBits[i];
}

// The rule of the payload-driven forms: the codewords' shortening and
// puncturing decide the extra symbol.
auto extraSymbolRule(double rate)
{
    return [rate](const Codewords& cw, double nshrt, double npunc) { return needsExtraSymbol(cw, nshrt, npunc, rate); };
}

// The codewords and the bits they shorten and puncture, with N_CBPS and
// N_avbits; `addsSymbol(cw, nshrt, npunc)` decides whether the encoding takes
// one more symbol (m_STBC symbols).
struct LdpcPlan {
    Codewords cw;
    double ncbps;
    double navbits;
    double nshrt;
    double npunc;
};

template <class AddsSymbol>
LdpcPlan planLDPC(double ndbps, double rate, double mSTBC, double npld, AddsSymbol addsSymbol)
{
    LdpcPlan plan{};
    plan.ncbps = std::round(ndbps / rate);
    plan.navbits = std::ceil(npld / (plan.ncbps * mSTBC * rate)) * (plan.ncbps * mSTBC);
    plan.cw = chooseCodewords(plan.navbits, npld, rate);
    plan.nshrt = shortening(plan.cw, rate, npld);
    plan.npunc = puncturing(plan.cw, plan.navbits, plan.nshrt);
    if (addsSymbol(plan.cw, plan.nshrt, plan.npunc)) {
        plan.navbits += plan.ncbps * mSTBC;
        plan.npunc = puncturing(plan.cw, plan.navbits, plan.nshrt);
    }
    return plan;
}

// The LDPC encoding parameters of one payload. Returns the available bits N_avbits.
template <class AddsSymbol>
double solveLDPCparameters(double ndbps, double rate, double mSTBC, double npld, AddsSymbol addsSymbol,
                           coder::array<double, 2>& payloadBits, coder::array<double, 2>& shorteningBits,
                           coder::array<double, 2>& puncturedBits, coder::array<double, 2>& repeatedBits,
                           double& ncbps, double& numCodewords, double& codewordLength)
{
    const LdpcPlan plan = planLDPC(ndbps, rate, mSTBC, npld, addsSymbol);
    finish(plan.cw, rate, npld, plan.navbits, plan.nshrt, plan.npunc, payloadBits, shorteningBits, puncturedBits,
           repeatedBits);
    ncbps = plan.ncbps;
    numCodewords = plan.cw.count;
    codewordLength = plan.cw.length;
    return plan.navbits;
}

}  // namespace

double getLDPCparameters(double ndbps, double rate, double mSTBC, double npld,
                         coder::array<double, 2>& payloadBits, coder::array<double, 2>& shorteningBits,
                         coder::array<double, 2>& puncturedBits, coder::array<double, 2>& repeatedBits,
                         double& ncbps, double& numCodewords, double& codewordLength, double& numSymbols,
                         double& availableBits)
{
    const double navbits = solveLDPCparameters(ndbps, rate, mSTBC, npld, extraSymbolRule(rate), payloadBits,
                                               shorteningBits, puncturedBits, repeatedBits, ncbps, numCodewords,
                                               codewordLength);
    numSymbols = navbits / ncbps;
    availableBits = navbits;
    return rate;
}

double ldpcNumSymbols(double ndbps, double rate, double mSTBC, double npld)
{
    const LdpcPlan plan = planLDPC(ndbps, rate, mSTBC, npld, extraSymbolRule(rate));
    return plan.navbits / plan.ncbps;
}

double getLDPCparameters(double ndbps, double rate, double mSTBC, double npld, double numSymbolsIn,
                         coder::array<double, 2>& payloadBits, coder::array<double, 2>& shorteningBits,
                         coder::array<double, 2>& puncturedBits, coder::array<double, 2>& repeatedBits,
                         double& ncbps, double& numCodewords, double& codewordLength, double& numSymbols,
                         double& availableBits)
{
    const auto byGivenSymbols = [&](const Codewords&, double, double) { return numSymbolsIn > npld / ndbps; };
    const double navbits = solveLDPCparameters(ndbps, rate, mSTBC, npld, byGivenSymbols, payloadBits,
                                               shorteningBits, puncturedBits, repeatedBits, ncbps, numCodewords,
                                               codewordLength);
    numSymbols = numSymbolsIn;
    availableBits = navbits;
    return rate;
}

double heCommonLDPCParameters(double numSymbolsInit, double mSTBC, double ndbps, double ncbps,
                              double ndbpsLastInit, double ncbpsLastInit, double rate, double& availableBits,
                              double& codewordLength, double& numCodewords, double& shorteningBits,
                              double& puncturedBits, bool& extraSymbol)
{
    const double npld = (numSymbolsInit - mSTBC) * ndbps + mSTBC * ndbpsLastInit;
    availableBits = (numSymbolsInit - mSTBC) * ncbps + mSTBC * ncbpsLastInit;
    const Codewords cw = chooseCodewords(availableBits, npld, rate);
    codewordLength = cw.length;
    numCodewords = cw.count;
    shorteningBits = std::fmax(0.0, std::round(cw.length * cw.count * rate - npld));
    puncturedBits = puncturing(cw, availableBits, shorteningBits);
    extraSymbol = needsExtraSymbol(cw, shorteningBits, puncturedBits, rate);
    return npld;
}

}  // namespace ZD::wlan::internal
