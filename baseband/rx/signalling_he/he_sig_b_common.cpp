#include "baseband/rx/signalling_he/he_sig_b_common.h"

#include <algorithm>
#include <cmath>

#include "baseband/config/formats/channel_bandwidth.h"
#include "baseband/config/formats/config_text.h"
#include "baseband/config/parameters/sigb_coding_he.h"
#include "baseband/config/ru/ru_allocation_he.h"
#include "baseband/rx/signalling/sig_symbol_tools.h"
#include "baseband/rx/signalling_he/he_sig_b_symbols.h"
#include "baseband/rx/signalling_he/sig_check_bits.h"

void heSIGBCommonFieldDecode(ZuvevuriruZedudored* instance, const ZD::coder::array<creal32_T, 2>& samples,
                             const ZD::coder::array<creal32_T, 3>& preHEEstimate, float noiseVar,
                             ZD::wlanHERecoveryConfig& cfg, ZD::coder::array<char, 2>& status, HeSIGBUserWork& work)
{
    ZD::wlan::internal::heSIGBEqualize(instance, samples, preHEEstimate, noiseVar, cfg.ChannelBandwidth,
                                       work.equalised, work.csi, work.equalise);
    ZD::wlanHESIGBCommonBitRecover(instance, work.equalised, noiseVar, work.csi, cfg, work.userBits, status,
                                   work.bits);
}

void heSIGBCommonFieldDecode(ZuvevuriruZedudored* instance, const ZD::coder::array<creal32_T, 2>& samples,
                             const ZD::coder::array<creal32_T, 3>& preHEEstimate, float noiseVar,
                             ZD::wlanHERecoveryConfig& cfg, ZD::coder::array<char, 2>& status)
{
    HeSIGBUserWork work;
    heSIGBCommonFieldDecode(instance, samples, preHEEstimate, noiseVar, cfg, status, work);
}

