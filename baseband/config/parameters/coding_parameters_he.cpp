#include "baseband/config/parameters/coding_parameters_he.h"

#include "baseband/config/formats/config_text.h"
#include "baseband/config/parameters/data_field_padding.h"
#include "baseband/config/parameters/rate_parameters_he.h"
#include "baseband/config/formats/config_hemu.h"
#include "baseband/config/formats/config_hesu.h"
#include "baseband/config/parameters/ldpc_parameters.h"

#include <cmath>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

namespace ZD::wlan::internal {

namespace {

// One user's inputs, whatever configuration they come from.
struct UserInput {
    double apepLength;  // 0 for an inactive user
    bool active;
    double mcs;
    double numSpaceTimeStreams;
    bool dcm;
    const coder::array<char, 2>* coding;
    double ruSize;
};

struct Common {
    double nsym;
    double nsymInit;
    double mSTBC;
    double a;
    double aInit;
    bool extra;
};

// One user's values on the way to its record.
struct UserWork {
    double rate, nbpscs, nsd, ncbps, ndbps, nss, ncbpsShort, ndbpsShort, aInit, nsymInit, tail;
    bool bcc, ldpc;
    double pad, ndbpsLastInit, ncbpsLastInit;
};

// A record set to its defaults but for the coding text's storage, kept for
// the copy of the user's text.
void clearRecord(HeCodingParameters& r)
{
    coder::array<char, 2> coding = std::move(r.ChannelCoding);
    r = HeCodingParameters{};
    r.ChannelCoding = std::move(coding);
}

// What fillUserPadding writes of a record: all that a PSDU length asks for,
// without the coding text a whole record copies.
struct PaddingRecord {
    double CodedBitsPerShortSymbol, DataBitsPerShortSymbol;
    double CodedBitsLastSymbol, CodedBitsLastSymbolInit;
    double DataBitsLastSymbol, DataBitsLastSymbolInit;
    double NumMACPadBits, NumPHYPadBits, NumPostFECPadBits;
    double PSDULength;
};

// The common values of the users in, and (records not empty) each user's
// record, whole or its padding part only; w holds one entry per user.
template <class Record>
Common compute(std::span<const UserInput> in, bool stbc, bool multiUser, std::span<UserWork> w,
               std::span<Record> records)
{
    const int n = static_cast<int>(in.size());
    const double mSTBC = stbc ? 2.0 : 1.0;
    bool anyData = false;
    for (int u = 0; u < n; ++u) {
        UserWork& x = w[u];
        const UserInput& user = in[u];
        const double sts = stbc ? user.numSpaceTimeStreams * 0.5 : user.numSpaceTimeStreams;
        x.rate = heRateDependentParameters(user.ruSize, user.mcs, sts, user.dcm, x.nbpscs, x.nsd, x.ncbps, x.ndbps,
                                           x.nss);
        x.bcc = config::equals(*user.coding, "BCC");
        x.ldpc = config::equals(*user.coding, "LDPC");
        x.tail = x.bcc ? 6.0 : 0.0;
        x.ncbpsShort = heNSDShort(user.ruSize, user.dcm) * x.nss * x.nbpscs;
        x.ndbpsShort = x.ncbpsShort * x.rate;
        const InitialPadding first =
            initialPadding(8.0 * user.apepLength + x.tail + 16.0, x.ndbps, x.ndbpsShort, mSTBC);
        x.aInit = first.paddingFactorInit;
        x.nsymInit = first.numSymbolsInit;
        anyData = anyData || user.apepLength != 0.0;
    }

    Common c{0.0, 0.0, 1.0, 4.0, 4.0, false};
    if (anyData) {
        // The user whose data field lasts longest fixes the common values.
        int selected = -1;
        double longest = 0.0;
        for (int u = 0; u < n; ++u) {
            if (multiUser && !in[u].active) continue;
            const double d = dataFieldLength(w[u].nsymInit, w[u].aInit, mSTBC);
            if (std::isnan(d)) continue;
            if (selected < 0 || d > longest) {
                selected = u;
                longest = d;
            }
        }
        if (selected < 0) selected = 0;
        c.mSTBC = mSTBC;
        c.nsymInit = w[selected].nsymInit;
        c.aInit = w[selected].aInit;
    }

    for (int u = 0; u < n; ++u) {
        UserWork& x = w[u];
        const bool full = c.aInit >= 4.0;
        x.ndbpsLastInit = full ? x.ndbps : c.aInit * x.ndbpsShort;
        x.ncbpsLastInit = full ? x.ncbps : c.aInit * x.ncbpsShort;
        x.pad = 0.0;
        if (anyData && x.ldpc) {
            x.pad = (c.nsymInit - mSTBC) * x.ndbps + mSTBC * x.ndbpsLastInit - 8.0 * in[u].apepLength - 16.0;
            double avbits, lldpc, ncw, nshrt, npunc;
            bool flag = false;
            heCommonLDPCParameters(c.nsymInit, mSTBC, x.ndbps, x.ncbps, x.ndbpsLastInit, x.ncbpsLastInit, x.rate,
                                   avbits, lldpc, ncw, nshrt, npunc, flag);
            if (flag && (!multiUser || in[u].active)) c.extra = true;
        }
    }
    if (!anyData) {
        c.extra = false;
        c.a = 4.0;
    } else {
        applyExtraSymbol(c.extra, c.aInit, c.nsymInit, mSTBC, c.a, c.nsym);
    }

    if (!records.empty()) {
        for (int u = 0; u < n; ++u) {
            const UserWork& x = w[u];
            Record& r = records[u];
            if constexpr (std::is_same_v<Record, HeCodingParameters>) {
                clearRecord(r);
                r.NumDataSymbols = c.nsym;
                r.NumDataSymbolsInit = c.nsymInit;
                r.STBCFactor = c.mSTBC;
                r.CodeRate = x.rate;
                r.BitsPerSubcarrier = x.nbpscs;
                r.NumDataSubcarriers = x.nsd;
                r.CodedBitsPerSymbol = x.ncbps;
                r.DataBitsPerSymbol = x.ndbps;
                r.NumSpatialStreams = x.nss;
                r.DCM = in[u].dcm;
                r.ChannelCoding = *in[u].coding;
                r.PaddingFactor = c.a;
                r.PaddingFactorInit = c.aInit;
                r.LDPCExtraSymbol = c.extra;
            }
            const UserSymbolBits bits{in[u].apepLength, x.tail,           x.bcc,           x.ldpc,
                                      x.ncbps,          x.ndbps,          x.ncbpsShort,    x.ndbpsShort,
                                      x.ncbpsLastInit,  x.ndbpsLastInit,  x.pad};
            fillUserPadding(bits, DataFieldSymbols{c.nsym, c.nsymInit, mSTBC, c.a, anyData}, false, r);
        }
    }
    return c;
}

UserInput userOf(const wlanHESUConfig& cfg)
{
    double numRUs, ruIndex, ruSize, usersPerRU, sts, boost, ruNumber;
    cfg.ruInfo(numRUs, ruIndex, ruSize, usersPerRU, sts, boost, ruNumber);
    return UserInput{cfg.APEPLength, true, cfg.MCS, cfg.NumSpaceTimeStreams, cfg.DCM, &cfg.ChannelCoding, ruSize};
}

// The single user's common values, and its record when one is given.
template <class Record>
Common singleUser(const wlanHESUConfig& cfg, Record* record)
{
    const UserInput in[1] = {userOf(cfg)};
    UserWork w[1] = {};
    return compute(in, cfg.STBC, false, w, record != nullptr ? std::span<Record>(record, 1) : std::span<Record>());
}

// A user whose RU number lies outside the RU row has no RU: it is treated as
// inactive rather than read past the row.
std::vector<UserInput> usersOf(const HEMUConfig& cfg)
{
    std::vector<UserInput> in;
    for (int u = 0; u < cfg.User.numel(); ++u) {
        const wlanHEMUUser& user = cfg.User[u];
        const double size = cfg.ruSizeOfUser(u);
        const bool active = user.isActive() && !std::isnan(size);
        in.push_back(UserInput{active ? user.APEPLength : 0.0, active, user.MCS, user.NumSpaceTimeStreams, user.DCM,
                               &user.ChannelCoding, std::isnan(size) ? 0.0 : size});
    }
    return in;
}

double finish(const Common& c, double& numSymbolsInit, double& mSTBC, double& a, double& aInit, bool& extra)
{
    numSymbolsInit = c.nsymInit;
    mSTBC = c.mSTBC;
    a = c.a;
    aInit = c.aInit;
    extra = c.extra;
    return c.nsym;
}

double multiUser(const HEMUConfig& cfg, coder::array<HeCodingParameters, 1>* users, double& numSymbolsInit, double& mSTBC,
                 double& a, double& aInit, bool& extra)
{
    const std::vector<UserInput> in = usersOf(cfg);
    std::vector<UserWork> w(in.size());
    std::vector<HeCodingParameters> records(users != nullptr ? in.size() : 0);
    const Common c = compute(in, cfg.STBC, true, w, std::span<HeCodingParameters>(records));
    if (users != nullptr) {
        users->set_size(static_cast<int>(records.size()));
        for (std::size_t i = 0; i < records.size(); ++i) (*users)[static_cast<int>(i)] = records[i];
    }
    return finish(c, numSymbolsInit, mSTBC, a, aInit, extra);
}

}  // namespace

double heCodingParameters(const wlanHESUConfig* cfg, HeCodingParameters& user, double& numSymbolsInit, double& mSTBC,
                          double& paddingFactor, double& paddingFactorInit, bool& ldpcExtraSymbol)
{
    return finish(singleUser(*cfg, &user), numSymbolsInit, mSTBC, paddingFactor, paddingFactorInit, ldpcExtraSymbol);
}

double heCodingParameters(const wlanHESUConfig* cfg, double& psduLength, double& numSymbolsInit, double& mSTBC,
                          double& paddingFactor, double& paddingFactorInit, bool& ldpcExtraSymbol)
{
    PaddingRecord user{};
    const Common c = singleUser(*cfg, &user);
    psduLength = user.PSDULength;
    return finish(c, numSymbolsInit, mSTBC, paddingFactor, paddingFactorInit, ldpcExtraSymbol);
}

double b_heCodingParameters(const wlanHESUConfig& cfg, double& numSymbolsInit, double& mSTBC,
                            double& paddingFactor, double& paddingFactorInit, bool& ldpcExtraSymbol)
{
    return finish(singleUser<PaddingRecord>(cfg, nullptr), numSymbolsInit, mSTBC, paddingFactor,
                  paddingFactorInit, ldpcExtraSymbol);
}

double c_heCodingParameters(const wlanHEMUConfig* cfg, coder::array<HeCodingParameters, 1>& users, double& numSymbolsInit,
                            double& mSTBC, double& paddingFactor, double& paddingFactorInit, bool& ldpcExtraSymbol)
{
    return multiUser(*cfg, &users, numSymbolsInit, mSTBC, paddingFactor, paddingFactorInit, ldpcExtraSymbol);
}

double d_heCodingParameters(const wlanHEMUConfig& cfg, double& numSymbolsInit, double& mSTBC,
                            double& paddingFactor, double& paddingFactorInit, bool& ldpcExtraSymbol)
{
    return multiUser(cfg, nullptr, numSymbolsInit, mSTBC, paddingFactor, paddingFactorInit, ldpcExtraSymbol);
}

double e_heCodingParameters(const b_wlanHEMUConfig* cfg, coder::array<HeCodingParameters, 1>& users,
                            double& numSymbolsInit, double& mSTBC, double& paddingFactor, double& paddingFactorInit,
                            bool& ldpcExtraSymbol)
{
    return multiUser(*cfg, &users, numSymbolsInit, mSTBC, paddingFactor, paddingFactorInit, ldpcExtraSymbol);
}

double f_heCodingParameters(const b_wlanHEMUConfig& cfg, double& numSymbolsInit, double& mSTBC,
                            double& paddingFactor, double& paddingFactorInit, bool& ldpcExtraSymbol)
{
    return multiUser(cfg, nullptr, numSymbolsInit, mSTBC, paddingFactor, paddingFactorInit, ldpcExtraSymbol);
}

}  // namespace ZD::wlan::internal
