#include "baseband/config/parameters/rate_tables.h"

#include "baseband/config/formats/config_text.h"
#include "baseband/config/formats/config_ht.h"
#include "baseband/config/formats/config_nonht.h"
#include "baseband/config/formats/config_vht.h"

#include <cmath>
#include <limits>
#include <string_view>

namespace ZD::wlan::internal {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct Modulation {
    double bitsPerSubcarrier;
    double rate;
};

// Non-HT rates in order of data rate.
constexpr Modulation kNonHT[8] = {{1, 1.0 / 2}, {1, 3.0 / 4}, {2, 1.0 / 2}, {2, 3.0 / 4},
                                  {4, 1.0 / 2}, {4, 3.0 / 4}, {6, 2.0 / 3}, {6, 3.0 / 4}};

// Per-stream modulation of the equal-modulation HT MCS (MCS mod 8).
constexpr Modulation kHTEqual[8] = {{1, 1.0 / 2}, {2, 1.0 / 2}, {2, 3.0 / 4}, {4, 1.0 / 2},
                                    {4, 3.0 / 4}, {6, 2.0 / 3}, {6, 3.0 / 4}, {6, 5.0 / 6}};

// Unequal-modulation HT MCS 33 to 76: bits per subcarrier of each stream.
struct UnequalMCS {
    int streams;
    int bits[4];
    double rate;
};
constexpr UnequalMCS kHTUnequal[44] = {
    {2, {4, 2}, 0.5},        {2, {6, 2}, 0.5},        {2, {6, 4}, 0.5},        {2, {4, 2}, 0.75},
    {2, {6, 2}, 0.75},       {2, {6, 4}, 0.75},       {3, {4, 2, 2}, 0.5},     {3, {4, 4, 2}, 0.5},
    {3, {6, 2, 2}, 0.5},     {3, {6, 4, 2}, 0.5},     {3, {6, 4, 4}, 0.5},     {3, {6, 6, 2}, 0.5},
    {3, {6, 6, 4}, 0.5},     {3, {4, 2, 2}, 0.75},    {3, {4, 4, 2}, 0.75},    {3, {6, 2, 2}, 0.75},
    {3, {6, 4, 2}, 0.75},    {3, {6, 4, 4}, 0.75},    {3, {6, 6, 2}, 0.75},    {3, {6, 6, 4}, 0.75},
    {4, {4, 2, 2, 2}, 0.5},  {4, {4, 4, 2, 2}, 0.5},  {4, {4, 4, 4, 2}, 0.5},  {4, {6, 2, 2, 2}, 0.5},
    {4, {6, 4, 2, 2}, 0.5},  {4, {6, 4, 4, 2}, 0.5},  {4, {6, 4, 4, 4}, 0.5},  {4, {6, 6, 2, 2}, 0.5},
    {4, {6, 6, 4, 2}, 0.5},  {4, {6, 6, 4, 4}, 0.5},  {4, {6, 6, 6, 2}, 0.5},  {4, {6, 6, 6, 4}, 0.5},
    {4, {4, 2, 2, 2}, 0.75}, {4, {4, 4, 2, 2}, 0.75}, {4, {4, 4, 4, 2}, 0.75}, {4, {6, 2, 2, 2}, 0.75},
    {4, {6, 4, 2, 2}, 0.75}, {4, {6, 4, 4, 2}, 0.75}, {4, {6, 4, 4, 4}, 0.75}, {4, {6, 6, 2, 2}, 0.75},
    {4, {6, 6, 4, 2}, 0.75}, {4, {6, 6, 4, 4}, 0.75}, {4, {6, 6, 6, 2}, 0.75}, {4, {6, 6, 6, 4}, 0.75},
};

// VHT-MCS 0 to 9; any other MCS is coded as BPSK 1/2 with N_DBPS halved.
constexpr Modulation kVHT[10] = {{1, 1.0 / 2}, {2, 1.0 / 2}, {2, 3.0 / 4}, {4, 1.0 / 2}, {4, 3.0 / 4},
                                 {6, 2.0 / 3}, {6, 3.0 / 4}, {6, 5.0 / 6}, {8, 3.0 / 4}, {8, 5.0 / 6}};

double vhtBCCEncoders(double ndbps, double nss)
{
    struct Entry {
        double ndbps;
        double nes;
    };
    constexpr Entry kSpecial[] = {{2457, 3},  {8190, 6},   {9828, 6},   {9360, 6},   {14040, 8},
                                  {16380, 9}, {19656, 12}, {21840, 12}, {14976, 8},  {22464, 12}};
    for (const Entry& e : kSpecial) {
        if (e.ndbps == ndbps) return (ndbps == 9360 && nss == 5) ? 5.0 : e.nes;
    }
    return std::ceil(ndbps / 2160.0);
}

double vhtDataSubcarriers(std::string_view cbw)
{
    if (cbw == "CBW20") return 52.0;
    if (cbw == "CBW40") return 108.0;
    if (cbw == "CBW80" || cbw == "CBW80+80") return 234.0;
    return 468.0;
}

// Entry of a per-user row: a single entry serves every user, a row of U
// entries (or one repeated whole) gives user u its own; anything else is missing.
double perUser(const coder::array<double, 2>& row, int u, int users)
{
    const int n = row.size(1);
    if (n == 0) return kNaN;
    if (n == 1) return row[0];
    const int whole = users / n;
    return u < whole * n ? row[u % n] : kNaN;
}

}  // namespace

