#include "baseband/config/parameters/rate_parameters_he.h"

#include "baseband/config/ru/ru_tone_counts_he.h"
#include "baseband/config/formats/config_ht.h"

#include <cmath>

namespace ZD::wlan::internal {

double heRateDependentParameters(double ruSize, double mcs, double numSS, bool dcm, double& nbpscs, double& nsd,
                                 double& ncbps, double& ndbps, double& nss)
{
    struct Modulation {
        double bits;
        double rate;
    };
    constexpr Modulation kMCS[14] = {{1, 1.0 / 2}, {2, 1.0 / 2}, {2, 3.0 / 4},  {4, 1.0 / 2},  {4, 3.0 / 4},
                                     {6, 2.0 / 3}, {6, 3.0 / 4}, {6, 5.0 / 6},  {8, 3.0 / 4},  {8, 5.0 / 6},
                                     {10, 3.0 / 4}, {10, 5.0 / 6}, {12, 3.0 / 4}, {12, 5.0 / 6}};
    const double m = std::trunc(mcs);
    const Modulation mod = (m >= 0.0 && m <= 13.0) ? kMCS[static_cast<int>(m)] : Modulation{1, 0.5};
    double pilots, tones;
    nsd = heRUToneAllocationConstants(ruSize, pilots, tones);
    if (dcm) nsd *= (m == 14.0) ? 0.25 : 0.5;
    nbpscs = mod.bits;
    ncbps = nbpscs * nsd * numSS;
    ndbps = std::floor(ncbps * mod.rate);
    nss = numSS;
    return mod.rate;
}

double b_heRateDependentParameters(double ruSize, double mcs, double numSS, double dcm, double& nbpscs,
                                   double& nsd, double& ncbps, double& ndbps, double& nss)
{
    return heRateDependentParameters(ruSize, mcs, numSS, dcm != 0.0, nbpscs, nsd, ncbps, ndbps, nss);
}

double b_heNSDShort(double ruSize, bool dcm, bool ehtDupMode)
{
    struct Entry {
        double size;
        double plain;
        double withDCM;
        double dup;  // 0: the DUP flag changes nothing
    };
    constexpr Entry kShort[] = {{26, 6, 2, 0},         {52, 12, 6, 0},      {78, 18, 8, 0},
                                {106, 24, 12, 0},      {132, 30, 14, 0},    {242, 60, 30, 0},
                                {484, 120, 60, 0},     {726, 180, 90, 0},   {968, 240, 120, 60},
                                {996, 240, 120, 60},   {1480, 360, 180, 0}, {1722, 420, 210, 0},
                                {1992, 492, 246, 120}, {2476, 612, 306, 0}, {2988, 732, 366, 0},
                                {3472, 852, 426, 0}};
    const double size = std::trunc(ruSize);
    Entry e{3984, 984, 492, 246};
    for (const Entry& candidate : kShort) {
        if (candidate.size == size) e = candidate;
    }
    if (ehtDupMode && e.dup != 0.0) return e.dup;
    return dcm ? e.withDCM : e.plain;
}

double heNSDShort(double ruSize, bool dcm)
{
    return b_heNSDShort(ruSize, dcm, false);
}

bool inESSMode(const HTConfig& cfg)
{
    return cfg.NumSpaceTimeStreams != cfg.NumTransmitAntennas && cfg.NumSpaceTimeStreams != 4.0;
}

}  // namespace ZD::wlan::internal
