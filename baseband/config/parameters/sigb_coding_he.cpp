#include "baseband/config/parameters/sigb_coding_he.h"

#include "baseband/config/formats/channel_bandwidth.h"
#include "baseband/config/formats/config_text.h"
#include "baseband/config/ru/ru_allocation_he.h"
#include "baseband/config/formats/config_hemu.h"

#include <algorithm>
#include <cmath>

namespace ZD::wlan::internal {

namespace {

// Users of each RU allocation subfield, numbered in order and spread over the
// content channels: even subfields (0-based) to the first, odd ones to the
// second, then the centre 26-tone RUs. Written straight into the rows.
void numberUsers(double bandwidthMHz, bool compression, double totalUsers, const coder::array<double, 2>& codes,
                 const bool centre[2], coder::array<double, 2>& cc1, coder::array<double, 2>& cc2)
{
    const double first = std::ceil(totalUsers / 2.0);
    const bool oneSubfield = std::trunc(bandwidthMHz) == 20.0;
    const int subfields = compression ? (oneSubfield ? 1 : 2) : codes.numel();
    auto usersOf = [&](int k) {
        if (compression) return oneSubfield ? totalUsers : (k == 0 ? first : totalUsers - first);
        return heRUAllocationUsers(codes[k]);
    };
    // Two passes over the subfields: the row lengths, then the user numbers.
    for (int pass = 0; pass < 2; ++pass) {
        int counts[2] = {0, 0};
        double next = 1.0;
        for (int k = 0; k < subfields; ++k) {
            coder::array<double, 2>& channel = (k % 2 == 0) ? cc1 : cc2;
            const double users = usersOf(k);
            for (double u = next; u <= next + users - 1.0; u += 1.0) {
                if (pass == 1) channel[counts[k % 2]] = u;
                ++counts[k % 2];
            }
            next += users;
        }
        const double last = next - 1.0;
        const bool upperInSecond = centre[1] && (!centre[0] || bandwidthMHz != 80.0);
        if (pass == 0) {
            cc1.set_size(1, counts[0] + (centre[0] ? 1 : 0));
            cc2.set_size(1, counts[1] + (upperInSecond ? 1 : 0));
            continue;
        }
        if (centre[0]) cc1[counts[0]] = last + 1.0;
        if (upperInSecond) cc2[counts[1]] = centre[0] ? last + 2.0 : last + 1.0;
    }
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
        total = heAllocationUsers(cfg.AllocationIndex);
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
    const double total = heAllocationUsers(codes);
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
    const double templateUsers = cfg->AllocationIndex.numel() > 0 ? heRUAllocationUsers(cfg->AllocationIndex[0]) : 0.0;
    return codingInfo(*cfg, templateUsers, usersPerContentChannel, contentChannel1Users, contentChannel2Users,
                      centre26InContentChannel, nbpscs, ncbps, nsd, ndbps, nss, sigbDCM, sigbCompression,
                      numContentChannels, numSIGBSymbols);
}

}  // namespace ZD::wlan::internal
