// Padding of an HE or EHT data field: each user's first-pass padding factor
// and symbol count, the LDPC extra-symbol step, and a user's last-symbol bits,
// padding bits and PSDU length once the common values are fixed.
#pragma once

#include "baseband/config/parameters/floored_mod.h"

#include <cmath>

namespace ZD::wlan::internal {

// A user's first-pass padding: a_init and N_SYM,init for `payloadBits` (the
// APEP bits with service field and tail).
struct InitialPadding {
    double paddingFactorInit;
    double numSymbolsInit;
};

inline InitialPadding initialPadding(double payloadBits, double ndbps, double ndbpsShort, double mSTBC)
{
    const double excess = flooredMod(payloadBits, mSTBC * ndbps);
    const double quarters = std::ceil(excess / (mSTBC * ndbpsShort));
    return {(excess == 0.0 || std::isnan(quarters)) ? 4.0 : std::fmin(quarters, 4.0),
            std::ceil(payloadBits / (mSTBC * ndbps)) * mSTBC};
}

// Length of a user's data field in symbols, the last one counted in quarters;
// the longest user fixes the common values.
inline double dataFieldLength(double numSymbolsInit, double paddingFactorInit, double mSTBC)
{
    return numSymbolsInit - mSTBC + mSTBC * paddingFactorInit * 0.25;
}

// a and N_SYM once the LDPC extra-symbol decision is taken: the extra symbol
// adds a quarter, or m_STBC symbols when the last one was already full.
inline void applyExtraSymbol(bool extra, double paddingFactorInit, double numSymbolsInit, double mSTBC,
                             double& paddingFactor, double& numSymbols)
{
    if (extra) {
        const bool wrap = paddingFactorInit == 4.0;
        paddingFactor = wrap ? 1.0 : paddingFactorInit + 1.0;
        numSymbols = wrap ? numSymbolsInit + mSTBC : numSymbolsInit;
    } else {
        paddingFactor = paddingFactorInit;
        numSymbols = numSymbolsInit;
    }
}

// One user's symbol bits as the padding of the data field needs them.
struct UserSymbolBits {
    double length;  // APEP length in octets, 0 for an inactive user
    double tail;    // BCC tail bits
    bool bcc;
    bool ldpc;
    double ncbps, ndbps;
    double ncbpsShort, ndbpsShort;
    double ncbpsLastInit, ndbpsLastInit;
    double ldpcPad;  // padding bits of an LDPC user
};

// The common values of the data field the user's record is filled from.
struct DataFieldSymbols {
    double numSymbols;
    double numSymbolsInit;
    double mSTBC;
    double paddingFactor;
    bool anyData;  // some user carries data
};

// Fills the last-symbol, padding and PSDU-length fields of `r`. A user with
// neither BCC nor LDPC coding gets the LDPC PSDU length, or none when
// `unresolvedCodesNothing`.
template <class Record>
void fillUserPadding(const UserSymbolBits& x, const DataFieldSymbols& c, bool unresolvedCodesNothing, Record& r)
{
    if (!c.anyData) {
        r.CodedBitsPerShortSymbol = r.DataBitsPerShortSymbol = 0.0;
        r.CodedBitsLastSymbol = r.CodedBitsLastSymbolInit = 0.0;
        r.DataBitsLastSymbol = r.DataBitsLastSymbolInit = 0.0;
        r.NumMACPadBits = r.NumPHYPadBits = r.NumPostFECPadBits = 0.0;
        r.PSDULength = 0.0;  // nothing to carry
        return;
    }
    const double mSTBC = c.mSTBC;
    const bool full = c.paddingFactor >= 4.0;
    const double ncbpsLast = full ? x.ncbps : c.paddingFactor * x.ncbpsShort;
    double ndbpsLast = 0.0;
    double p = 0.0;
    if (x.ldpc) {
        ndbpsLast = x.ndbpsLastInit;
        p = x.ldpcPad;
    } else if (x.bcc) {
        ndbpsLast = full ? x.ndbps : c.paddingFactor * x.ndbpsShort;
        p = (c.numSymbols - mSTBC) * x.ndbps + mSTBC * ndbpsLast - 8.0 * x.length - x.tail - 16.0;
    }
    r.CodedBitsPerShortSymbol = x.ncbpsShort;
    r.DataBitsPerShortSymbol = x.ndbpsShort;
    r.CodedBitsLastSymbol = ncbpsLast;
    r.CodedBitsLastSymbolInit = x.ncbpsLastInit;
    r.DataBitsLastSymbol = ndbpsLast;
    r.DataBitsLastSymbolInit = x.ndbpsLastInit;
    r.NumMACPadBits = std::floor(p / 8.0) * 8.0;
    r.NumPHYPadBits = std::isfinite(p) ? flooredMod(p, 8.0) : std::nan("");
    r.NumPostFECPadBits = x.ncbps - ncbpsLast;
    if (x.bcc) {
        r.PSDULength = std::floor(((c.numSymbols - mSTBC) * x.ndbps + mSTBC * ndbpsLast - 16.0 - 6.0) / 8.0);
    } else if (x.ldpc || !unresolvedCodesNothing) {
        r.PSDULength =
            std::floor(((c.numSymbolsInit - mSTBC) * x.ndbps + mSTBC * x.ndbpsLastInit - 16.0) / 8.0);
    } else {
        r.PSDULength = 0.0;  // unresolved coding: nothing is coded for this user
    }
}

}  // namespace ZD::wlan::internal
