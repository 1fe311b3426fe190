#include "baseband/config/formats/recovery_config_he.h"

#include "baseband/config/formats/channel_bandwidth.h"
#include "baseband/config/parameters/sigb_coding_he.h"
#include "baseband/config/parameters/timing_he.h"

#include <cmath>
#include <string_view>

namespace ZD {

namespace {
constexpr std::string_view kBandwidthWords[] = {"CBW20", "CBW40", "CBW80", "CBW160", "Unknown"};
constexpr std::string_view kCodingWords[] = {"BCC", "LDPC", "Unknown"};
constexpr std::string_view kFormatWords[] = {"HE-SU", "HE-MU", "Unknown"};
constexpr std::string_view kPuncturingWords[] = {"Mode-1", "Mode-2", "Mode-3", "Mode-4", "None", "Unknown"};

void setUnknownRow(coder::array<double, 2>& row)
{
    row.set_size(1, 1);
    row[0] = -1.0;
}

// A text on a buffer of the caller's stack, long enough for every word of the
// completions above (a setter that completes it in place writes there); a
// longer one moves to the heap.
struct StackText {
    char buffer[16];
    coder::array<char, 2> text;

    explicit StackText(std::string_view word)
    {
        text.set(buffer, 1, static_cast<int>(sizeof buffer));
        text.set_size(1, static_cast<int>(word.size()));
        for (std::size_t i = 0; i < word.size(); ++i) text[static_cast<int>(i)] = word[i];
    }
    StackText(const StackText&) = delete;
    StackText& operator=(const StackText&) = delete;
};

// A copy of a configuration with its texts and rows on the caller's stack
// while they fit (a longer one moves to the heap): what refused HE-SIG-A bits
// put back.
struct StackCopy {
    char texts[4][16];
    double rows[2][16];
    wlanHERecoveryConfig value;

