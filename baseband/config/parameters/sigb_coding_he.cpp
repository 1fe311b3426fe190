#include "baseband/config/parameters/sigb_coding_he.h"

#include "baseband/config/formats/channel_bandwidth.h"
#include "baseband/config/formats/config_text.h"
#include "baseband/config/ru/ru_allocation_he.h"
#include "baseband/config/formats/config_hemu.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ZD::wlan::internal {

namespace {

void toRow(const std::vector<double>& v, coder::array<double, 2>& row)
{
    row.set_size(1, static_cast<int>(v.size()));
    for (std::size_t i = 0; i < v.size(); ++i) row[static_cast<int>(i)] = v[i];
}

// Users of each RU allocation subfield, then spread over the content channels.
void numberUsers(double bandwidthMHz, bool compression, double totalUsers, const coder::array<double, 2>& codes,
                 const bool centre[2], coder::array<double, 2>& cc1, coder::array<double, 2>& cc2)
{
    std::vector<double> perSubfield;
    if (compression) {
        if (std::trunc(bandwidthMHz) == 20.0) {
            perSubfield = {totalUsers};
        } else {
            const double first = std::ceil(totalUsers / 2.0);
            perSubfield = {first, totalUsers - first};
        }
    } else {
        for (int k = 0; k < codes.numel(); ++k) {
            coder::array<double, 2> sizes, indices, users;
            double n = 0.0;
            heRUAllocationLUT(codes[k], sizes, indices, users, n);
            perSubfield.push_back(n);
        }
    }
    std::vector<double> one, two;
    double first = 1.0;
    for (std::size_t k = 0; k < perSubfield.size(); ++k) {
        std::vector<double>& channel = (k % 2 == 0) ? one : two;
        for (double u = first; u <= first + perSubfield[k] - 1.0; u += 1.0) channel.push_back(u);
        first += perSubfield[k];
    }
    const double last = first - 1.0;
    if (centre[0]) one.push_back(last + 1.0);
    if (centre[1]) {
        if (!centre[0]) two.push_back(last + 1.0);
        else if (bandwidthMHz != 80.0) two.push_back(last + 2.0);
    }
    toRow(one, cc1);
    toRow(two, cc2);
}

double codingInfo(const HEMUConfig& cfg, double templateUsers, coder::array<double, 2>& usersPerCC,
                  coder::array<double, 2>& cc1, coder::array<double, 2>& cc2, bool centre[2], double& nbpscs,
                  double& ncbps, double& nsd, double& ndbps, double& nss, bool& sigbDCM, bool& compression,
                  double& numCC, double& numSymbols)
{
    const double bw = cbwStr2Num(cfg.ChannelBandwidth);
    const double rate = heSIGBRateTable(cfg.SIGBMCS, cfg.SIGBDCM, nbpscs, ncbps, nsd, ndbps, nss);
    centre[0] = centre[1] = false;
    if (cfg.LowerCenter26ToneRU || cfg.UpperCenter26ToneRU) {
        if (bw == 80.0) {
            centre[0] = centre[1] = true;
        } else if (bw == 160.0) {
            centre[0] = cfg.LowerCenter26ToneRU;
            centre[1] = cfg.UpperCenter26ToneRU;
        }
    }
    coder::array<double, 2> indices, sizes, users, streams, boosts, numbers;
    double numRUs;
    cfg.ruInfo(indices, sizes, users, streams, boosts, numbers, numRUs);
    compression = false;
    if (numRUs == 1.0) {
        compression = config::equals(cfg.ChannelBandwidth, "CBW20") ? cfg.SIGBCompression
                                                                      : cfg.AllocationIndex.numel() == 1;
    }
    numCC = std::trunc(bw) == 20.0 ? 1.0 : 2.0;
    double total = templateUsers;
    if (compression && std::isnan(total)) {
        coder::array<double, 2> i2, s2, u2;
        double r2;
        total = b_heAllocationInfo(cfg.AllocationIndex, i2, s2, u2, r2);
    }
    numberUsers(bw, compression, total, cfg.AllocationIndex, centre, cc1, cc2);
    usersPerCC.set_size(1, static_cast<int>(numCC));
    usersPerCC[0] = cc1.numel();
    if (numCC == 2.0) usersPerCC[1] = cc2.numel();
    double common = 0.0;
    if (!compression) {
        double length, symbols, channels, subfields, crc, tail, centreBit;
        common = heSIGBCommonFieldInfo(bw, ndbps, length, symbols, channels, subfields, crc, tail, centreBit);
    }
    numSymbols = heNumSIGBSymbolsPerContentChannel(numCC, usersPerCC, common, ndbps);
    sigbDCM = cfg.SIGBDCM;
    return rate;
}

}  // namespace

