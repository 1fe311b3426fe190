#include "baseband/config/formats/recovery_config_eht.h"

#include "baseband/config/formats/channel_bandwidth.h"
#include "baseband/config/formats/config_text.h"
#include "baseband/config/ru/allocation_info_eht.h"
#include "baseband/config/ru/ru_allocation_eht.h"
#include "baseband/config/parameters/timing_eht.h"

#include <cmath>
#include <string_view>

namespace ZD {

namespace {
constexpr std::string_view kBandwidthsAndUnknown[] = {"CBW20", "CBW40", "CBW80", "CBW160", "CBW320", "unknown"};
constexpr std::string_view kBandwidths[] = {"CBW20", "CBW40", "CBW80", "CBW160", "CBW320"};

void fill(coder::array<double, 2>& a, double v)
{
    a.set_size(1, 1);
    a[0] = v;
}
}  // namespace

void wlanEHTRecoveryConfig::storeUnknown()
{
    LSIGLength = CompressionMode = EHTSIGMCS = NumEHTSIGSymbols = -1.0;
    LDPCExtraSymbol = PreFECPaddingFactor = PEDisambiguity = GuardInterval = EHTLTFType = -1.0;
    NumEHTLTFSymbols = UplinkIndication = BSSColor = SpatialReuse = TXOPDuration = -1.0;
    fill(AllocationIndex, -1.0);
    NumNonOFDMAUsers = -1.0;
    fill(NumUsersPerContentChannel, -1.0);
    RUTotalSpaceTimeStreams = -1.0;
    fill(RUSize, -1.0);
    fill(RUIndex, -1.0);
    fill(PuncturedChannelBitmap, -1.0);
    PuncturedChannelInfo = STAID = MCS = -1.0;
    ChannelCoding = wlan::type::RecoveredChannelCoding::NotRecovered;
    Beamforming = NumSpaceTimeStreams = SpaceTimeStreamStartIndex = Channelization = OwnSubblockAllocation = -1.0;
}

void wlanEHTRecoveryConfig::init()
{
    storeUnknown();
    config::assign(ChannelBandwidth, "CBW20");
}

void wlanEHTRecoveryConfig::init(const coder::array<char, 2>& bandwidth)
{
    init();
    // Completed where it is kept: nothing is taken from the heap once warm.
    ChannelBandwidth = bandwidth;
    config::completeInPlace(ChannelBandwidth, kBandwidthsAndUnknown);
}

void wlanEHTRecoveryConfig::b_init()
{
    storeUnknown();
    config::assign(ChannelBandwidth, "CBW320");
    NumNonOFDMAUsers = 8.0;
}

void wlanEHTRecoveryConfig::init(const coder::array<char, 2>& bandwidth, double lsigLength, double compressionMode,
                                 double ehtsigMCS, double numEHTSIGSymbols, double ldpcExtraSymbol,
                                 double preFECPaddingFactor, double peDisambiguity, double guardInterval,
                                 double ltfType, double numEHTLTFSymbols, double uplinkIndication, double bssColor,
                                 double spatialReuse, double txopDuration, const coder::array<double, 2>& allocation,
                                 double numNonOFDMAUsers, const coder::array<double, 2>& usersPerContentChannel,
                                 double ruTotalSpaceTimeStreams, const coder::array<double, 2>& ruSize,
                                 const coder::array<double, 2>& ruIndex,
                                 const coder::array<double, 2>& puncturedBitmap, double puncturedChannelInfo,
                                 double staid, double mcs, wlan::type::RecoveredChannelCoding coding,
                                 double beamforming, double numSpaceTimeStreams, double streamStartIndex,
                                 double channelization, double ownSubblockAllocation)
{
    ChannelBandwidth = bandwidth;
    LSIGLength = lsigLength;
    CompressionMode = compressionMode;
    EHTSIGMCS = ehtsigMCS;
    NumEHTSIGSymbols = numEHTSIGSymbols;
    LDPCExtraSymbol = ldpcExtraSymbol;
    PreFECPaddingFactor = preFECPaddingFactor;
    PEDisambiguity = peDisambiguity;
    GuardInterval = guardInterval;
    EHTLTFType = ltfType;
    NumEHTLTFSymbols = numEHTLTFSymbols;
    UplinkIndication = uplinkIndication;
    BSSColor = bssColor;
    SpatialReuse = spatialReuse;
    TXOPDuration = txopDuration;
    AllocationIndex = allocation;
    NumNonOFDMAUsers = numNonOFDMAUsers;
    NumUsersPerContentChannel = usersPerContentChannel;
    RUTotalSpaceTimeStreams = ruTotalSpaceTimeStreams;
    set_RUSize(ruSize);
    set_RUIndex(ruIndex);
    PuncturedChannelBitmap = puncturedBitmap;
    PuncturedChannelInfo = puncturedChannelInfo;
    STAID = staid;
    MCS = mcs;
    ChannelCoding = coding;
    Beamforming = beamforming;
    NumSpaceTimeStreams = numSpaceTimeStreams;
    SpaceTimeStreamStartIndex = streamStartIndex;
    Channelization = channelization;
    OwnSubblockAllocation = ownSubblockAllocation;
}

void wlanEHTRecoveryConfig::set_ChannelBandwidth(coder::array<char, 2>& value)
{
    config::completeInPlace(value, kBandwidthsAndUnknown);
    ChannelBandwidth = value;
}

void wlanEHTRecoveryConfig::set_RUSize(const coder::array<double, 2>& value)
{
    RUSize.set_size(1, value.size(1));
    for (int k = 0; k < value.size(1); ++k) RUSize[k] = value[k * value.size(0)];
}

void wlanEHTRecoveryConfig::set_RUIndex(const coder::array<double, 2>& value)
{
    RUIndex.set_size(1, value.size(1));
    for (int k = 0; k < value.size(1); ++k) RUIndex[k] = value[k * value.size(0)];
}

bool wlanEHTRecoveryConfig::interpretUSIGBits(const coder::array<signed char, 2>& bits,
                                              const coder::array<bool, 2>& crcFailed)
{
    return !interpret(bits, crcFailed);
}

// Bits that describe no PPDU are refused before any field is written; then
// every field is written and true returned.
bool wlanEHTRecoveryConfig::interpret(const coder::array<signed char, 2>& bits,
                                      const coder::array<bool, 2>& crcFailed)
{
    const int columns = crcFailed.numel();
    if (bits.size(0) < 52 || bits.size(1) < columns) return false;
    int col = -1;
    for (int c = 0; c < columns && col < 0; ++c) {
        if (!crcFailed[c]) col = c;
    }
    if (col < 0) return false;
    const auto bit = [&](int c, int k) { return static_cast<double>(bits[k + 52 * c] != 0 ? 1 : 0); };
    const auto field = [&](int first, int count) {
        double v = 0.0;
        for (int i = 0; i < count; ++i) v += bit(col, first + i) * std::ldexp(1.0, i);
        return v;
    };
    constexpr int kAllowed[8] = {0b0011, 0b0111, 0b1001, 0b1011, 0b1100, 0b1101, 0b1110, 0b1111};
    // The 4-bit puncturing pattern of column c (first bit most significant),
    // and whether it is one of the allowed ones.
    const auto pattern = [&](int c) {
        int p = 0;
        for (int i = 0; i < 4; ++i) p = p * 2 + static_cast<int>(bit(c, 29 + i));
        return p;
    };
    const auto allowed = [&](int p) {
        bool found = false;
        for (int a : kAllowed) found = found || a == p;
        return found;
    };

    const double ul = bit(col, 6);
    const double cm = bit(col, 26) + 2.0 * bit(col, 27);
    if ((ul == 1.0 && cm != 1.0) || cm == 3.0) return false;
    if (field(0, 3) != 0.0) return false;
    const double bw = field(3, 3);
    if (bw >= 6.0) return false;
    if (bit(col, 25) == 0.0 || bit(col, 28) == 0.0) return false;
    constexpr std::string_view kTexts[6] = {"CBW20", "CBW40", "CBW80", "CBW160", "CBW320", "CBW320"};
    const std::string_view width = kTexts[static_cast<int>(bw)];
    const double r = field(29, 5);
    if (cm != 0.0) {
        // Only the punctured-channel values with a row of the non-OFDMA
        // puncturing table are usable; the others are reserved.
        char chars[6];
        width.copy(chars, width.size());
        coder::array<char, 2> text;
        text.set(chars, 1, static_cast<int>(width.size()));
        if (r >= static_cast<double>(wlan::internal::ehtPuncturingRowCount(text))) return false;
    } else {
        bool any = false;
        for (int c = 0; c < columns; ++c) any = any || (!crcFailed[c] && allowed(pattern(c)));
        if (!any) return false;
    }

    // The width is one of the completed bandwidth texts as it stands.
    config::assign(ChannelBandwidth, width);
    if (bw == 4.0) Channelization = 1.0;
    if (bw == 5.0) Channelization = 2.0;
    UplinkIndication = ul;
    BSSColor = field(7, 6);
    const double txop = field(13, 7);
    TXOPDuration = txop == 127.0 ? -1.0 : (std::fmod(txop, 2.0) == 0.0 ? 4.0 * txop : 64.0 * (txop - 1.0) + 512.0);
    CompressionMode = cm;
    if (cm != 0.0) {
        PuncturedChannelInfo = r;
    } else {
        PuncturedChannelBitmap.set_size(columns, 4);
        for (int c = 0; c < columns; ++c) {
            const bool usable = allowed(pattern(c));
            for (int i = 0; i < 4; ++i) {
                PuncturedChannelBitmap[c + columns * i] = crcFailed[c] ? 0.0 : (usable ? bit(c, 29 + i) : -1.0);
            }
        }
    }
    const double u = bit(col, 35) + 2.0 * bit(col, 36);
    EHTSIGMCS = u == 0.0 ? 0.0 : (u == 1.0 ? 1.0 : (u == 2.0 ? 3.0 : 15.0));
    NumEHTSIGSymbols = field(37, 5) + 1.0;
    return true;
}

wlan::type::EHTPPDUType wlanEHTRecoveryConfig::get_PPDUType() const
{
    using wlan::type::EHTPPDUType;
    const double m = CompressionMode, n = NumEHTSIGSymbols, s = EHTSIGMCS;
    if (m == -1.0) return EHTPPDUType::Undetermined;
    if (m == 2.0) return EHTPPDUType::MUMIMO;
    if (m != 1.0) return EHTPPDUType::OFDMA;
    if (n == 1.0 && s == 0.0) return EHTPPDUType::NDP;
    if ((n == 1.0 && (s == 1.0 || s == 3.0)) || (n == 2.0 && s == 0.0) || (n == 4.0 && s == 15.0))
        return EHTPPDUType::SU;
    return EHTPPDUType::Undetermined;
}

double wlanEHTRecoveryConfig::get_EHTDUPMode() const
{
    const wlan::type::EHTPPDUType t = get_PPDUType();
    if (MCS != 14.0 && t != wlan::type::EHTPPDUType::Undetermined) return 0.0;
    if (MCS == 14.0 && t == wlan::type::EHTPPDUType::SU) return 1.0;
    return -1.0;
}

double wlanEHTRecoveryConfig::ruInfo(ZuvevuriruZedudored* engine, coder::array<cell_wrap_7, 2>& ruIndices,
                                     coder::array<cell_wrap_7, 2>& ruSizes, coder::array<double, 2>& numUsersPerRU,
                                     coder::array<double, 2>& ruNumbers, double& numRUs, double& ruSpaceTimeStreams,
                                     double& validity) const
{
    using wlan::type::EHTPPDUType;
    ruIndices.set_size(1, 1);
    fill(ruIndices[0].f1, -1.0);
    ruSizes.set_size(1, 1);
    fill(ruSizes[0].f1, -1.0);
    fill(numUsersPerRU, -1.0);
    fill(ruNumbers, -1.0);
    numRUs = -1.0;
    ruSpaceTimeStreams = -1.0;
    validity = -1.0;
    const EHTPPDUType t = get_PPDUType();
    if (t == EHTPPDUType::Undetermined || RUTotalSpaceTimeStreams == -1.0) return -1.0;
    EhtAllocationSummary info;
    double users;
    if (t == EHTPPDUType::SU || t == EHTPPDUType::NDP) {
        if (PuncturedChannelInfo == -1.0) return -1.0;
        const bool dup = MCS == 14.0 && t == EHTPPDUType::SU;
        wlan::internal::c_ehtAllocationInfo(engine, ChannelBandwidth, PuncturedChannelInfo, dup, info);
        users = 1.0;
    } else if (t == EHTPPDUType::MUMIMO) {
        if (NumNonOFDMAUsers == -1.0 || PuncturedChannelInfo == -1.0) return -1.0;
        wlan::internal::d_ehtAllocationInfo(engine, ChannelBandwidth, PuncturedChannelInfo, info);
        users = NumNonOFDMAUsers;
    } else {
        for (double v : AllocationIndex) {
            if (v == -1.0) return -1.0;
        }
        // A malformed decoded allocation cannot be summarised.
        if (!wlan::internal::ehtAllocationIsWellFormed(AllocationIndex)) return -1.0;
        wlan::internal::ehtAllocationForSubblocks(engine, AllocationIndex, info);
        users = info.NumUsers;
        ruIndices = info.RUIndices;
        ruSizes = info.RUSizes;
        numUsersPerRU = info.NumUsersPerRU;
        numRUs = info.NumRUs;
        ruNumbers.set_size(1, numRUs >= 1.0 ? static_cast<int>(numRUs) : 0);
        for (int k = 0; k < ruNumbers.numel(); ++k) ruNumbers[k] = k + 1;
        ruSpaceTimeStreams = RUTotalSpaceTimeStreams;
        validity = 1.0;
        return users;
    }
    ruIndices = info.RUIndices;
    ruSizes = info.RUSizes;
    fill(numUsersPerRU, users);
    fill(ruNumbers, 1.0);
    numRUs = 1.0;
    ruSpaceTimeStreams = RUTotalSpaceTimeStreams;
    validity = 1.0;
    return users;
}

bool wlanEHTRecoveryConfig::ltfAndGuardIntervalAllowed() const
{
    const double l = EHTLTFType, g = GuardInterval;
    const bool ndp = get_PPDUType() == wlan::type::EHTPPDUType::NDP;
    return !((ndp && l == 4.0 && g == 0.8) || (l != 2.0 && g == 1.6) || (l != 4.0 && g == 3.2));
}

double wlanEHTRecoveryConfig::validateConfig(double& a, double& b, bool& invalid) const
{
    a = -1.0;
    b = -1.0;
    invalid = !ltfAndGuardIntervalAllowed();
    return -1.0;
}

double wlanEHTRecoveryConfig::validateLength(double& txTime, double& packetExtension) const
{
    double tpre, tpe, nsym, tsym;
    if (get_PPDUType() == wlan::type::EHTPPDUType::NDP) {
        coder::array<char, 2> completed = ChannelBandwidth;
        config::completeInPlace(completed, kBandwidths);
        const double g = GuardInterval == 0.8 ? 800.0 : (GuardInterval == 1.6 ? 1600.0 : 3200.0);
        tsym = 12800.0 + g;
        const double t = std::trunc(EHTLTFType);
        const double ltf = t == 1.0 ? 3200.0 : (t == 2.0 ? 6400.0 : 12800.0);
        tpe = wlan::internal::cbwStr2Num(completed) == 320.0 ? 8000.0 : 4000.0;
        tpre = (g + ltf) * NumEHTLTFSymbols + 4000.0 * NumEHTSIGSymbols + 12000.0 + 4000.0;
        nsym = 0.0;
    } else {
        wlan::internal::EhtTimingParameters t;
        wlan::internal::ehtTimingRelatedConstants(GuardInterval, EHTLTFType, t);
        tsym = t.SymbolDuration;
        tpre = t.DurationEHTSIGSymbol * NumEHTSIGSymbols + t.DurationUSIG + t.DurationRLSIG + t.DurationEHTSTF +
               t.DurationEHTLTFSymbol * NumEHTLTFSymbols;
        const double rest = (LSIGLength + 3.0) / 3.0 * 4.0 * 1000.0 - tpre;
        nsym = std::floor(rest / tsym) - PEDisambiguity;
        tpe = 4000.0 * std::floor((rest - tsym * nsym) / 4000.0);
    }
    packetExtension = tpe / 1000.0;
    txTime = std::ceil(nsym * tsym + tpre + 20000.0 + tpe) / 1000.0;
    return nsym;
}

double wlanEHTRecoveryConfig::b_validateConfig() const
{
    validateEHTLTFGI();
    double txTime, pe;
    return validateLength(txTime, pe);
}

}  // namespace ZD