    explicit StackCopy(const wlanHERecoveryConfig& from)
    {
        value.PacketFormat.set(texts[0], 1, 16);
        value.ChannelBandwidth.set(texts[1], 1, 16);
        value.PreamblePuncturing.set(texts[2], 1, 16);
        value.ChannelCoding.set(texts[3], 1, 16);
        value.AllocationIndex.set(rows[0], 1, 16);
        value.NumUsersPerContentChannel.set(rows[1], 1, 16);
        value = from;
    }
    StackCopy(const StackCopy&) = delete;
    StackCopy& operator=(const StackCopy&) = delete;
};

std::string_view viewOf(const coder::array<char, 2>& t)
{
    return {t.data(), static_cast<std::size_t>(t.numel())};
}
}  // namespace

void wlanHERecoveryConfig::storeUnknown(const char* format)
{
    for (double* v : {&LSIGLength, &SIGBCompression, &SIGBMCS, &SIGBDCM, &NumSIGBSymbols, &STBC, &LDPCExtraSymbol,
                      &PreFECPaddingFactor, &PEDisambiguity, &GuardInterval, &HELTFType, &NumHELTFSymbols,
                      &UplinkIndication, &BSSColor, &SpatialReuse, &TXOPDuration, &HighDoppler,
                      &MidamblePeriodicity, &LowerCenter26ToneRU, &UpperCenter26ToneRU, &RUTotalSpaceTimeStreams,
                      &RUSize, &RUIndex, &STAID, &MCS, &DCM, &Beamforming, &PreHESpatialMapping,
                      &NumSpaceTimeStreams, &SpaceTimeStreamStartIndex}) {
        *v = -1.0;
    }
    setUnknownRow(AllocationIndex);
    setUnknownRow(NumUsersPerContentChannel);
    for (auto setter : {&wlanHERecoveryConfig::set_PacketFormat, &wlanHERecoveryConfig::set_ChannelBandwidth,
                        &wlanHERecoveryConfig::set_PreamblePuncturing, &wlanHERecoveryConfig::set_ChannelCoding}) {
        StackText unknown("Unknown");
        (this->*setter)(unknown.text);
    }
    config::assign(PacketFormat, format);
}

void wlanHERecoveryConfig::init()
{
    storeUnknown("HE-SU");
    config::assign(ChannelBandwidth, "CBW20");
    LSIGLength = 1000.0;
}

void wlanHERecoveryConfig::b_init()
{
    storeUnknown("HE-MU");
    config::assign(ChannelBandwidth, "CBW20");
    LSIGLength = 1000.0;
}

void wlanHERecoveryConfig::init(const coder::array<char, 2>& channelBandwidth, double lsigLength)
{
    storeUnknown("HE-SU");
    StackText cbw(viewOf(channelBandwidth));
    set_ChannelBandwidth(cbw.text);
    LSIGLength = lsigLength;
}

void wlanHERecoveryConfig::b_init(const coder::array<char, 2>& channelBandwidth, double lsigLength)
{
    storeUnknown("HE-MU");
    StackText cbw(viewOf(channelBandwidth));
    set_ChannelBandwidth(cbw.text);
    LSIGLength = lsigLength;
}

void wlanHERecoveryConfig::set_ChannelBandwidth(coder::array<char, 2>& value)
{
    config::completeInPlace(value, kBandwidthWords);
    ChannelBandwidth = value;
}

void wlanHERecoveryConfig::set_ChannelCoding(coder::array<char, 2>& value)
{
    config::completeInPlace(value, kCodingWords);
    ChannelCoding = value;
}

void wlanHERecoveryConfig::set_PacketFormat(coder::array<char, 2>& value)
{
    config::completeInPlace(value, kFormatWords);
    PacketFormat = value;
}

void wlanHERecoveryConfig::set_PreamblePuncturing(coder::array<char, 2>& value)
{
    config::completeInPlace(value, kPuncturingWords);
    PreamblePuncturing = value;
}

bool wlanHERecoveryConfig::interpretHESIGABits(const coder::array<signed char, 1>& bits)
{
    const StackCopy before(*this);
    bool failed = false;
    double txTime, pe;
    if (config::equals(PacketFormat, "HE-MU")) {
        failed = wlan::internal::interpretHEMUSIGABits(bits, *this);
        if (!failed) validateLength(txTime, pe, failed);
    } else if (config::equals(PacketFormat, "HE-SU") || config::equals(PacketFormat, "HE-EXT-SU")) {
        if (bits.numel() < 1 || bits[0] != 1) return true;
        failed = wlan::internal::interpretHESUSIGABits(bits, *this);
        if (!failed) validateLength(txTime, pe, failed);
        if (!failed && config::equals(PacketFormat, "HE-EXT-SU")) {
            failed = !((RUSize == 106.0 && MCS == 0.0) || (RUSize == 242.0 && MCS >= 0.0 && MCS <= 2.0));
        }
        if (!failed && STBC != 0.0) failed = NumSpaceTimeStreams != 2.0;
        if (!failed && DCM != 0.0) {
            failed = !((MCS == 0.0 || MCS == 1.0 || MCS == 3.0 || MCS == 4.0) && STBC == 0.0 &&
                       NumSpaceTimeStreams <= 2.0);
        }
        if (!failed && config::equals(ChannelCoding, "BCC")) {
            failed = !(RUSize <= 242.0 && NumSpaceTimeStreams <= 4.0 && MCS != 10.0 && MCS != 11.0);
        }
    } else {
        return true;  // no HE-SIG-A layout for this format
    }
    if (failed) *this = before.value;
    return failed;
}

double wlanHERecoveryConfig::getSIGBLength(double& numSIGBSymbols) const
{
    if (SIGBDCM == -1.0 || SIGBMCS == -1.0 || SIGBCompression == -1.0 || config::equals(PacketFormat, "Unknown") ||
        config::equals(ChannelBandwidth, "Unknown")) {
        numSIGBSymbols = -1.0;
        return -1.0;
    }
    double nbpscs, ncbps, nsd, ndbps, nss;
    wlan::internal::heSIGBRateTable(SIGBMCS, SIGBDCM != 0.0, nbpscs, ncbps, nsd, ndbps, nss);
    const double bw = wlan::internal::cbwStr2Num(ChannelBandwidth);
    double length, symbols, channels, subfields, crc, tail, centre;
    const double commonBits =
        wlan::internal::heSIGBCommonFieldInfo(bw, ndbps, length, symbols, channels, subfields, crc, tail, centre);
    const double numCC = NumUsersPerContentChannel.numel();
    if (SIGBCompression == 0.0) {
        bool allKnown = true;
        for (int i = 0; i < NumUsersPerContentChannel.numel(); ++i) allKnown = allKnown && NumUsersPerContentChannel[i] != -1.0;
        if (NumSIGBSymbols != 16.0) {
            numSIGBSymbols = NumSIGBSymbols;
        } else {
            numSIGBSymbols = allKnown ? wlan::internal::heNumSIGBSymbolsPerContentChannel(
                                            numCC, NumUsersPerContentChannel, commonBits, ndbps)
                                      : -1.0;
        }
        return length;
    }
    numSIGBSymbols = wlan::internal::heNumSIGBSymbolsPerContentChannel(numCC, NumUsersPerContentChannel, 0.0, ndbps);
    return 0.0;
}

double wlanHERecoveryConfig::validateConfig(double& txTime, double& packetExtension) const
{
    wlan::internal::HeTimingParameters t;
    wlan::internal::heTimingRelatedConstants(GuardInterval, HELTFType, t);
    double m = 1.0;
    double c = 0.0;
    if (config::equals(PacketFormat, "HE-MU")) {
        double nsigb;
        getSIGBLength(nsigb);
        c = t.HESIGADuration + t.RLSIGDuration + nsigb * t.HESIGBSymbolDuration;
    } else if (config::equals(PacketFormat, "HE-SU")) {
        m = 2.0;
        c = t.HESIGADuration + t.RLSIGDuration;
    } else {
        c = t.HESIGAExtRangeDuration + t.RLSIGDuration;
    }
    const double g = c + t.HESTFDuration + NumHELTFSymbols * t.HELTFSymbolDuration;
    const double r = (m + LSIGLength + 3.0) / 3.0 * 4.0 * 1000.0;
    double nma = 0.0;
    if (HighDoppler != 0.0) {
        nma = std::fmax(0.0, std::floor((r - g - (PEDisambiguity + 2.0) * t.DataSymbolDuration) /
                                        (t.DataSymbolDuration * MidamblePeriodicity +
                                         NumHELTFSymbols * t.HELTFSymbolDuration)));
    }
    const double mid = nma * NumHELTFSymbols * t.HELTFSymbolDuration;
    const double nsym = std::floor((r - g - mid) / t.DataSymbolDuration) - PEDisambiguity;
    packetExtension = std::floor((r - g - nsym * t.DataSymbolDuration - mid) / 4000.0) * 4.0;
    txTime = std::ceil(packetExtension * 1000.0 + g + 20000.0 + nsym * t.DataSymbolDuration + mid) / 1000.0;
    return nsym;
}

double wlanHERecoveryConfig::validateLength(double& txTime, double& packetExtension, bool& failed) const
{
    txTime = -1.0;
    packetExtension = -1.0;
    if (config::equals(PacketFormat, "HE-MU") && (SIGBMCS == 2.0 || SIGBMCS == 5.0) && SIGBDCM != 0.0) {
        failed = true;
        return -1.0;
    }
    const double nsym = validateConfig(txTime, packetExtension);
    failed = nsym < 0.0;
    return nsym;
}

}  // namespace ZD