namespace ZD {

namespace {

bool isHEBandwidth(const coder::array<char, 2>& cbw)
{
    return config::equals(cbw, "CBW20") || config::equals(cbw, "CBW40") || config::equals(cbw, "CBW80") ||
           config::equals(cbw, "CBW160");
}

struct CommonGeometry {
    int bits = 0;
    int channels = 1;
    int subfields = 1;
    bool centre = false;
    double ndbps = 26.0;
};

CommonGeometry commonGeometry(const wlanHERecoveryConfig& cfg)
{
    CommonGeometry g;
    double nbpscs, ncbps, nsd, nss, samples, symbols, channels, subfields, crc, tail, centre;
    wlan::internal::b_heSIGBRateTable(cfg.SIGBMCS, cfg.SIGBDCM, nbpscs, ncbps, nsd, g.ndbps, nss);
    g.bits = static_cast<int>(wlan::internal::heSIGBCommonFieldInfo(wlan::internal::cbwStr2Num(cfg.ChannelBandwidth),
                                                                    g.ndbps, samples, symbols, channels, subfields, crc,
                                                                    tail, centre));
    g.channels = static_cast<int>(channels);
    g.subfields = static_cast<int>(subfields);
    g.centre = centre != 0.0;
    return g;
}

}  // namespace

void wlanHESIGBCommonBitRecover(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 3>& symbols,
                                float noiseVar, const coder::array<float, 2>& csi, wlanHERecoveryConfig& cfg,
                                coder::array<signed char, 2>& commonBits, coder::array<char, 2>& status)
{
    wlan::internal::HeSIGBUserBitsWork work;
    wlanHESIGBCommonBitRecover(instance, symbols, noiseVar, csi, cfg, commonBits, status, work);
}

void wlanHESIGBCommonBitRecover(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 3>& symbols,
                                float noiseVar, const coder::array<float, 2>& csi, wlanHERecoveryConfig& cfg,
                                coder::array<signed char, 2>& commonBits, coder::array<char, 2>& status,
                                wlan::internal::HeSIGBUserBitsWork& work)
{
    if (symbols.size(0) == 0 || !isHEBandwidth(cfg.ChannelBandwidth)) {
        commonBits.set_size(0, 1);
        config::assign(status, "AllContentChannelCRCFail");
        return;
    }
    const CommonGeometry g = commonGeometry(cfg);
    commonBits.set_size(g.bits, g.channels);
    coder::array<bool, 2>& failed = work.commonFailed;
    failed.set_size(1, g.channels);
    const int covered = 8 * g.subfields + (g.centre ? 1 : 0);
    coder::array<signed char, 1>& decoded = work.decoded;
    for (int c = 0; c < g.channels; ++c) {
        wlan::internal::heSIGBDecodeContentChannel(instance, symbols, csi, noiseVar, cfg.SIGBMCS, cfg.SIGBDCM, c,
                                                   decoded, work.channel);
        signed char* column = commonBits.data() + g.bits * c;
        for (int i = 0; i < g.bits; ++i) column[i] = i < decoded.numel() ? decoded[i] : 0;
        failed[c] = wlan::internal::sigBlockFails(decoded, 0, covered);
    }
    bool all = true, none = true;
    for (bool f : failed) {
        all = all && f;
        none = none && !f;
    }
    if (all) {
        config::assign(status, "AllContentChannelCRCFail");
        return;
    }
    wlan::internal::interpretHEMUSIGBCommonBits(commonBits, failed, cfg);
    const bool known = cfg.NumSIGBSymbols < 16.0;
    const bool cc1 = failed[0];
    const bool cc2 = g.channels > 1 && failed[1];
    if (none) {
        config::assign(status, "Success");
    } else if (cc1 && known) {
        config::assign(status, "ContentChannel1CRCFail");
    } else if (cc2 && known) {
        config::assign(status, "ContentChannel2CRCFail");
    } else if (cc1 && cfg.NumSIGBSymbols == 16.0) {
        config::assign(status, "UnknownNumUsersContentChannel1");
    } else if (cc2 && cfg.NumSIGBSymbols == 16.0) {
        config::assign(status, "UnknownNumUsersContentChannel2");
    } else {
        config::assign(status, "AllContentChannelCRCFail");
    }
}

namespace wlan::internal {

void interpretHEMUSIGBCommonBits(const coder::array<signed char, 2>& commonBits, const coder::array<bool, 2>& failed,
                                 wlanHERecoveryConfig& cfg)
{
    const CommonGeometry g = commonGeometry(cfg);
    const int channels = std::min(g.channels, static_cast<int>(failed.numel()));
    if (commonBits.size(0) < g.bits || commonBits.size(1) < channels || channels < 1) return;
    const bool wide80 = config::equals(cfg.ChannelBandwidth, "CBW80");
    const bool wide160 = config::equals(cfg.ChannelBandwidth, "CBW160");
    double centre[2] = {0.0, 0.0};
    double codes[2][4] = {};
    for (int c = 0; c < channels; ++c) {
        const signed char* column = commonBits.data() + commonBits.size(0) * c;
        if (wide80 || wide160) centre[c] = column[8 * g.subfields];
        for (int j = 0; j < g.subfields; ++j)
            codes[c][j] = bitField(column, 8 * j, 8);  // first transmitted bit least significant
    }
    int numFailed = 0, passed = 0;
    for (int c = 0; c < channels; ++c) {
        if (failed[c]) {
            ++numFailed;
        } else {
            passed = c;
        }
    }
    double base[2] = {0.0, 0.0};
    bool counted[2] = {true, channels > 1};
    int firstCounted = 0;
    cfg.AllocationIndex.set_size(1, channels * g.subfields);
    if (numFailed == 1 && channels == 2) {
        for (double& v : cfg.AllocationIndex) v = -1.0;
        for (int j = 0; j < g.subfields; ++j) cfg.AllocationIndex[passed + 2 * j] = codes[passed][j];
        if (wide80) {
            base[0] = passed == 0 ? centre[0] : 0.0;
        } else if (wide160) {
            if (passed == 0) {
                base[0] = centre[0];
                centre[1] = 0.0;
            } else {
                base[1] = centre[1];
                centre[0] = 0.0;
            }
        }
        counted[0] = passed == 0;
        counted[1] = passed == 1;
        firstCounted = passed;
    } else {
        for (int j = 0; j < g.subfields; ++j) {
            for (int c = 0; c < channels; ++c) cfg.AllocationIndex[c + channels * j] = codes[c][j];
        }
        if (wide80) {
            base[0] = centre[0];
        } else {
            base[0] = centre[0];
            base[1] = centre[1];
        }
    }
    cfg.NumUsersPerContentChannel.set_size(1, channels);
    for (double& v : cfg.NumUsersPerContentChannel) v = -1.0;
    for (int c = 0; c < channels; ++c) {
        if (!counted[c]) continue;
        bool all114 = true, all115 = true;
        double users = base[c];
        for (int j = 0; j < g.subfields; ++j) {
            all114 = all114 && codes[c][j] == 114.0;
            all115 = all115 && codes[c][j] == 115.0;
        }
        if (!all114 && !all115) {
            for (int j = 0; j < g.subfields; ++j) users += heRUAllocationUsers(codes[c][j]);
        }
        cfg.NumUsersPerContentChannel[c] = users;
    }
    if (wide80) {
        cfg.LowerCenter26ToneRU = centre[firstCounted];
        cfg.UpperCenter26ToneRU = -1.0;
    } else if (wide160) {
        cfg.LowerCenter26ToneRU = centre[0];
        cfg.UpperCenter26ToneRU = centre[1];
    } else {
        cfg.LowerCenter26ToneRU = -1.0;
        cfg.UpperCenter26ToneRU = -1.0;
    }
    if (cfg.NumSIGBSymbols < 16.0) {
        for (int c = 0; c < channels; ++c) {
            const double u = cfg.NumUsersPerContentChannel[c];
            if (u == -1.0) continue;
            const double needed =
                std::ceil((10.0 * (std::floor(u / 2.0) + std::fmod(u, 2.0)) + 21.0 * u + g.bits) / g.ndbps);
            if (needed > cfg.NumSIGBSymbols) cfg.NumUsersPerContentChannel[c] = -1.0;
        }
    }
}

}  // namespace wlan::internal

}  // namespace ZD