double getRateTable(const wlanNonHTConfig* cfg, double& nbpscs, double& nsd, double& ncbps, double& ndbps,
                    double& nes, double& nss)
{
    const double m = std::trunc(cfg->MCS);
    const Modulation& mod = (m >= 0.0 && m <= 7.0) ? kNonHT[static_cast<int>(m)] : kNonHT[7];
    nbpscs = mod.bitsPerSubcarrier;
    nsd = 48.0;
    ncbps = 48.0 * nbpscs;
    ndbps = ncbps * mod.rate;
    nes = 1.0;
    nss = 1.0;
    return mod.rate;
}

double getRateTable(const HTConfig* cfg, double& nbpscs, double& nsd, double& ncbps, double& ndbps, double& nes,
                    double& nss, double& mSTBC)
{
    const double m = std::trunc(cfg->MCS);
    nsd = config::view(cfg->ChannelBandwidth) == "CBW20" ? 52.0 : 108.0;
    double rate = kNaN;
    double totalBits = kNaN;
    nss = kNaN;
    if (m >= 0.0 && m <= 31.0) {
        const int mcs = static_cast<int>(m);
        nss = mcs / 8 + 1;
        rate = kHTEqual[mcs % 8].rate;
        totalBits = kHTEqual[mcs % 8].bitsPerSubcarrier * nss;
    } else if (m == 32.0) {
        // Duplicate rate: BPSK 1/2 on 48 data subcarriers of each half.
        nsd = 48.0;
        nss = 1.0;
        rate = 0.5;
        totalBits = 1.0;
    } else if (m >= 33.0 && m <= 76.0) {
        const UnequalMCS& u = kHTUnequal[static_cast<int>(m) - 33];
        nss = u.streams;
        rate = u.rate;
        totalBits = 0.0;
        for (int s = 0; s < u.streams; ++s) totalBits += u.bits[s];
    }
    nbpscs = totalBits / nss;
    ncbps = nsd * totalBits;
    ndbps = ncbps * rate;
    nes = config::equals(cfg->ChannelCoding, "LDPC") ? 1.0 : std::ceil(ndbps / 1200.0);
    mSTBC = cfg->NumSpaceTimeStreams != nss ? 2.0 : 1.0;
    return rate;
}

