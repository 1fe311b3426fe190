#include "baseband/rx/signalling_eht/eht_sig_recover.h"

#include <algorithm>
#include <vector>

#include "baseband/config/parameters/sig_coding_eht.h"
#include "baseband/rx/demod/rx_demod_state.h"
#include "baseband/rx/signalling_eht/eht_sig_common_interpretation.h"
#include "baseband/rx/signalling_eht/eht_sig_common_recover.h"
#include "baseband/rx/signalling_eht/eht_sig_content_channels.h"
#include "baseband/rx/signalling_he/sig_check_bits.h"
#include "baseband/rx/signalling_eht/eht_sig_user_interpretation.h"

namespace ZD {

namespace {

using wlan::internal::EhtSigChannelReader;
using wlan::internal::EhtSigLayout;
using wlan::type::EHTPPDUType;

constexpr int kUserBits = 22;

// The user fields read so far, in the lists the engine keeps.
struct UserList {
    std::vector<signed char>& bits;  // 22 per user
    std::vector<bool>& failed;

    explicit UserList(wlan::internal::EhtSigRecoveryWork& w) : bits(w.userBits), failed(w.userFailed)
    {
        bits.clear();
        failed.clear();
    }

    void add(const coder::array<signed char, 1>& w, int first, bool fail)
    {
        for (int i = 0; i < kUserBits; ++i) {
            const int at = first + i;
            bits.push_back(at >= 0 && at < w.numel() ? w[at] : 0);
        }
        failed.push_back(fail);
    }
    int size() const { return static_cast<int>(failed.size()); }
    void reserve(int users)
    {
        bits.reserve(static_cast<std::size_t>(kUserBits) * static_cast<std::size_t>(users));
        failed.reserve(static_cast<std::size_t>(users));
    }
};

// The user fields of one content channel: `count` users, the first inside the
// common block when `joint`.
void readChannelUsers(const coder::array<signed char, 1>& w, int nc, int count, bool joint, UserList& out)
{
    const int y = joint ? 1 : 0;
    if (count < y) return;
    if (joint) out.add(w, nc, wlan::internal::sigBlockFails(w, 0, nc + kUserBits));
    const int offset = joint ? nc + 32 : nc;
    const int pairs = (count - y) / 2;
    for (int k = 0; k < pairs; ++k) {
        const int first = offset + 54 * k;
        const bool fail = wlan::internal::sigBlockFails(w, first, 2 * kUserBits);
        out.add(w, first, fail);
        out.add(w, first + kUserBits, fail);
    }
    if ((count - y) % 2 == 1) {
        const int first = offset + 54 * pairs;
        out.add(w, first, wlan::internal::sigBlockFails(w, first, kUserBits));
    }
}

// User-field steps of both operations; false when the gate refuses.
bool recoverUsers(ZuvevuriruZedudored* instance, EhtSigChannelReader& reader, const EhtSigLayout& layout,
                  const wlanEHTRecoveryConfig& cfg, UserList& list)
{
    double a = 0.0, b = 0.0;
    bool invalid = false;
    cfg.validateConfig(a, b, invalid);
    if (invalid) return false;
    const coder::array<double, 2>& perChannel = cfg.NumUsersPerContentChannel;
    if (perChannel.numel() == 0) return false;
    const bool ofdma = layout.type == EHTPPDUType::OFDMA;
    if (ofdma) {
        for (double v : perChannel) {
            if (v == -1.0) return false;
        }
    } else {
        bool anyKnown = false;
        for (int c = 0; c < perChannel.size(1); ++c) anyKnown = anyKnown || perChannel[perChannel.size(0) * c] != -1.0;
        if (!anyKnown) return false;
    }

    bool read[2] = {true, false};
    if (cfg.CompressionMode == 0.0 || cfg.CompressionMode == 2.0) {
        bool unknown = false;
        for (int c = 0; c < layout.channels && c < perChannel.numel(); ++c) unknown = unknown || perChannel[c] == -1.0;
        if (unknown) {
            read[0] = perChannel[0] != -1.0;
            read[1] = !read[0];
        } else {
            read[1] = layout.bandwidthMHz > 20.0;
        }
    }

    wlan::internal::EhtSigRecoveryWork& w = rxDemodState(instance).ehtSig;
    wlan::internal::EhtSigCodingInfo& info = w.usersInfo;
    wlan::internal::ehtSIGCodingInfo(instance, cfg, info, w.usersCoding);
    const coder::array<double, 2>& counts = info.NumUsersPerContentChannel;
    const int nc = static_cast<int>(info.NumCommonFieldBits);
    // Room for every user field the counts announce (those that fit).
    int announced = 0;
    for (int s = 0; s < layout.subblocks && s < counts.size(0); ++s) {
        for (int c = 0; c < layout.channels && c < counts.size(1); ++c) {
            const double u = counts[s + counts.size(0) * c];
            if (read[c] && u >= 0.0 && u <= 1024.0) announced += static_cast<int>(u);
        }
    }
    list.reserve(announced);
    for (int s = 0; s < layout.subblocks; ++s) {
        for (int c = 0; c < layout.channels; ++c) {
            if (!read[c]) continue;
            // Counts the coding information does not hold do not fit the field.
            if (s >= counts.size(0) || c >= counts.size(1)) return false;
            const double u = counts[s + counts.size(0) * c];
            if (!(u >= 0.0 && u <= 1024.0)) return false;
            readChannelUsers(reader.bits(s, c), nc, static_cast<int>(u), !ofdma, list);
        }
    }

    // One subblock's users when every subblock repeats the same allocation.
    const coder::array<double, 2>& alloc = cfg.AllocationIndex;
    bool sameRows = alloc.size(0) > 0;
    for (int c = 0; c < alloc.size(1) && sameRows; ++c) {
        for (int r = 1; r < alloc.size(0); ++r)
            sameRows = sameRows && alloc[r + alloc.size(0) * c] == alloc[alloc.size(0) * c];
    }
    if (ofdma && cfg.OwnSubblockAllocation == 0.0 && sameRows && layout.subblocks > 1) {
        const int k = list.size() / layout.subblocks;
        int best = 0, bestFailures = k + 1;
        for (int s = 0; s < layout.subblocks; ++s) {
            int failures = 0;
            for (int i = 0; i < k; ++i) failures += list.failed[static_cast<std::size_t>(s * k + i)] ? 1 : 0;
            if (failures < bestFailures) {
                bestFailures = failures;
                best = s;
            }
        }
        // The best subblock's users moved to the front, the others dropped.
        if (best > 0) {
            std::copy(list.bits.begin() + kUserBits * best * k, list.bits.begin() + kUserBits * (best + 1) * k,
                      list.bits.begin());
            std::copy(list.failed.begin() + best * k, list.failed.begin() + (best + 1) * k, list.failed.begin());
        }
        list.bits.resize(static_cast<std::size_t>(kUserBits) * static_cast<std::size_t>(k));
        list.failed.resize(static_cast<std::size_t>(k));
    }
    return true;
}

void writeUserBits(const UserList& list, coder::array<signed char, 2>& userBits)
{
    userBits.set_size(kUserBits, list.size());
    for (int i = 0; i < userBits.numel(); ++i) userBits[i] = list.bits[static_cast<std::size_t>(i)];
}

bool anyClear(const UserList& list)
{
    for (bool f : list.failed) {
        if (!f) return true;
    }
    return false;
}

}  // namespace

void wlanEHTSIGUserBitRecover(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 3>& symbols, float noiseVar,
                              const wlanEHTRecoveryConfig& cfg, coder::array<signed char, 2>& userBits,
                              coder::array<bool, 2>& failed, coder::array<wlanEHTRecoveryConfig, 2>& users)
{
    const EhtSigLayout layout = wlan::internal::ehtSIGLayout(cfg, symbols.size(0));
    EhtSigChannelReader reader(instance, symbols, noiseVar, layout, cfg.EHTSIGMCS);
    UserList list(rxDemodState(instance).ehtSig);
    users.set_size(0, 0);
    const bool usable = recoverUsers(instance, reader, layout, cfg, list);
    writeUserBits(list, userBits);
    failed.set_size(1, list.size());
    for (int i = 0; i < list.size(); ++i) failed[i] = list.failed[static_cast<std::size_t>(i)];
    if (usable && anyClear(list)) wlan::internal::b_interpretEHTSIGUserBits(instance, userBits, failed, cfg, users);
}

}  // namespace ZD