double heSIGBRateTable(double mcs, bool dcm, double& nbpscs, double& ncbps, double& nsd, double& ndbps,
                       double& nss)
{
    struct Entry {
        double bits;
        double rate;
    };
    constexpr Entry kMCS[6] = {{1, 1.0 / 2}, {2, 1.0 / 2}, {2, 3.0 / 4}, {4, 1.0 / 2}, {4, 3.0 / 4}, {6, 2.0 / 3}};
    const double m = std::trunc(mcs);
    const Entry e = (m >= 0.0 && m <= 4.0) ? kMCS[static_cast<int>(m)] : kMCS[5];
    nbpscs = e.bits;
    nsd = dcm ? 26.0 : 52.0;
    ncbps = nbpscs * nsd;
    ndbps = std::floor(ncbps * e.rate);
    nss = 1.0;
    return e.rate;
}

double b_heSIGBRateTable(double mcs, double dcm, double& nbpscs, double& ncbps, double& nsd, double& ndbps,
                         double& nss)
{
    return heSIGBRateTable(mcs, dcm != 0.0, nbpscs, ncbps, nsd, ndbps, nss);
}

double heSIGBCommonFieldInfo(double bandwidthMHz, double ndbps, double& lengthSamples, double& numSymbols,
                             double& numContentChannels, double& numRUAllocationSubfields, double& crcBits,
                             double& tailBits, double& centre26Bit)
{
    const double bw = std::trunc(bandwidthMHz);
    numContentChannels = bw == 20.0 ? 1.0 : 2.0;
    numRUAllocationSubfields = (bw == 20.0 || bw == 40.0) ? 1.0 : bw == 80.0 ? 2.0 : 4.0;
    centre26Bit = (bw == 20.0 || bw == 40.0) ? 0.0 : 1.0;
    crcBits = 4.0;
    tailBits = 6.0;
    const double bits = 8.0 * numRUAllocationSubfields + centre26Bit + crcBits + tailBits;
    numSymbols = std::ceil(bits / ndbps);
    lengthSamples = numSymbols * 80.0 * (bandwidthMHz / 20.0);
    return bits;
}

double heNumSIGBSymbolsPerContentChannel(double numContentChannels, const coder::array<double, 2>& usersPerCC,
                                         double commonBits, double ndbps)
{
    double most = 0.0;
    const int n = std::min(static_cast<int>(numContentChannels), usersPerCC.numel());
    for (int c = 0; c < n; ++c) {
        const double nu = usersPerCC[c];
        const double bits = commonBits + 21.0 * nu + 10.0 * (std::floor(nu / 2.0) + std::fmod(nu, 2.0));
        const double symbols = std::ceil(bits / ndbps);
        if (c == 0 || symbols > most) most = symbols;
    }
    return most;
}

void heSIGBUsersPerChannel(double bandwidthMHz, double sigbCompression, const coder::array<double, 2>& codes,
                           const bool centre26InContentChannel[2], coder::array<double, 2>& contentChannel1Users,
                           coder::array<double, 2>& contentChannel2Users)
{
    coder::array<double, 2> indices, sizes, users;
    double numRUs;
    const double total = b_heAllocationInfo(codes, indices, sizes, users, numRUs);
    numberUsers(bandwidthMHz, sigbCompression != 0.0, total, codes, centre26InContentChannel, contentChannel1Users,
                contentChannel2Users);
}

double heSIGBCodingInfo(const wlanHEMUConfig* cfg, coder::array<double, 2>& usersPerContentChannel,
                        coder::array<double, 2>& contentChannel1Users, coder::array<double, 2>& contentChannel2Users,
                        bool centre26InContentChannel[2], double& nbpscs, double& ncbps, double& nsd, double& ndbps,
                        double& nss, bool& sigbDCM, bool& sigbCompression, double& numContentChannels,
                        double& numSIGBSymbols)
{
    return codingInfo(*cfg, std::nan(""), usersPerContentChannel, contentChannel1Users, contentChannel2Users,
                      centre26InContentChannel, nbpscs, ncbps, nsd, ndbps, nss, sigbDCM, sigbCompression,
                      numContentChannels, numSIGBSymbols);
}

double b_heSIGBCodingInfo(const b_wlanHEMUConfig* cfg, coder::array<double, 2>& usersPerContentChannel,
                          coder::array<double, 2>& contentChannel1Users,
                          coder::array<double, 2>& contentChannel2Users, bool centre26InContentChannel[2],
                          double& nbpscs, double& ncbps, double& nsd, double& ndbps, double& nss, bool& sigbDCM,
                          bool& sigbCompression, double& numContentChannels, double& numSIGBSymbols)
{
    // The template holds one code: its users come from the code itself.
    coder::array<double, 2> sizes, indices, users;
    double templateUsers = 0.0;
    if (cfg->AllocationIndex.numel() > 0) heRUAllocationLUT(cfg->AllocationIndex[0], sizes, indices, users, templateUsers);
    return codingInfo(*cfg, templateUsers, usersPerContentChannel, contentChannel1Users, contentChannel2Users,
                      centre26InContentChannel, nbpscs, ncbps, nsd, ndbps, nss, sigbDCM, sigbCompression,
                      numContentChannels, numSIGBSymbols);
}

}  // namespace ZD::wlan::internal
