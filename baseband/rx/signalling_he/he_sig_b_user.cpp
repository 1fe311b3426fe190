#include "baseband/rx/signalling_he/he_sig_b_user.h"

#include <cmath>
#include <vector>

#include "baseband/config/formats/channel_bandwidth.h"
#include "baseband/config/formats/config_text.h"
#include "baseband/config/parameters/sigb_coding_he.h"
#include "baseband/rx/signalling_he/he_sig_b_symbols.h"
#include "baseband/rx/signalling_he/sig_check_bits.h"

void heSIGBUserFieldDecode(ZuvevuriruZedudored* instance, const ZD::coder::array<creal32_T, 2>& samples,
                           const ZD::coder::array<creal32_T, 3>& preHEEstimate, float noiseVar,
                           const ZD::wlanHERecoveryConfig& cfg, HeSIGBUserWork& work,
                           ZD::coder::array<bool, 2>& failed, ZD::coder::array<ZD::wlanHERecoveryConfig, 2>& users)
{
    ZD::wlan::internal::heSIGBEqualize(instance, samples, preHEEstimate, noiseVar, cfg.ChannelBandwidth,
                                       work.equalised, work.csi, work.equalise);
    ZD::wlanHESIGBUserBitRecover(instance, work.equalised, noiseVar, work.csi, cfg, work.userBits, failed, users,
                                 work.bits);
}

void heSIGBUserFieldDecode(ZuvevuriruZedudored* instance, const ZD::coder::array<creal32_T, 2>& samples,
                           const ZD::coder::array<creal32_T, 3>& preHEEstimate, float noiseVar,
                           const ZD::wlanHERecoveryConfig& cfg, ZD::coder::array<bool, 2>& failed,
                           ZD::coder::array<ZD::wlanHERecoveryConfig, 2>& users)
{
    HeSIGBUserWork work;
    heSIGBUserFieldDecode(instance, samples, preHEEstimate, noiseVar, cfg, work, failed, users);
}

namespace ZD {

namespace {

constexpr int kUserBits = 21;
// More user fields than any allocation of 160 MHz signals in one content channel.
constexpr double kMaxUsersPerChannel = 64.0;

// One user field's bits (missing ones read as 0) and check outcome.
void addField(wlan::internal::HeSIGBUserBitsWork& work, const coder::array<signed char, 1>& w, int first, bool fail)
{
    for (int i = 0; i < kUserBits; ++i) work.fieldBits.push_back(first + i < w.numel() ? w[first + i] : 0);
    work.fieldFailed.push_back(fail ? 1 : 0);
}

}  // namespace

void wlanHESIGBUserBitRecover(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 3>& symbols, float noiseVar,
                              const coder::array<float, 2>& csi, const wlanHERecoveryConfig& cfg,
                              coder::array<signed char, 2>& userBits, coder::array<bool, 2>& failed,
                              coder::array<wlanHERecoveryConfig, 2>& users)
{
    wlan::internal::HeSIGBUserBitsWork work;
    wlanHESIGBUserBitRecover(instance, symbols, noiseVar, csi, cfg, userBits, failed, users, work);
}

void wlanHESIGBUserBitRecover(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 3>& symbols, float noiseVar,
                              const coder::array<float, 2>& csi, const wlanHERecoveryConfig& cfg,
                              coder::array<signed char, 2>& userBits, coder::array<bool, 2>& failed,
                              coder::array<wlanHERecoveryConfig, 2>& users, wlan::internal::HeSIGBUserBitsWork& work)
{
    if (symbols.size(0) == 0) {
        userBits.set_size(0, 1);
        failed.set_size(0, 1);
        users.set_size(0, 0);
        return;
    }
    const int channels = config::equals(cfg.ChannelBandwidth, "CBW20") ? 1 : 2;
    double nbpscs, ncbps, nsd, ndbps, nss, samples, nsym, ncc, subfields, crc, tail, centre;
    wlan::internal::b_heSIGBRateTable(cfg.SIGBMCS, cfg.SIGBDCM, nbpscs, ncbps, nsd, ndbps, nss);
    int commonBits = static_cast<int>(wlan::internal::heSIGBCommonFieldInfo(
        wlan::internal::cbwStr2Num(cfg.ChannelBandwidth), ndbps, samples, nsym, ncc, subfields, crc, tail, centre));
    coder::array<bool, 2>& unknown = work.unknown;
    unknown.set_size(1, channels);
    double count[2] = {-1.0, -1.0};
    for (int c = 0; c < channels; ++c) {
        count[c] = c < cfg.NumUsersPerContentChannel.numel() ? cfg.NumUsersPerContentChannel[c] : -1.0;
        unknown[c] = false;
    }
    if (cfg.SIGBCompression == 0.0) {
        for (int c = 0; c < channels; ++c) unknown[c] = count[c] == -1.0;
    } else {
        commonBits = 0;
    }

    work.fieldBits.clear();
    work.fieldFailed.clear();
    coder::array<signed char, 1>& w = work.decoded;
    bool fits = true;
    for (int c = 0; c < channels; ++c) {
        if (unknown[c]) continue;
        const double n = count[c];
        // A count that is no whole number of user fields does not fit the field.
        if (!(n >= 0.0 && n <= kMaxUsersPerChannel && n == std::floor(n))) {
            fits = false;
            continue;
        }
        wlan::internal::heSIGBDecodeContentChannel(instance, symbols, csi, noiseVar, cfg.SIGBMCS, cfg.SIGBDCM, c, w,
                                                   work.channel);
        const int users = static_cast<int>(n);
        const int pairs = users / 2;
        for (int p = 0; p < pairs; ++p) {
            const int first = commonBits + 52 * p;
            const bool fail = wlan::internal::sigBlockFails(w, first, 2 * kUserBits);
            addField(work, w, first, fail);
            addField(work, w, first + kUserBits, fail);
        }
        if (users % 2 == 1) {
            const int first = commonBits + 52 * pairs;
            addField(work, w, first, wlan::internal::sigBlockFails(w, first, kUserBits));
        }
    }
    const int total = static_cast<int>(work.fieldFailed.size());
    userBits.set_size(kUserBits, total);
    for (int i = 0; i < userBits.numel(); ++i) userBits[i] = work.fieldBits[static_cast<std::size_t>(i)];
    failed.set_size(1, total);
    bool all = total > 0;
    for (int i = 0; i < total; ++i) {
        failed[i] = work.fieldFailed[static_cast<std::size_t>(i)] != 0 || !fits;
        all = all && failed[i];
    }
    users.set_size(0, 0);
    if (all) return;
    coder::array<bool, 2>& decodable = work.decodable;
    wlan::internal::interpretHEMUSIGBUserBits(userBits, unknown, failed, cfg, users, decodable, work.interpret);
    for (int i = 0; i < total; ++i) failed[i] = failed[i] || !decodable[i];
}

}  // namespace ZD