void wlanEHTSIGBitRecover_mod(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 3>& symbols, float noiseVar,
                              ZD::wlanEHTRecoveryConfig& cfg, coder::array<signed char, 3>& commonBits,
                              coder::array<signed char, 2>& userBits, coder::array<bool, 3>& failed,
                              coder::array<ZD::wlanEHTRecoveryConfig, 2>& users)
{
    using namespace ZD;
    userBits.set_size(kUserBits, 0);
    users.set_size(0, 0);
    EhtSigLayout layout = wlan::internal::ehtSIGLayout(cfg, symbols.size(0));
    EhtSigChannelReader reader(instance, symbols, noiseVar, layout, cfg.EHTSIGMCS);
    if (!wlan::internal::recoverEHTSIGCommon(reader, layout, commonBits, failed)) return;
    wlan::internal::interpretEHTSIGCommonBits(instance, commonBits, failed, cfg);
    if (cfg.get_PPDUType() == EHTPPDUType::NDP) return;
    for (bool f : failed) {
        if (f) return;
    }
    UserList list(rxDemodState(instance).ehtSig);
    const bool usable = recoverUsers(instance, reader, layout, cfg, list);
    writeUserBits(list, userBits);
    failed.set_size(1, list.size(), 1);
    for (int i = 0; i < list.size(); ++i) failed[i] = list.failed[static_cast<std::size_t>(i)];
    // The interpretation reads the configuration and writes only the users.
    if (usable && anyClear(list)) wlan::internal::interpretEHTSIGUserBits(instance, userBits, failed, cfg, users);
}