void vhtUserRates(const VHTConfig& cfg, bool alwaysBCC, VHTUserRates& out)
{
    const int users = cfg.NumUsers > 0.0 && std::isfinite(cfg.NumUsers) ? static_cast<int>(cfg.NumUsers) : 0;
    out.nsd = vhtDataSubcarriers(config::view(cfg.ChannelBandwidth));
    out.mSTBC = (cfg.NumUsers == 1.0 && cfg.STBC) ? 2.0 : 1.0;
    for (auto* v : {&out.rate, &out.nbpscs, &out.ncbps, &out.ndbps, &out.nes, &out.nss}) v->assign(users, kNaN);
    out.bcc.assign(users, false);
    const int codings = cfg.ChannelCoding.size(1);
    for (int u = 0; u < users; ++u) {
        const double sts = u < cfg.NumSpaceTimeStreams.numel() ? cfg.NumSpaceTimeStreams[u] : kNaN;
        const double nss = sts / out.mSTBC;
        const double m = std::trunc(perUser(cfg.MCS, u, users));
        const bool inTable = m >= 0.0 && m <= 9.0;
        const Modulation mod = inTable ? kVHT[static_cast<int>(m)] : Modulation{1, 0.5};
        const double k = (inTable || std::isnan(m)) ? 1.0 : 2.0;
        const bool haveCoding = codings == 1 || u < codings;
        const bool ldpc = !alwaysBCC && haveCoding &&
                          config::equals(cfg.ChannelCoding[codings == 1 ? 0 : u].f1, "LDPC");
        out.bcc[u] = alwaysBCC || (haveCoding && config::equals(cfg.ChannelCoding[codings == 1 ? 0 : u].f1, "BCC"));
        out.nss[u] = nss;
        out.nbpscs[u] = std::isnan(m) ? kNaN : mod.bitsPerSubcarrier;
        out.rate[u] = std::isnan(m) ? kNaN : mod.rate;
        out.ncbps[u] = out.nbpscs[u] * out.nsd * nss;
        out.ndbps[u] = out.ncbps[u] * out.rate[u] / k;
        out.nes[u] = ldpc ? 1.0 : vhtBCCEncoders(out.ndbps[u], nss);
    }
}

namespace {
void toRow(const PerUserValues<double>& v, coder::array<double, 2>& row)
{
    row.set_size(1, static_cast<int>(v.size()));
    for (std::size_t i = 0; i < v.size(); ++i) row[static_cast<int>(i)] = v[i];
}
void constantRow(double value, int count, coder::array<double, 2>& row)
{
    row.set_size(1, count);
    for (int i = 0; i < count; ++i) row[i] = value;
}
}  // namespace

double getRateTable(const VHTConfig* cfg, coder::array<double, 2>& rate, coder::array<double, 2>& nbpscs,
                    coder::array<double, 2>& ncbps, coder::array<double, 2>& ndbps, coder::array<double, 2>& nes,
                    coder::array<double, 2>& nss, coder::array<double, 2>& mSTBC)
{
    VHTUserRates r;
    vhtUserRates(*cfg, false, r);
    toRow(r.rate, rate);
    toRow(r.nbpscs, nbpscs);
    toRow(r.ncbps, ncbps);
    toRow(r.ndbps, ndbps);
    toRow(r.nes, nes);
    constantRow(r.mSTBC, static_cast<int>(r.rate.size()), mSTBC);
    nss.set_size(1, cfg->NumSpaceTimeStreams.size(1));
    for (int i = 0; i < nss.numel(); ++i) nss[i] = cfg->NumSpaceTimeStreams[i] / r.mSTBC;
    return r.nsd;
}

double getRateTable(const c_wlanVHTConfig& cfg, coder::array<double, 2>& rate, coder::array<double, 2>& nbpscs,
                    coder::array<double, 2>& ncbps, coder::array<double, 2>& ndbps, coder::array<double, 2>& nes,
                    coder::array<double, 2>& mSTBC, double& nss)
{
    VHTUserRates r;
    vhtUserRates(cfg, true, r);
    auto firstOnly = [](const PerUserValues<double>& v, coder::array<double, 2>& row) {
        row.set_size(1, static_cast<int>(v.size()));
        for (int i = 0; i < row.numel(); ++i) row[i] = i == 0 ? v[0] : 0.0;
    };
    firstOnly(r.rate, rate);
    firstOnly(r.nbpscs, nbpscs);
    firstOnly(r.ncbps, ncbps);
    firstOnly(r.ndbps, ndbps);
    firstOnly(r.nes, nes);
    constantRow(r.mSTBC, static_cast<int>(r.rate.size()), mSTBC);
    nss = r.nss.empty() ? kNaN : r.nss[0];
    return r.nsd;
}

}  // namespace ZD::wlan::internal
