#include "baseband/config/formats/config_hemu.h"

#include "baseband/config/formats/config_base.h"
#include "baseband/config/parameters/coding_parameters_he.h"
#include "baseband/config/ru/ru_allocation_he.h"
#include "baseband/config/parameters/sigb_coding_he.h"
#include "baseband/config/parameters/timing_he.h"
#include "baseband/config/parameters/txtime_he.h"
#include "baseband/config/parameters/ltf_symbol_counts.h"

#include <cmath>
#include <string>
#include <vector>

namespace ZD {

void wlanHEMUUser::set_ChannelCoding(const coder::array<char, 2>& value)
{
    ConfigBase::b_validateEnumProperties(value, ChannelCoding);
}

void HEMUConfig::buildObjects(const double* indices, const double* sizes, const double* usersPerRU, int numRUs,
                              coder::array<wlanHEMURU, 2>& rus, coder::array<wlanHEMUUser, 2>& users,
                              coder::array<double, 2>& userRUNumbers)
{
    int totalUsers = 0;
    for (int r = 0; r < numRUs; ++r) totalUsers += static_cast<int>(usersPerRU[r]);
    userRUNumbers.set_size(1, totalUsers);
    rus.set_size(1, numRUs);
    users.set_size(1, totalUsers);
    int next = 0;
    for (int r = 0; r < numRUs; ++r) {
        wlanHEMURU& ru = rus[r];
        const int n = static_cast<int>(usersPerRU[r]);
        ru.UserNumbers.set_size(1, n);
        for (int j = 0; j < n; ++j) {
            ru.UserNumbers[j] = next + j + 1;
            userRUNumbers[next + j] = r + 1;
        }
        next += n;
        ru.PowerBoostFactor = 1.0;
        ru.SpatialMapping.set_size(1, 0);
        config::completeInto("Direct", config::words::spatialMapping, ru.SpatialMapping);
        ru.SpatialMappingMatrix.set_size(1, 1, 1);
        ru.SpatialMappingMatrix[0] = creal_T{1.0, 0.0};
        ru.Beamforming = true;
        ru.Size = sizes[r];
        ru.Index = std::round(indices[r]);
    }
    for (int u = 0; u < totalUsers; ++u) {
        wlanHEMUUser& user = users[u];
        user.APEPLength = 100.0;
        user.MCS = 0.0;
        user.NumSpaceTimeStreams = 1.0;
        user.DCM = false;
        user.ChannelCoding.set_size(1, 0);
        config::completeInto("LDPC", config::words::channelCoding, user.ChannelCoding);
        user.STAID = 0.0;
        user.NominalPacketPadding = 0.0;
        user.PostFECPaddingSource.set_size(1, 0);
        config::completeInto("mt19937ar with seed", config::words::postFECPaddingSource, user.PostFECPaddingSource);
        user.PostFECPaddingSeed = u + 1;
        user.PostFECPaddingBits.set_size(1, 1);
        user.PostFECPaddingBits[0] = 0;
        user.RUNumber = userRUNumbers[u];
    }
}

void HEMUConfig::heRUAllocation(const coder::array<double, 2>& allocation, const bool centre26[2],
                                coder::array<wlanHEMURU, 2>& rus, coder::array<wlanHEMUUser, 2>& users,
                                coder::array<double, 2>& userRUNumbers)
{
    coder::array<double, 2> indices, sizes, usersPerRU;
    double numRUs = 0.0;
    wlan::internal::heAllocationInfo(allocation, centre26, indices, sizes, usersPerRU, numRUs);
    buildObjects(indices.data(), sizes.data(), usersPerRU.data(), static_cast<int>(numRUs), rus, users,
                 userRUNumbers);
}

void HEMUConfig::storeCommonDefaults()
{
    STBC = false;
    SIGBDCM = false;
    HighDoppler = false;
    MidamblePeriodicity = 10.0;
    config::assign(ChannelBandwidth, "CBW20");
    LowerCenter26ToneRU = false;
    UpperCenter26ToneRU = false;
}

double HEMUConfig::ruInfo(coder::array<double, 2>& ruIndices, coder::array<double, 2>& ruSizes,
                          coder::array<double, 2>& numUsersPerRU, coder::array<double, 2>& numSTSPerRU,
                          coder::array<double, 2>& powerBoostFactors, coder::array<double, 2>& ruNumbers,
                          double& numRUs) const
{
    const int nRU = RU.numel();
    const int nUser = User.numel();
    // An RU drops out only when every user it carries is without data (no
    // APEP length or STA-ID 2046); one such user does not silence the others.
    std::vector<int> carried(nRU, 0), silent(nRU, 0);
    for (int u = 0; u < nUser; ++u) {
        const double r = User[u].RUNumber;
        if (!(r >= 1.0 && r <= nRU)) continue;
        const int k = static_cast<int>(r) - 1;
        ++carried[k];
        if (User[u].APEPLength == 0.0 || !User[u].isActive()) ++silent[k];
    }
    std::vector<int> active;
    for (int r = 0; r < nRU; ++r) {
        if (carried[r] == 0 || silent[r] < carried[r]) active.push_back(r);
    }
    const int k = static_cast<int>(active.size());
    for (auto* row : {&ruIndices, &ruSizes, &numUsersPerRU, &numSTSPerRU, &powerBoostFactors, &ruNumbers}) {
        row->set_size(1, k);
    }
    for (int i = 0; i < k; ++i) {
        const int r = active[i];
        ruIndices[i] = RU[r].Index;
        ruSizes[i] = RU[r].Size;
        powerBoostFactors[i] = RU[r].PowerBoostFactor;
        ruNumbers[i] = r + 1;
        double users = 0.0;
        double streams = 0.0;
        for (int u = 0; u < nUser && u < UserRUNumbers.numel(); ++u) {
            if (UserRUNumbers[u] == r + 1) {
                users += 1.0;
                streams += User[u].NumSpaceTimeStreams;
            }
        }
        numUsersPerRU[i] = users;
        numSTSPerRU[i] = streams;
    }
    numRUs = k;
    return nUser;
}

double HEMUConfig::maxSpaceTimeStreamsPerRU() const
{
    coder::array<double, 2> indices, sizes, users, streams, boosts, numbers;
    double numRUs;
    ruInfo(indices, sizes, users, streams, boosts, numbers, numRUs);
    double best = 0.0;
    for (int i = 0; i < streams.numel(); ++i) {
        if (streams[i] > best) best = streams[i];
    }
    return best;
}

double HEMUConfig::ruSizeOfUser(int u) const
{
    const double r = User[u].RUNumber;
    if (!(r >= 1.0 && r <= RU.numel())) return std::nan("");
    return RU[static_cast<int>(r) - 1].Size;
}

void HEMUConfig::storeBandwidthFromSingleRU()
{
    coder::array<double, 2> indices, sizes, users, streams, boosts, numbers;
    double numRUs;
    ruInfo(indices, sizes, users, streams, boosts, numbers, numRUs);
    if (numRUs != 1.0) return;
    if (sizes[0] == 484.0) config::assign(ChannelBandwidth, "CBW40");
    else if (sizes[0] == 996.0) config::assign(ChannelBandwidth, "CBW80");
    else if (sizes[0] == 1992.0) config::assign(ChannelBandwidth, "CBW160");
}

void wlanHEMUConfig::init(const coder::array<double, 2>& allocationIndex)
{
    PrimarySubchannel = 1.0;
    PreHECyclicShifts = -75.0;
    UplinkIndication = false;
    BSSColor = 0.0;
    SpatialReuse = 0.0;
    TXOPDuration = 127.0;
    storeCommonDefaults();
    AllocationIndex.set_size(1, allocationIndex.numel());
    for (int i = 0; i < allocationIndex.numel(); ++i) AllocationIndex[i] = allocationIndex[i];
    const bool centre26[2] = {false, false};
    heRUAllocation(AllocationIndex, centre26, RU, User, UserRUNumbers);
    switch (AllocationIndex.numel()) {
    case 1: storeBandwidthFromSingleRU(); break;
    case 2: config::assign(ChannelBandwidth, "CBW40"); break;
    case 4: config::assign(ChannelBandwidth, "CBW80"); break;
    case 8: config::assign(ChannelBandwidth, "CBW160"); break;
    default: break;
    }
}

void wlanHEMUConfig::init(const coder::array<double, 2>& allocationIndex, double guardInterval,
                          double numTransmitAntennas, double heltfType, double sigbMCS)
{
    GuardInterval = guardInterval;
    NumTransmitAntennas = numTransmitAntennas;
    HELTFType = heltfType;
    SIGBMCS = sigbMCS;
    SIGBCompression = true;
    init(allocationIndex);
}

void wlanHEMUConfig::getPSDULength(coder::array<double, 2>& psduLength) const
{
    coder::array<wlan::internal::HeCodingParameters, 1> records;
    double nsymInit, mSTBC, a, aInit;
    bool extra;
    wlan::internal::c_heCodingParameters(this, records, nsymInit, mSTBC, a, aInit, extra);
    const int n = User.numel();
    psduLength.set_size(1, n);
    for (int u = 0; u < n; ++u) {
        psduLength[u] = User[u].effectiveAPEPLength() == 0.0 ? 0.0 : records[u].PSDULength;
    }
}

double wlanHEMUConfig::validateConfig(coder::array<double, 2>& psduLength, double& txTime) const
{
    double nsym, a;
    bool extra;
    txTime = wlan::internal::b_hePLMETxTimePrimative(this, psduLength, nsym, a, extra) / 1000.0;
    return nsym;
}

void b_wlanHEMUConfig::init()
{
    storeCommonDefaults();
    GuardInterval = 3.2;
    HELTFType = 4.0;
    SIGBCompression = true;
    SIGBMCS = 0.0;
    AllocationIndex.set_size(1, 1);
    AllocationIndex[0] = 1.0;
    // The RUs of allocation code 1: seven 26-tone RUs and the fourth 52-tone RU.
    const double indices[8] = {1, 2, 3, 4, 5, 6, 7, 4};
    const double sizes[8] = {26, 26, 26, 26, 26, 26, 26, 52};
    const double users[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    buildObjects(indices, sizes, users, 8, RU, User, UserRUNumbers);
    storeBandwidthFromSingleRU();
}

double b_wlanHEMUConfig::validateConfig(coder::array<double, 2>& psduLength, double& txTime) const
{
    const double maxStreams = maxSpaceTimeStreamsPerRU();
    coder::array<double, 2> cc1, cc2, usersPerCC;
    bool centre[2];
    double nbpscs, ncbps, nsd, ndbps, nss, numCC, nsigb;
    bool dcm, compression;
    wlan::internal::b_heSIGBCodingInfo(this, usersPerCC, cc1, cc2, centre, nbpscs, ncbps, nsd, ndbps, nss, dcm,
                                       compression, numCC, nsigb);
    const double nheltf = wlan::internal::numDataLTFSymbols(maxStreams);
    coder::array<wlan::internal::HeCodingParameters, 1> records;
    double nsymInit, mSTBC, a, aInit;
    bool extra;
    const double nsym = wlan::internal::e_heCodingParameters(this, records, nsymInit, mSTBC, a, aInit, extra);
    const double nma = wlan::internal::midamblePeriods(HighDoppler, MidamblePeriodicity, nsym);
    coder::array<double, 1> padding;
    padding.set_size(User.numel());
    for (int u = 0; u < User.numel(); ++u) padding[u] = User[u].NominalPacketPadding;
    wlan::internal::HeTimingParameters t;
    wlan::internal::heTimingRelatedConstants(GuardInterval, HELTFType, a, padding, nsym, t);
    psduLength.set_size(1, User.numel());
    for (int u = 0; u < User.numel(); ++u) {
        psduLength[u] = User[u].effectiveAPEPLength() == 0.0 ? 0.0 : records[u].PSDULength;
    }
    txTime = (t.HESIGADuration + t.RLSIGDuration + nsigb * t.HESIGBSymbolDuration + t.HESTFDuration +
              nheltf * t.HELTFSymbolDuration + 20000.0 + nsym * t.DataSymbolDuration +
              nheltf * nma * t.HELTFSymbolDuration + t.PacketExtensionDuration) /
             1000.0;
    return nsym;
}

}  // namespace ZD
