#include "baseband/config/formats/config_vht.h"

#include "baseband/config/formats/channel_bandwidth.h"
#include "baseband/config/formats/config_base.h"
#include "baseband/config/parameters/ldpc_parameters.h"
#include "baseband/config/parameters/ltf_symbol_counts.h"
#include "baseband/config/parameters/rate_tables.h"

#include <cmath>
#include <string>

namespace ZD {

namespace {

struct ExcludedCombination {
    double bandwidth;
    double mcs;
    double spatialStreams;
};

// (bandwidth, MCS, spatial streams) that the VHT rate rules leave out.
constexpr ExcludedCombination kExcluded[] = {
    {20, 9, 1}, {20, 9, 2}, {20, 9, 4}, {20, 9, 5}, {20, 9, 7},
    {20, 9, 8}, {80, 6, 3}, {80, 6, 7}, {80, 9, 6}, {160, 9, 3},
};

bool columnsFit(const coder::array<double, 2>& row, int users)
{
    return row.size(1) == users || row.size(1) == 1;
}

void copyRow(const coder::array<double, 2>& from, coder::array<double, 2>& to)
{
    to.set_size(1, from.size(1));
    for (int i = 0; i < from.size(1); ++i) to[i] = from[i];
}

double rowSum(const coder::array<double, 2>& row)
{
    double s = 0.0;
    for (int i = 0; i < row.numel(); ++i) s += row[i];
    return s;
}

}  // namespace

void VHTConfig::storeBandwidth(const coder::array<char, 2>& text)
{
    wlan::internal::completeBandwidth(text, ChannelBandwidth);
}

void VHTConfig::storeGuardInterval(const coder::array<char, 2>& text)
{
    config::completeInto(std::string(config::view(text)), config::words::shortLong, GuardInterval);
}

void VHTConfig::storeCodings(const coder::array<TextCell, 2>& codings)
{
    ChannelCoding.set_size(1, codings.size(1));
    for (int i = 0; i < codings.size(1); ++i) {
        config::completeInto(std::string(config::view(codings[i].f1)), config::words::channelCoding,
                             ChannelCoding[i].f1);
    }
}

void VHTConfig::storeCoding(const coder::array<char, 2>& coding)
{
    ChannelCoding.set_size(1, 1);
    ChannelCoding[0].f1.set_size(1, 0);
    config::completeInto(std::string(config::view(coding)), config::words::channelCoding, ChannelCoding[0].f1);
}

void VHTConfig::storeSingleMapping(double value)
{
    SpatialMappingMatrix.set_size(1, 1, 1);
    SpatialMappingMatrix[0] = creal_T{value, 0.0};
}

void VHTConfig::storeScalarRow(coder::array<double, 2>& row, double value)
{
    row.set_size(1, 1);
    row[0] = value;
}

void VHTConfig::storeDefaults()
{
    storeBandwidth(config::makeText("CBW80"));
    NumUsers = 1.0;
    UserPositions.set_size(1, 2);
    UserPositions[0] = 0.0;
    UserPositions[1] = 1.0;
    NumTransmitAntennas = 1.0;
    PreVHTCyclicShifts = -75.0;
    storeScalarRow(NumSpaceTimeStreams, 1.0);
    config::completeInto("Direct", config::words::spatialMapping, SpatialMapping);
    storeSingleMapping(1.0);
    Beamforming = true;
    STBC = false;
    storeScalarRow(MCS, 0.0);
    storeCoding(config::makeText("LDPC"));
    storeScalarRow(APEPLength, 1024.0);
    storeGuardInterval(config::makeText("Long"));
    GroupID = 63.0;
    PartialAID = 275.0;
}

namespace {

// A per-user row that is only worked in: up to eight users live on the stack.
struct UserRowScratch {
    double store[8];
    coder::array<double, 2> row;
    UserRowScratch() { row.set(store, 1, 8); }
    UserRowScratch(const UserRowScratch&) = delete;
    UserRowScratch& operator=(const UserRowScratch&) = delete;
};

}  // namespace

double VHTConfig::privInfo(coder::array<double, 2>& padBits, coder::array<double, 2>& psduLength, double& txTime,
                           double& ldpcExtraSymbol) const
{
    const int users = NumUsers >= 0.0 && std::isfinite(NumUsers) ? static_cast<int>(NumUsers) : 0;
    padBits.set_size(1, users);
    psduLength.set_size(1, users);
    for (int u = 0; u < users; ++u) padBits[u] = psduLength[u] = 0.0;
    double nsym = 0.0;
    ldpcExtraSymbol = 0.0;

    if (APEPLength.size(1) == 1 && APEPLength[0] == 0.0) {
        padBits.set_size(1, 1);
        psduLength.set_size(1, 1);
        padBits[0] = psduLength[0] = 0.0;
    } else {
        wlan::internal::VHTUserRates rates;
        wlan::internal::vhtUserRates(*this, false, rates);
        const double mSTBC = rates.mSTBC;
        auto apep = [&](int u) {
            const int n = APEPLength.size(1);
            return n == 0 ? std::nan("") : APEPLength[u % n];
        };
        auto isBCC = [&](int u) { return rates.bcc[u]; };

        bool anyBCC = false;
        bool anyLDPC = false;
        double nsymBCC = 0.0;
        for (int u = 0; u < users; ++u) {
            if (!isBCC(u)) {
                anyLDPC = true;
                continue;
            }
            const double n = mSTBC * std::ceil((8.0 * apep(u) + 16.0 + 6.0 * rates.nes[u]) / (mSTBC * rates.ndbps[u]));
            if (!anyBCC || n > nsymBCC || std::isnan(nsymBCC)) nsymBCC = n;
            anyBCC = true;
        }
        auto bccLengths = [&](double symbols) {
            for (int u = 0; u < users; ++u) {
                if (!isBCC(u)) continue;
                const double tail = 16.0 + 6.0 * rates.nes[u];
                psduLength[u] = std::floor((symbols * rates.ndbps[u] - tail) / 8.0);
                padBits[u] = symbols * rates.ndbps[u] - (8.0 * psduLength[u] + tail);
            }
        };
        if (anyBCC) bccLengths(nsymBCC);
        nsym = nsymBCC;

        if (anyLDPC) {
            double nsymMaxInit = nsymBCC;
            for (int u = 0; u < users; ++u) {
                if (isBCC(u)) continue;
                const double n = mSTBC * std::ceil((8.0 * apep(u) + 16.0) / (mSTBC * rates.ndbps[u]));
                if (n > nsymMaxInit) nsymMaxInit = n;
            }
            double ldpcMax = -INFINITY;
            for (int u = 0; u < users; ++u) {
                if (isBCC(u)) continue;
                psduLength[u] = std::floor((nsymMaxInit * rates.ndbps[u] - 16.0) / 8.0);
                padBits[u] = nsymMaxInit * rates.ndbps[u] - 8.0 * psduLength[u] - 16.0;
                const double symbols = wlan::internal::ldpcNumSymbols(rates.ndbps[u], rates.rate[u], mSTBC,
                                                                      rates.ndbps[u] * nsymMaxInit);
                if (symbols > ldpcMax) ldpcMax = symbols;
            }
            if (ldpcMax > nsymMaxInit) {
                nsym = ldpcMax;
                ldpcExtraSymbol = 1.0;
            } else {
                nsym = nsymMaxInit;
            }
        }
        if (anyBCC && nsym != nsymBCC) bccLengths(nsym);
    }

    const double npre = wlan::internal::numVHTLTFSymbols(rowSum(NumSpaceTimeStreams)) + 9.0;
    const double t = config::equals(GuardInterval, "Short") ? std::ceil(nsym * 3.6 / 4.0) : nsym;
    txTime = 4.0 * t + 4.0 * npre;
    return nsym;
}

void VHTConfig::get_PSDULength(coder::array<double, 2>& psduLength) const
{
    psduLength.set_size(1, 0);
    if (!(NumUsers >= 1.0) || NumUsers != std::floor(NumUsers)) return;
    const int users = static_cast<int>(NumUsers);
    if (ChannelCoding.size(1) != users && ChannelCoding.size(1) != 1) return;
    if (NumSpaceTimeStreams.size(1) != users) return;
    const bool singleUserSTBC = users == 1 && STBC;
    if (singleUserSTBC && std::fmod(NumSpaceTimeStreams[0], 2.0) != 0.0) return;
    if (!columnsFit(MCS, users)) return;
    if (!columnsFit(APEPLength, users)) return;
    if (users > 1) {
        for (int i = 0; i < APEPLength.numel(); ++i) {
            if (APEPLength[i] == 0.0) return;
        }
    }
    // The VHT-LTF table covers 1 to 8 space-time streams in all.
    const double totalStreams = rowSum(NumSpaceTimeStreams);
    if (!(totalStreams >= 1.0 && totalStreams <= 8.0)) return;
    const double mSTBC = singleUserSTBC ? 2.0 : 1.0;
    const double bandwidth = wlan::internal::cbwStr2Num(ChannelBandwidth);
    for (int u = 0; u < users; ++u) {
        const double mcs = MCS[MCS.size(1) == 1 ? 0 : u];
        const double nss = NumSpaceTimeStreams[u] / mSTBC;
        for (const ExcludedCombination& e : kExcluded) {
            if (e.bandwidth == bandwidth && e.mcs == mcs && e.spatialStreams == nss) return;
        }
    }
    UserRowScratch padBits;
    double txTime, extra;
    privInfo(padBits.row, psduLength, txTime, extra);
}

void wlanVHTConfig::init()
{
    storeDefaults();
}

void wlanVHTConfig::init(const coder::array<char, 2>& channelBandwidth, const coder::array<char, 2>& guardInterval,
                         double numUsers, double numTransmitAntennas,
                         const coder::array<double, 2>& numSpaceTimeStreams, const coder::array<double, 2>& mcs,
                         double groupID, const coder::array<TextCell, 2>& channelCoding,
                         const coder::array<double, 2>& userPositions, const coder::array<char, 2>& spatialMapping)
{
    ChannelBandwidth.set_size(1, 0);
    GuardInterval.set_size(1, 0);
    SpatialMapping.set_size(1, 0);
    storeBandwidth(channelBandwidth);
    storeGuardInterval(guardInterval);
    NumUsers = numUsers;
    NumTransmitAntennas = numTransmitAntennas;
    copyRow(numSpaceTimeStreams, NumSpaceTimeStreams);
    copyRow(mcs, MCS);
    GroupID = groupID;
    storeCodings(channelCoding);
    copyRow(userPositions, UserPositions);
    ConfigBase::validateEnumProperties(spatialMapping, SpatialMapping);
    PreVHTCyclicShifts = -75.0;
    storeSingleMapping(1.0);
    Beamforming = true;
    STBC = false;
    storeScalarRow(APEPLength, 1024.0);
    PartialAID = 275.0;
}

double wlanVHTConfig::validateMCSLengthTxTime(coder::array<double, 2>& padBits, coder::array<double, 2>& psduLength,
                                              double& txTime, double& ldpcExtraSymbol) const
{
    return privInfo(padBits, psduLength, txTime, ldpcExtraSymbol);
}

void b_wlanVHTConfig::d_init()
{
    storeDefaults();
}

void b_wlanVHTConfig::b_init(const coder::array<char, 2>& channelBandwidth, double numUsers,
                             const coder::array<double, 2>& mcs, const coder::array<double, 2>& userPositions,
                             const coder::array<double, 2>& numSpaceTimeStreams, double groupID, bool stbc,
                             const coder::array<TextCell, 2>& channelCoding,
                             const coder::array<char, 2>& guardInterval)
{
    storeBandwidth(channelBandwidth);
    NumUsers = numUsers;
    copyRow(mcs, MCS);
    copyRow(userPositions, UserPositions);
    copyRow(numSpaceTimeStreams, NumSpaceTimeStreams);
    GroupID = groupID;
    STBC = stbc;
    storeCodings(channelCoding);
    storeGuardInterval(guardInterval);
    NumTransmitAntennas = 1.0;
    Beamforming = true;
    storeScalarRow(APEPLength, 1024.0);
    PartialAID = 275.0;
    PreVHTCyclicShifts = -75.0;
    config::assign(SpatialMapping, "Hadamard");
    storeSingleMapping(1.0);
}

void b_wlanVHTConfig::c_init(const coder::array<char, 2>& channelBandwidth, double numSpaceTimeStreams,
                             double groupID, bool stbc, double mcs, const coder::array<char, 2>& channelCoding,
                             const coder::array<char, 2>& guardInterval, double apepLength)
{
    storeBandwidth(channelBandwidth);
    storeScalarRow(NumSpaceTimeStreams, numSpaceTimeStreams);
    GroupID = groupID;
    STBC = stbc;
    storeScalarRow(MCS, mcs);
    storeCoding(channelCoding);
    storeGuardInterval(guardInterval);
    storeScalarRow(APEPLength, apepLength);
    NumUsers = 1.0;
    UserPositions.set_size(1, 2);
    UserPositions[0] = 0.0;
    UserPositions[1] = 1.0;
    NumTransmitAntennas = 1.0;
    Beamforming = true;
    PartialAID = 275.0;
    PreVHTCyclicShifts = -75.0;
    config::assign(SpatialMapping, "Hadamard");
    storeSingleMapping(1.0);
}

void b_wlanVHTConfig::init(const coder::array<char, 2>& channelBandwidth, double numTransmitAntennas,
                           double numSpaceTimeStreams, double groupID, bool stbc, bool beamforming,
                           double partialAID, double mcs, const coder::array<char, 2>& channelCoding,
                           const coder::array<char, 2>& guardInterval, double apepLength)
{
    c_init(channelBandwidth, numSpaceTimeStreams, groupID, stbc, mcs, channelCoding, guardInterval, apepLength);
    NumTransmitAntennas = numTransmitAntennas;
    Beamforming = beamforming;
    PartialAID = partialAID;
}

void b_wlanVHTConfig::e_init(const coder::array<char, 2>& channelBandwidth, double numUsers,
                             const coder::array<double, 2>& userPositions, double numTransmitAntennas,
                             double preVHTCyclicShifts, const coder::array<double, 2>& numSpaceTimeStreams,
                             const coder::array<char, 2>& spatialMapping, double spatialMappingMatrix,
                             bool beamforming, bool stbc, const coder::array<double, 2>& mcs,
                             const coder::array<TextCell, 2>& channelCoding, double apepLength,
                             const coder::array<char, 2>& guardInterval, double groupID, double partialAID)
{
    ChannelBandwidth = channelBandwidth;
    NumUsers = numUsers;
    copyRow(userPositions, UserPositions);
    NumTransmitAntennas = numTransmitAntennas;
    PreVHTCyclicShifts = preVHTCyclicShifts;
    copyRow(numSpaceTimeStreams, NumSpaceTimeStreams);
    SpatialMapping = spatialMapping;
    storeSingleMapping(spatialMappingMatrix);
    Beamforming = beamforming;
    STBC = stbc;
    copyRow(mcs, MCS);
    ChannelCoding.set_size(1, channelCoding.size(1));
    for (int i = 0; i < channelCoding.size(1); ++i) ChannelCoding[i] = channelCoding[i];
    storeScalarRow(APEPLength, apepLength);
    GuardInterval = guardInterval;
    GroupID = groupID;
    PartialAID = partialAID;
}

void b_wlanVHTConfig::getChannelCoding(coder::array<TextCell, 2>& coding) const
{
    if (ChannelCoding.size(1) == 1) {
        const int users = NumUsers > 0.0 && std::isfinite(NumUsers) ? static_cast<int>(NumUsers) : 0;
        coding.set_size(1, users);
        for (int i = 0; i < users; ++i) coding[i] = ChannelCoding[0];
    } else {
        coding.set_size(1, ChannelCoding.size(1));
        for (int i = 0; i < ChannelCoding.size(1); ++i) coding[i] = ChannelCoding[i];
    }
}

double b_wlanVHTConfig::validateConfig(double& ldpcExtraSymbol) const
{
    UserRowScratch padBits, psduLength;
    double txTime;
    return privInfo(padBits.row, psduLength.row, txTime, ldpcExtraSymbol);
}

void c_wlanVHTConfig::storeTemplate(const char* bandwidth)
{
    config::assign(ChannelBandwidth, bandwidth);
    NumUsers = 1.0;
    UserPositions.set_size(1, 2);
    UserPositions[0] = 0.0;
    UserPositions[1] = 1.0;
    NumTransmitAntennas = 1.0;
    PreVHTCyclicShifts = -75.0;
    storeScalarRow(NumSpaceTimeStreams, 1.0);
    config::assign(SpatialMapping, "Direct");
    storeSingleMapping(1.0);
    Beamforming = false;
    STBC = false;
    storeScalarRow(MCS, 0.0);
    ChannelCoding.set_size(1, 1);
    config::assign(ChannelCoding[0].f1, "BCC");
    storeScalarRow(APEPLength, 1024.0);
    config::assign(GuardInterval, "Long");
    GroupID = 63.0;
    PartialAID = 275.0;
}

void c_wlanVHTConfig::init()
{
    storeTemplate("CBW80");
    storeBandwidth(config::makeText("CBW80"));
}

void c_wlanVHTConfig::b_init() { storeTemplate("CBW20"); }
void c_wlanVHTConfig::c_init() { storeTemplate("CBW40"); }
void c_wlanVHTConfig::d_init() { storeTemplate("CBW80"); }
void c_wlanVHTConfig::e_init() { storeTemplate("CBW160"); }

void c_wlanVHTConfig::getChannelCoding(coder::array<CodingTextEntry, 2>& coding) const
{
    const int users = NumUsers > 0.0 && std::isfinite(NumUsers) ? static_cast<int>(NumUsers) : 0;
    coding.set_size(1, users);
    for (int i = 0; i < users; ++i) {
        for (int c = 0; c < 3; ++c) coding[i].f1[c] = "BCC"[c];
    }
}

double c_wlanVHTConfig::numDataSymbols() const
{
    coder::array<double, 2> padBits, psduLength;
    double txTime, extra;
    return privInfo(padBits, psduLength, txTime, extra);
}

}  // namespace ZD
