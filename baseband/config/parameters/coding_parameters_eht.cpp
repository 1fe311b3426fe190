#include "baseband/config/parameters/coding_parameters_eht.h"

#include "baseband/config/parameters/data_field_padding.h"
#include "baseband/config/parameters/rate_parameters_he.h"
#include "baseband/config/parameters/ldpc_parameters.h"

#include <cmath>

namespace ZD::wlan::internal {

namespace {

struct Work {
    double length;  // effective APEP length
    bool active;
    bool bcc, ldpc, dcm;
    double tail;
    double rate, nbpscs, nsd, ncbps, ndbps, nss, ncbpsShort, ndbpsShort;
    double aInit, nsymInit;
    double ndbpsLastInit, ncbpsLastInit, pad;
    bool extra;
};

double forward(const EHTMUConfig& cfg, coder::array<EhtCodingParameters, 1>& records, double& numSymbolsInit,
               double& paddingFactor, double& paddingFactorInit, bool& ldpcExtraSymbol, bool& dupMode)
{
    const EHTDataSymbols c = ehtDataSymbols(cfg, &records);
    numSymbolsInit = c.numSymbolsInit;
    paddingFactor = c.paddingFactor;
    paddingFactorInit = c.paddingFactorInit;
    ldpcExtraSymbol = c.ldpcExtraSymbol;
    dupMode = cfg.EHTDUPMode;
    return c.numSymbols;
}

}  // namespace

namespace {

// What a user's rate gives before the common values are known. A user whose
// RU number lies outside the RU row counts as inactive.
Work rateWork(const EHTMUConfig& cfg, int u)
{
    const b_wlanEHTUser& user = cfg.User[u];
    Work x{};
    const double size = cfg.ruSizeOfUser(u);
    x.active = user.isActive() && !std::isnan(size);
    x.length = x.active ? user.APEPLength : 0.0;
    x.dcm = user.MCS == 14.0 || user.MCS == 15.0;
    x.bcc = user.ChannelCoding == wlan::type::ChannelCoding::BCC;
    x.ldpc = user.ChannelCoding == wlan::type::ChannelCoding::LDPC;
    x.tail = x.bcc ? 6.0 : 0.0;
    const double ruSize = std::isnan(size) ? 0.0 : size;
    x.rate = heRateDependentParameters(ruSize, user.MCS, user.NumSpaceTimeStreams, x.dcm, x.nbpscs, x.nsd, x.ncbps,
                                       x.ndbps, x.nss);
    x.ncbpsShort = b_heNSDShort(ruSize, x.dcm, cfg.EHTDUPMode) * x.nss * x.nbpscs;
    x.ndbpsShort = x.ncbpsShort * x.rate;
    const InitialPadding first = initialPadding(8.0 * x.length + x.tail + 16.0, x.ndbps, x.ndbpsShort, 1.0);
    x.aInit = first.paddingFactorInit;
    x.nsymInit = first.numSymbolsInit;
    return x;
}

// The user's last symbol under the common initial values, and whether its
// LDPC coding asks for the extra symbol segment.
void settleLastSymbol(const EHTDataSymbols& c, Work& x)
{
    const bool full = c.paddingFactorInit >= 4.0;
    x.ndbpsLastInit = full ? x.ndbps : c.paddingFactorInit * x.ndbpsShort;
    x.ncbpsLastInit = full ? x.ncbps : c.paddingFactorInit * x.ncbpsShort;
    x.pad = 0.0;
    x.extra = false;
    if (x.ldpc) {
        x.pad = (c.numSymbolsInit - 1.0) * x.ndbps + x.ndbpsLastInit - 8.0 * x.length - 16.0;
        double avbits, lldpc, ncw, nshrt, npunc;
        heCommonLDPCParameters(c.numSymbolsInit, 1.0, x.ndbps, x.ncbps, x.ndbpsLastInit, x.ncbpsLastInit, x.rate,
                               avbits, lldpc, ncw, nshrt, npunc, x.extra);
    }
}

}  // namespace

// A user's values are worked out again in each pass over the users rather
// than kept, so that no list of them is taken from the heap.
EHTDataSymbols ehtDataSymbols(const EHTMUConfig& cfg, coder::array<EhtCodingParameters, 1>* records)
{
    const int n = cfg.User.numel();
    bool anyData = false;
    // The active user whose data field lasts longest (last symbol in
    // quarters) fixes the common values; the earlier user wins a tie.
    int selected = -1;
    double longest = 0.0;
    EHTDataSymbols c{0.0, 0.0, 4.0, 4.0, false};
    for (int u = 0; u < n; ++u) {
        const Work x = rateWork(cfg, u);
        anyData = anyData || x.length != 0.0;
        if (!x.active) continue;
        const double d = dataFieldLength(x.nsymInit, x.aInit, 1.0);
        if (std::isnan(d)) continue;
        if (selected < 0 || d > longest) {
            selected = u;
            longest = d;
            c.numSymbolsInit = x.nsymInit;
            c.paddingFactorInit = x.aInit;
        }
    }
    if (anyData) {
        for (int u = 0; u < n; ++u) {
            Work x = rateWork(cfg, u);
            settleLastSymbol(c, x);
            if (x.extra && x.active) c.ldpcExtraSymbol = true;
        }
        applyExtraSymbol(c.ldpcExtraSymbol, c.paddingFactorInit, c.numSymbolsInit, 1.0, c.paddingFactor,
                         c.numSymbols);
    } else {
        c.numSymbolsInit = 0.0;
        c.paddingFactorInit = 4.0;
    }

    if (records == nullptr) return c;
    records->set_size(n);
    for (int u = 0; u < n; ++u) {
        Work x = rateWork(cfg, u);
        if (anyData) settleLastSymbol(c, x);
        EhtCodingParameters& r = (*records)[u];
        r.NumDataSymbols = c.numSymbols;
        r.NumDataSymbolsInit = c.numSymbolsInit;
        r.STBCFactor = 1.0;
        r.CodeRate = x.rate;
        r.BitsPerSubcarrier = x.nbpscs;
        r.NumDataSubcarriers = x.nsd;
        r.CodedBitsPerSymbol = x.ncbps;
        r.DataBitsPerSymbol = x.ndbps;
        r.NumSpatialStreams = x.nss;
        r.DCM = x.dcm;
        r.ChannelCoding.set_size(1);
        r.ChannelCoding[0] = cfg.User[u].ChannelCoding;
        r.PaddingFactor = c.paddingFactor;
        r.PaddingFactorInit = c.paddingFactorInit;
        r.LDPCExtraSymbol = c.ldpcExtraSymbol;
        r.EHTDUPMode = cfg.EHTDUPMode;
        const UserSymbolBits bits{x.length,     x.tail,      x.bcc,           x.ldpc,          x.ncbps, x.ndbps,
                                  x.ncbpsShort, x.ndbpsShort, x.ncbpsLastInit, x.ndbpsLastInit, x.pad};
        const DataFieldSymbols common{c.numSymbols, c.numSymbolsInit, 1.0, c.paddingFactor, anyData};
        fillUserPadding(bits, common, true, r);
    }
    return c;
}

double b_ehtCodingParameters(const c_wlanEHTMUConfig* cfg, coder::array<EhtCodingParameters, 1>& records,
                             double& numSymbolsInit, double& paddingFactor, double& paddingFactorInit,
                             bool& ldpcExtraSymbol, bool& dupMode)
{
    return forward(*cfg, records, numSymbolsInit, paddingFactor, paddingFactorInit, ldpcExtraSymbol, dupMode);
}

double ehtCodingParameters(const d_wlanEHTMUConfig* cfg, coder::array<EhtCodingParameters, 1>& records,
                           double& numSymbolsInit, double& paddingFactor, double& paddingFactorInit,
                           bool& ldpcExtraSymbol, bool& dupMode)
{
    return forward(*cfg, records, numSymbolsInit, paddingFactor, paddingFactorInit, ldpcExtraSymbol, dupMode);
}

}  // namespace ZD::wlan::internal
