// HE-SIG-A bits into the HE recovery configuration, one layout for HE SU and
// extended-range SU PPDUs and one for HE MU PPDUs.
#include "baseband/config/formats/recovery_config_he.h"

#include "baseband/config/parameters/ltf_symbol_counts.h"

#include <cmath>

namespace ZD::wlan::internal {

namespace {

// Bits a .. b, least significant first. Missing bits read as 0.
double field(const coder::array<signed char, 1>& bits, int a, int b)
{
    double v = 0.0;
    for (int i = a; i <= b; ++i) {
        if (i < bits.numel() && bits[i] != 0) v += std::ldexp(1.0, i - a);
    }
    return v;
}

double paddingFactor(double value)
{
    return value == 0.0 ? 4.0 : value;
}

}  // namespace

bool interpretHESUSIGABits(const coder::array<signed char, 1>& bits, wlanHERecoveryConfig& cfg)
{
    const bool extendedRange = config::equals(cfg.PacketFormat, "HE-EXT-SU");
    // Bits that do not describe a PPDU leave the configuration as it was:
    // an MCS above 11, or an extended-range PPDU wider than its 106-tone RU
    // or with more than two space-time streams.
    const double mcs = field(bits, 3, 6);
    const double streamBits = field(bits, 41, 41) != 0.0 ? field(bits, 23, 24) : field(bits, 23, 25);
    if (mcs > 11.0 || (extendedRange && (field(bits, 19, 20) > 1.0 || streamBits + 1.0 > 2.0))) return true;
    cfg.PreHESpatialMapping = field(bits, 1, 1) == 0.0 ? 1.0 : 0.0;
    cfg.UplinkIndication = field(bits, 2, 2);
    cfg.MCS = mcs;
    cfg.DCM = field(bits, 7, 7);
    cfg.BSSColor = field(bits, 8, 13);
    cfg.SpatialReuse = field(bits, 15, 18);
    const double bandwidth = field(bits, 19, 20);
    bool upper106 = false;
    if (extendedRange) {
        upper106 = bandwidth == 1.0;
        config::assign(cfg.ChannelBandwidth, "CBW20");
    } else {
        constexpr const char* kWidths[4] = {"CBW20", "CBW40", "CBW80", "CBW160"};
        config::assign(cfg.ChannelBandwidth, kWidths[static_cast<int>(bandwidth)]);
    }
    const double giLtf = field(bits, 21, 22);
    const bool dcmAndSTBC = field(bits, 7, 7) == 1.0 && field(bits, 35, 35) == 1.0;
    cfg.STBC = field(bits, 35, 35);
    if (giLtf == 0.0) {
        cfg.GuardInterval = 0.8;
        cfg.HELTFType = 1.0;
    } else if (giLtf == 1.0) {
        cfg.GuardInterval = 0.8;
        cfg.HELTFType = 2.0;
    } else if (giLtf == 2.0) {
        cfg.GuardInterval = 1.6;
        cfg.HELTFType = 2.0;
    } else if (dcmAndSTBC) {
        cfg.GuardInterval = 0.8;
        cfg.HELTFType = 4.0;
        cfg.DCM = 0.0;
        cfg.STBC = 0.0;
    } else {
        cfg.GuardInterval = 3.2;
        cfg.HELTFType = 4.0;
    }
    cfg.HighDoppler = field(bits, 41, 41);
    if (cfg.HighDoppler != 0.0) {
        cfg.NumSpaceTimeStreams = field(bits, 23, 24) + 1.0;
        cfg.MidamblePeriodicity = field(bits, 25, 25) == 1.0 ? 20.0 : 10.0;
    } else {
        cfg.NumSpaceTimeStreams = field(bits, 23, 25) + 1.0;
        cfg.MidamblePeriodicity = -1.0;
    }
    cfg.NumHELTFSymbols = numDataLTFSymbols(cfg.NumSpaceTimeStreams);
    cfg.TXOPDuration = field(bits, 26, 32);
    config::assign(cfg.ChannelCoding, field(bits, 33, 33) == 1.0 ? "LDPC" : "BCC");
    cfg.LDPCExtraSymbol = field(bits, 34, 34);
    cfg.Beamforming = field(bits, 36, 36);
    cfg.PreFECPaddingFactor = paddingFactor(field(bits, 37, 38));
    cfg.PEDisambiguity = field(bits, 39, 39);
    cfg.RUIndex = 1.0;
    if (upper106) {
        cfg.RUSize = 106.0;
        cfg.RUIndex = 2.0;
    } else if (config::equals(cfg.ChannelBandwidth, "CBW20")) {
        cfg.RUSize = 242.0;
    } else if (config::equals(cfg.ChannelBandwidth, "CBW40")) {
        cfg.RUSize = 484.0;
    } else if (config::equals(cfg.ChannelBandwidth, "CBW80")) {
        cfg.RUSize = 996.0;
    } else {
        cfg.RUSize = 1992.0;
    }
    cfg.AllocationIndex.set_size(1, 1);
    cfg.AllocationIndex[0] = -1.0;
    cfg.LowerCenter26ToneRU = -1.0;
    cfg.UpperCenter26ToneRU = -1.0;
    cfg.NumUsersPerContentChannel.set_size(1, 1);
    cfg.NumUsersPerContentChannel[0] = -1.0;
    return false;
}

bool interpretHEMUSIGABits(const coder::array<signed char, 1>& bits, wlanHERecoveryConfig& cfg)
{
    // Bits that do not describe a PPDU leave the configuration as it was: a
    // SIG-B MCS above 5, more than eight users of a compressed SIG-B, or a
    // reserved HE-LTF symbol count.
    const double sigbMCS = field(bits, 1, 3);
    const double compression = field(bits, 22, 22);
    const double v = field(bits, 18, 21);
    const double highDoppler = field(bits, 25, 25);
    const double ltfs = highDoppler != 0.0 ? field(bits, 34, 35) : field(bits, 34, 36);
    if (sigbMCS >= 6.0 || (compression != 0.0 && v + 1.0 > 8.0) || ltfs > (highDoppler != 0.0 ? 2.0 : 4.0)) {
        return true;
    }
    cfg.UplinkIndication = field(bits, 0, 0);
    cfg.SIGBMCS = sigbMCS;
    cfg.SIGBDCM = field(bits, 4, 4);
    cfg.BSSColor = field(bits, 5, 10);
    cfg.SpatialReuse = field(bits, 11, 14);
    constexpr const char* kWidths[8] = {"CBW20", "CBW40", "CBW80", "CBW160", "CBW80", "CBW80", "CBW160", "CBW160"};
    constexpr const char* kPuncturing[8] = {"None", "None", "None", "None", "Mode-1", "Mode-2", "Mode-3", "Mode-4"};
    const int bw = static_cast<int>(field(bits, 15, 17));
    config::assign(cfg.ChannelBandwidth, kWidths[bw]);
    config::assign(cfg.PreamblePuncturing, kPuncturing[bw]);
    cfg.SIGBCompression = compression;
    const int subchannels = bw == 0 ? 1 : bw == 1 ? 2 : (bw == 2 || bw == 4 || bw == 5) ? 4 : 8;
    if (cfg.SIGBCompression != 0.0) {
        const double users = v + 1.0;
        cfg.NumSIGBSymbols = -1.0;
        const double base = subchannels == 1 ? 191.0 : subchannels == 2 ? 199.0 : subchannels == 4 ? 207.0 : 215.0;
        cfg.AllocationIndex.set_size(1, 1);
        cfg.AllocationIndex[0] = base + users;
        if (subchannels == 1) {
            cfg.NumUsersPerContentChannel.set_size(1, 1);
            cfg.NumUsersPerContentChannel[0] = users;
        } else {
            cfg.NumUsersPerContentChannel.set_size(1, 2);
            cfg.NumUsersPerContentChannel[0] = std::ceil(users / 2.0);
            cfg.NumUsersPerContentChannel[1] = users - std::ceil(users / 2.0);
        }
    } else {
        cfg.NumSIGBSymbols = v + 1.0;
        cfg.AllocationIndex.set_size(1, subchannels);
        for (int i = 0; i < subchannels; ++i) cfg.AllocationIndex[i] = -1.0;
        const int channels = subchannels == 1 ? 1 : 2;
        cfg.NumUsersPerContentChannel.set_size(1, channels);
        for (int i = 0; i < channels; ++i) cfg.NumUsersPerContentChannel[i] = -1.0;
    }
    constexpr double kGI[4] = {0.8, 0.8, 1.6, 3.2};
    constexpr double kLTF[4] = {4, 2, 2, 4};
    const int giLtf = static_cast<int>(field(bits, 23, 24));
    cfg.GuardInterval = kGI[giLtf];
    cfg.HELTFType = kLTF[giLtf];
    cfg.HighDoppler = highDoppler;
    cfg.TXOPDuration = field(bits, 26, 32);
    constexpr double kLTFs[5] = {1, 2, 4, 6, 8};
    cfg.NumHELTFSymbols = kLTFs[static_cast<int>(ltfs)];
    if (cfg.HighDoppler != 0.0) {
        cfg.MidamblePeriodicity = field(bits, 36, 36) == 1.0 ? 20.0 : 10.0;
    } else {
        cfg.MidamblePeriodicity = -1.0;
    }
    cfg.LDPCExtraSymbol = field(bits, 37, 37);
    cfg.STBC = field(bits, 38, 38);
    cfg.PreFECPaddingFactor = paddingFactor(field(bits, 39, 40));
    cfg.PEDisambiguity = field(bits, 41, 41);
    return false;
}

}  // namespace ZD::wlan::internal
