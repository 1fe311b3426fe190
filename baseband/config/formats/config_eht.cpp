#include "baseband/config/formats/config_eht.h"

#include "baseband/config/formats/config_base.h"
#include "baseband/config/formats/config_text.h"
#include "baseband/config/parameters/coding_parameters_eht.h"
#include "baseband/config/parameters/eht_config_work.h"
#include "baseband/config/ru/ru_allocation_eht.h"
#include "baseband/config/parameters/sig_coding_eht.h"
#include "baseband/config/parameters/timing_eht.h"
#include "baseband/config/parameters/ltf_symbol_counts.h"

#include <cmath>
#include <vector>

namespace ZD {

namespace {
constexpr std::string_view kBandwidths[] = {"CBW20", "CBW40", "CBW80", "CBW160", "CBW320"};
constexpr double kCarrierRotation320[16] = {1, -1, -1, -1, 1, -1, -1, -1, -1, 1, 1, 1, -1, 1, 1, 1};
}  // namespace

double b_wlanEHTRU::totalSize() const
{
    double s = 0.0;
    for (double v : Size) s += v;
    return s;
}

void b_wlanEHTUser::set_ChannelCoding(const coder::array<char, 2>& value)
{
    const config::Completion c = config::completeWord(config::view(value), config::words::channelCoding);
    if (c.count >= 2) return;
    if (c.count == 0) {
        ChannelCoding = wlan::type::ChannelCoding::Unresolved;
    } else {
        ChannelCoding = c.word == "BCC" ? wlan::type::ChannelCoding::BCC : wlan::type::ChannelCoding::LDPC;
    }
}

void EHTMUConfig::storeCommonDefaults()
{
    NumTransmitAntennas = 1.0;
    PreEHTCyclicShifts = -75.0;
    for (int k = 0; k < 16; ++k) PreEHTCarrierRotation[k] = kCarrierRotation320[k];
    GuardInterval = 3.2;
    EHTLTFType = 4.0;
    NumExtraLTFSymbols = 0.0;
    EHTSIGMCS = 0.0;
    UplinkIndication = false;
    BSSColor = 0.0;
    Channelization = 1.0;
    AllocationIndex.set_size(0, 0);
    PuncturedChannelInfo = 0.0;
    EHTDUPMode = false;
    IsOFDMA = false;
}

bool EHTMUConfig::buildObjects(const EhtAllocationSummary& info)
{
    const int numRUs = static_cast<int>(info.NumRUs);
    const bool consistent = numRUs >= 0 && info.NumUsersPerRU.numel() >= numRUs && info.RUSizes.numel() >= numRUs &&
                            info.RUIndices.numel() >= numRUs;
    int totalUsers = 0;
    for (int r = 0; consistent && r < numRUs; ++r) {
        const double n = std::trunc(info.NumUsersPerRU[r]);
        if (n > 0.0) totalUsers += static_cast<int>(n);
    }
    if (!consistent || totalUsers != static_cast<int>(std::trunc(info.NumUsers))) {
        RU.set_size(1, 0);
        User.set_size(1, 0);
        UserRUNumbers.set_size(1, 0);
        return false;
    }
    UserRUNumbers.set_size(1, totalUsers);
    RU.set_size(1, numRUs);
    User.set_size(1, totalUsers);
    int next = 0;
    for (int r = 0; r < numRUs; ++r) {
        b_wlanEHTRU& ru = RU[r];
        const double users = std::trunc(info.NumUsersPerRU[r]);
        const int n = users > 0.0 ? static_cast<int>(users) : 0;
        ru.UserNumbers.set_size(1, n);
        for (int j = 0; j < n; ++j) {
            ru.UserNumbers[j] = next + j + 1;
            UserRUNumbers[next + j] = r + 1;
        }
        next += n;
        ru.PowerBoostFactor = 1.0;
        ru.SpatialMapping = 0;
        ru.SpatialMappingMatrix.set_size(1, 1, 1);
        ru.SpatialMappingMatrix[0] = creal_T{1.0, 0.0};
        ru.Beamforming = true;
        ru.Size = info.RUSizes[r].f1;
        ru.Index = info.RUIndices[r].f1;
    }
    for (int u = 0; u < totalUsers; ++u) {
        b_wlanEHTUser& user = User[u];
        user.APEPLength = 100.0;
        user.MCS = 0.0;
        user.NumSpaceTimeStreams = 1.0;
        user.ChannelCoding = wlan::type::ChannelCoding::LDPC;
        user.STAID = u;
        user.NominalPacketPadding = 0.0;
        user.PostFECPaddingSource = 0;
        user.PostFECPaddingSeed = u + 1;
        user.PostFECPaddingBits.set_size(1);
        user.PostFECPaddingBits[0] = 0;
        user.RUNumber = UserRUNumbers[u];
    }
    return true;
}

void EHTMUConfig::buildWholeBand(ZuvevuriruZedudored* engine, bool dupMode)
{
    wlan::internal::b_ehtAllocationInfo(engine, ChannelBandwidth, 1.0, 0.0, dupMode, AllocationInfo);
    buildObjects(AllocationInfo);
    if (dupMode && User.numel() > 0) User[0].MCS = 14.0;
}

double EHTMUConfig::compressionMode() const
{
    if (IsOFDMA) return 0.0;
    return User.numel() == 1 ? 1.0 : 2.0;
}

double EHTMUConfig::ruSizeOfUser(int u) const
{
    const double r = std::trunc(User[u].RUNumber);
    if (!(r >= 1.0 && r <= RU.numel())) return std::nan("");
    return RU[static_cast<int>(r) - 1].totalSize();
}

double EHTMUConfig::ruInfo(coder::array<cell_wrap_7, 2>& ruIndices, coder::array<cell_wrap_7, 2>& ruSizes,
                           coder::array<double, 2>& numUsersPerRU, coder::array<double, 2>& numSTSPerRU,
                           coder::array<double, 2>& powerBoostFactors, coder::array<double, 2>& ruNumbers,
                           double& numRUs) const
{
    const int nRU = RU.numel();
    int k = 0;
    for (int r = 0; r < nRU; ++r) k += ruCarriesData(r) ? 1 : 0;
    ruIndices.set_size(1, k);
    ruSizes.set_size(1, k);
    numUsersPerRU.set_size(1, k);
    numSTSPerRU.set_size(1, k);
    powerBoostFactors.set_size(1, k);
    ruNumbers.set_size(1, k);
    int p = 0;
    for (int r = 0; r < nRU; ++r) {
        if (!ruCarriesData(r)) continue;
        ruIndices[p].f1 = RU[r].Index;
        ruSizes[p].f1 = RU[r].Size;
        double users = 0.0, sts = 0.0;
        usersOfRU(r, users, sts);
        numUsersPerRU[p] = users;
        numSTSPerRU[p] = sts;
        powerBoostFactors[p] = RU[r].PowerBoostFactor;
        ruNumbers[p] = r + 1;
        ++p;
    }
    numRUs = k;
    return User.numel();
}

double EHTMUConfig::ruInfo(EhtRUInfo& info) const
{
    return ruInfo(info.indices, info.sizes, info.usersPerRU, info.streamsPerRU, info.powerBoosts, info.ruNumbers,
                  info.numRUs);
}

bool EHTMUConfig::ruCarriesData(int r) const
{
    for (const b_wlanEHTUser& user : User) {
        if (!user.isActive() && std::trunc(user.RUNumber) == r + 1) return false;
    }
    return true;
}

void EHTMUConfig::usersOfRU(int r, double& users, double& sts) const
{
    users = 0.0;
    sts = 0.0;
    for (int u = 0; u < UserRUNumbers.numel() && u < User.numel(); ++u) {
        if (UserRUNumbers[u] == r + 1) {
            users += 1.0;
            sts += User[u].NumSpaceTimeStreams;
        }
    }
}

double EHTMUConfig::maxSpaceTimeStreamsPerRU() const
{
    double largest = 0.0;
    for (int r = 0; r < RU.numel(); ++r) {
        if (!ruCarriesData(r)) continue;
        double users = 0.0, sts = 0.0;
        usersOfRU(r, users, sts);
        largest = std::fmax(largest, sts);
    }
    return largest;
}

void EHTMUConfig::psduLength(coder::array<double, 2>& lengths) const
{
    wlan::internal::EhtConfigWork work;
    psduLength(lengths, work);
}

void EHTMUConfig::psduLength(coder::array<double, 2>& lengths, wlan::internal::EhtConfigWork& work) const
{
    coder::array<wlan::internal::EhtCodingParameters, 1>& records = work.users;
    wlan::internal::ehtDataSymbols(*this, &records);
    lengths.set_size(1, User.numel());
    for (int u = 0; u < User.numel(); ++u) {
        const bool data = User[u].effectiveAPEPLength() != 0.0 && !std::isnan(ruSizeOfUser(u));
        lengths[u] = data ? records[u].PSDULength : 0.0;
    }
}

double EHTMUConfig::validateMCSLength(coder::array<double, 2>& lengths, double& txTime, double& packetExtension) const
{
    wlan::internal::EhtConfigWork work;
    return validateMCSLength(lengths, txTime, packetExtension, work);
}

double EHTMUConfig::validateMCSLength(coder::array<double, 2>& lengths, double& txTime, double& packetExtension,
                                      wlan::internal::EhtConfigWork& work) const
{
    wlan::internal::EhtSigCodingInfo& sig = work.sig;
    wlan::internal::ehtSIGCodingInfoLocal(*this, sig, work.sigUserLists, work.sigWork);
    const wlan::internal::EHTDataSymbols data = wlan::internal::ehtDataSymbols(*this, nullptr);
    wlan::internal::EhtTimingParameters t;
    wlan::internal::ehtTimingRelatedConstants(ChannelBandwidth, GuardInterval, EHTLTFType, data.paddingFactor,
                                              work.nominalPadding(*this), data.numSymbols, t);
    psduLength(lengths, work);
    const double numLTF =
        wlan::internal::numDataLTFSymbols(std::trunc(maxSpaceTimeStreamsPerRU())) + NumExtraLTFSymbols;
    const double ns = 20000.0 + t.DurationRLSIG + t.DurationUSIG + t.DurationEHTSIGSymbol * sig.NumEHTSIGSymbols +
                      t.DurationEHTSTF + t.DurationEHTLTFSymbol * numLTF + t.SymbolDuration * data.numSymbols +
                      t.DurationPacketExtension;
    txTime = ns / 1000.0;
    packetExtension = t.DurationPacketExtension / 1000.0;
    return data.numSymbols;
}

bool EHTMUConfig::validateConfig(coder::array<double, 2>& lengths) const
{
    wlan::internal::EhtConfigWork work;
    return validateConfig(lengths, work);
}

bool EHTMUConfig::validateConfig(coder::array<double, 2>& lengths, wlan::internal::EhtConfigWork& work) const
{
    double txTime, pe;
    validateMCSLength(lengths, txTime, pe, work);
    for (const b_wlanEHTUser& user : User) {
        if (user.ChannelCoding != wlan::type::ChannelCoding::BCC &&
            user.ChannelCoding != wlan::type::ChannelCoding::LDPC)
            return false;
    }
    return true;
}

void c_wlanEHTMUConfig::b_ehtRUAllocation(ZuvevuriruZedudored* engine, const coder::array<char, 2>& bandwidth,
                                          bool dupMode, coder::array<b_wlanEHTRU, 2>& rus,
                                          coder::array<b_wlanEHTUser, 2>& users,
                                          coder::array<double, 2>& userRUNumbers, EhtAllocationSummary& info)
{
    c_wlanEHTMUConfig built;
    built.ChannelBandwidth = bandwidth;
    built.buildWholeBand(engine, dupMode);
    info = built.AllocationInfo;
    rus = built.RU;
    users = built.User;
    userRUNumbers = built.UserRUNumbers;
}

void c_wlanEHTMUConfig::init(ZuvevuriruZedudored* engine, const coder::array<double, 2>& allocationIndex,
                             double guardInterval, double ltfType, double numTransmitAntennas,
                             double numExtraLTFSymbols, bool dupMode, double ehtsigMCS)
{
    storeCommonDefaults();
    GuardInterval = guardInterval;
    EHTLTFType = ltfType;
    NumTransmitAntennas = numTransmitAntennas;
    NumExtraLTFSymbols = numExtraLTFSymbols;
    EHTDUPMode = dupMode;
    EHTSIGMCS = ehtsigMCS;
    IsOFDMA = true;
    wlan::internal::ehtAllocationInfo(engine, allocationIndex, AllocationInfo);
    buildObjects(AllocationInfo);
    PuncturedSubchannels = AllocationInfo.PuncturedSubchannels;
    AllocationIndex = AllocationInfo.AllocationIndex;
    ChannelBandwidth = AllocationInfo.ChannelBandwidth;
}

void c_wlanEHTMUConfig::b_init(ZuvevuriruZedudored* engine, const coder::array<double, 2>& allocationIndex)
{
    init(engine, allocationIndex, 3.2, 4.0, 1.0, 0.0, false, 0.0);
}

void d_wlanEHTMUConfig::initFor(ZuvevuriruZedudored* engine, const char* bandwidth, double guardInterval,
                                double ltfType, double numTransmitAntennas, double numExtraLTFSymbols, bool dupMode)
{
    storeCommonDefaults();
    config::assign(ChannelBandwidth, bandwidth);
    GuardInterval = guardInterval;
    EHTLTFType = ltfType;
    NumTransmitAntennas = numTransmitAntennas;
    NumExtraLTFSymbols = numExtraLTFSymbols;
    EHTDUPMode = dupMode;
    buildWholeBand(engine, dupMode);
    PuncturedSubchannels = AllocationInfo.PuncturedSubchannels;
}

void d_wlanEHTMUConfig::init(ZuvevuriruZedudored* engine, double gi, double ltf, double ant, double extra, bool dup)
{
    initFor(engine, "CBW20", gi, ltf, ant, extra, dup);
}

void d_wlanEHTMUConfig::b_init(ZuvevuriruZedudored* engine, double gi, double ltf, double ant, double extra, bool dup)
{
    initFor(engine, "CBW40", gi, ltf, ant, extra, dup);
}

void d_wlanEHTMUConfig::c_init(ZuvevuriruZedudored* engine, double gi, double ltf, double ant, double extra, bool dup)
{
    initFor(engine, "CBW80", gi, ltf, ant, extra, dup);
}

void d_wlanEHTMUConfig::d_init(ZuvevuriruZedudored* engine, double gi, double ltf, double ant, double extra, bool dup)
{
    initFor(engine, "CBW160", gi, ltf, ant, extra, dup);
}

void d_wlanEHTMUConfig::e_init(ZuvevuriruZedudored* engine, double gi, double ltf, double ant, double extra, bool dup)
{
    initFor(engine, "CBW320", gi, ltf, ant, extra, dup);
}

void d_wlanEHTMUConfig::f_init(ZuvevuriruZedudored* engine)
{
    const double antennas = NumTransmitAntennas;
    initFor(engine, "CBW20", 3.2, 4.0, 1.0, 0.0, false);
    NumTransmitAntennas = antennas;
}

void e_wlanEHTMUConfig::init(ZuvevuriruZedudored* engine, const coder::array<char, 2>& bandwidth)
{
    storeCommonDefaults();
    config::completeInto(config::view(bandwidth), kBandwidths, ChannelBandwidth);
    buildWholeBand(engine, false);
    PuncturedSubchannels = AllocationInfo.PuncturedSubchannels;
}

void b_wlanEHTMUConfig::init(ZuvevuriruZedudored* engine)
{
    storeCommonDefaults();
    config::assign(ChannelBandwidth, "CBW320");
    buildWholeBand(engine, false);
    RU.set_size(1, 0);
    User.set_size(1, 0);
    UserRUNumbers.set_size(1, 0);
    PuncturedSubchannels = AllocationInfo.PuncturedSubchannels;
}

void wlanEHTMUConfig::init(ZuvevuriruZedudored* engine)
{
    storeCommonDefaults();
    config::assign(ChannelBandwidth, "CBW320");
    wlan::internal::b_ehtAllocationInfo(engine, ChannelBandwidth, 1.0, 0.0, false, AllocationInfo);
    buildObjects(AllocationInfo);
    PuncturedSubchannels = AllocationInfo.PuncturedSubchannels;
}

}  // namespace ZD
