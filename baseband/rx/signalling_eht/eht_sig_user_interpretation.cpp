#include "baseband/rx/signalling_eht/eht_sig_user_interpretation.h"

#include <vector>

#include "baseband/config/parameters/sig_coding_eht.h"
#include "baseband/config/ru/allocation_info_eht.h"
#include "baseband/config/ru/allocation_memo_eht.h"
#include "baseband/config/ru/ru_allocation_eht.h"
#include "baseband/rx/demod/rx_demod_state.h"
#include "baseband/rx/signalling/sig_symbol_tools.h"

namespace ZD::wlan::internal {

int ehtSpatialConfigurationStreams(int n, int v, int streams[8])
{
    auto set = [streams](std::initializer_list<int> l) {
        int i = 0;
        for (int x : l) streams[i++] = x;
        return i;
    };
    switch (n) {
        case 2:
            if (v <= 3) return set({v + 1, 1});
            if (v <= 6) return set({v - 2, 2});
            if (v <= 8) return set({v - 4, 3});
            return set({4, 4});
        case 3:
            if (v <= 3) return set({v + 1, 1, 1});
            if (v <= 6) return set({v - 2, 2, 1});
            if (v <= 8) return set({v - 4, 3, 1});
            if (v >= 10 && v <= 12) return set({v - 8, 2, 2});
            return set({3, 3, 2});
        case 4:
            if (v <= 3) return set({v + 1, 1, 1, 1});
            if (v <= 6) return set({v - 2, 2, 1, 1});
            if (v == 7) return set({3, 3, 1, 1});
            if (v == 20) return set({2, 2, 2, 2});
            return set({v - 8, 2, 2, 1});
        case 5:
            if (v <= 3) return set({v + 1, 1, 1, 1, 1});
            if (v <= 5) return set({v - 2, 2, 1, 1, 1});
            return set({2, 2, 2, 1, 1});
        case 6:
            if (v <= 2) return set({v + 1, 1, 1, 1, 1, 1});
            return set({2, 2, 1, 1, 1, 1});
        case 7:
            return set({v + 1, 1, 1, 1, 1, 1, 1});
        default:
            return set({1, 1, 1, 1, 1, 1, 1, 1});
    }
}

namespace {

using wlan::type::EHTPPDUType;

void interpret(ZuvevuriruZedudored* instance, const coder::array<signed char, 2>& userBits, const bool* failed,
               int numFlags, const wlanEHTRecoveryConfig& cfg, coder::array<wlanEHTRecoveryConfig, 2>& users)
{
    users.set_size(0, 0);
    EhtSigRecoveryWork& w = rxDemodState(instance).ehtSig;
    const EHTPPDUType type = cfg.get_PPDUType();
    const coder::array<double, 2>& perChannel = cfg.NumUsersPerContentChannel;
    if (type == EHTPPDUType::OFDMA) {
        for (double v : perChannel) {
            if (v == -1.0) return;
        }
    } else {
        bool anyKnown = false;
        for (int c = 0; c < perChannel.size(1); ++c) anyKnown = anyKnown || perChannel[perChannel.size(0) * c] != -1.0;
        if (!anyKnown) return;
    }
    const int numUsers = userBits.size(1);
    if (userBits.size(0) < 22 || numFlags != numUsers) return;
    bool anyClear = false;
    for (int u = 0; u < numUsers; ++u) anyClear = anyClear || !failed[u];
    if (!anyClear) return;

    // The allocation as the engine holds it; the coding information below
    // may read another one, after which it is looked up again.
    const EhtAllocationSummary* allocation = nullptr;
    std::vector<EhtSigUserPlacement>& place = w.place;
    place.assign(static_cast<std::size_t>(numUsers), EhtSigUserPlacement{});
    if (type == EHTPPDUType::OFDMA) {
        const coder::array<double, 2>& a = cfg.AllocationIndex;
        const int rows = a.size(0);
        bool equalRows = true;
        for (int c = 0; c < a.size(1) && equalRows; ++c) {
            for (int r = 1; r < rows; ++r) equalRows = equalRows && a[r + rows * c] == a[rows * c];
        }
        coder::array<double, 2>& row = w.allocationRow;
        const bool asOne = rows <= 1 || equalRows;
        if (!asOne) {
            row.set_size(1, 4 * rows);
            for (int k = 0; k < rows; ++k) {
                for (int j = 0; j < 4; ++j) {
                    const int col = 4 * k + j;
                    row[col] = col < a.size(1) ? a[k + rows * col] : -1.0;
                }
            }
        }
        auto lookUp = [&] { return asOne ? &e_ehtAllocationInfo(instance, a) : &ehtAllocationInfo(instance, row); };
        allocation = lookUp();
        const int numRUs = static_cast<int>(allocation->NumRUs);
        if (numRUs <= 0 || allocation->NumUsersPerRU.numel() < numRUs) return;
        std::vector<int>& firstUser = w.firstUser;
        firstUser.assign(static_cast<std::size_t>(numRUs), 0);
        int total = 0;
        for (int r = 0; r < numRUs; ++r) {
            firstUser[static_cast<std::size_t>(r)] = total + 1;
            total += static_cast<int>(allocation->NumUsersPerRU[r]);
        }
        // The coding information may reduce the allocation of its copy.
        w.config = cfg;
        coder::array<cell_wrap_7, 2>& lists = w.userLists;
        ehtSIGCodingInfo(instance, w.config, w.interpretationInfo, lists, w.interpretationCoding);
        allocation = lookUp();
        std::vector<int>& order = w.order;
        order.clear();
        std::vector<bool>& seen = w.seen;
        seen.assign(static_cast<std::size_t>(total) + 1, false);
        const int subblocks = lists.size(0);
        for (int s = 0; s < subblocks; ++s) {
            for (int c = 0; c < lists.size(1); ++c) {
                for (double y : lists[s + subblocks * c].f1) {
                    const int q = static_cast<int>(y);
                    if (q < 1 || q > total) return;
                    if (!seen[static_cast<std::size_t>(q)]) {
                        seen[static_cast<std::size_t>(q)] = true;
                        order.push_back(q);
                    }
                }
            }
        }
        if (static_cast<int>(order.size()) != numUsers) return;
        for (int u = 0; u < numUsers; ++u) {
            const int q = order[static_cast<std::size_t>(u)];
            int r = 0;
            while (r + 1 < numRUs && firstUser[static_cast<std::size_t>(r + 1)] <= q) ++r;
            place[static_cast<std::size_t>(u)] = {r, static_cast<int>(allocation->NumUsersPerRU[r]),
                                                  q - firstUser[static_cast<std::size_t>(r)] + 1};
        }
    } else {
        const bool dup = type == EHTPPDUType::SU && bitField(userBits.data(), 11, 4) == 14.0;
        EhtAllocationSummary& whole = ehtAllocationMemo(instance).wholeBand;
        b_ehtAllocationInfo(instance, cfg.ChannelBandwidth, cfg.NumNonOFDMAUsers, cfg.PuncturedChannelInfo, dup,
                            whole);
        allocation = &whole;
        if (allocation->RUIndices.numel() < 1 || allocation->RUSizes.numel() < 1) return;
        for (int u = 0; u < numUsers; ++u) place[static_cast<std::size_t>(u)] = {0, numUsers, u + 1};
    }

    int k = 0;
    for (int u = 0; u < numUsers; ++u) k += failed[u] ? 0 : 1;
    using Fields = EhtSigUserFields;
    std::vector<Fields>& parsed = w.parsed;
    parsed.assign(static_cast<std::size_t>(numUsers), Fields{});
    for (int u = 0; u < numUsers; ++u) {
        const signed char* b = userBits.data() + userBits.size(0) * u;
        const EhtSigUserPlacement& p = place[static_cast<std::size_t>(u)];
        Fields f{bitField(b, 11, 4), 0.0, 0.0, 1.0, 0.0, 0.0};
        const bool muMIMO = type == EHTPPDUType::OFDMA ? p.users > 1 : numUsers >= 2;
        if (muMIMO) {
            int list[8];
            const int length = ehtSpatialConfigurationStreams(p.users, static_cast<int>(bitField(b, 16, 6)), list);
            // A position past the RU's stream list does not fit the signalling.
            if (p.position > length) return;
            f.coding = b[15];
            for (int i = 0; i < length; ++i) f.total += list[i];
            for (int i = 0; i + 1 < p.position; ++i) f.start += list[i];
            f.streams = list[p.position - 1];
        } else {
            f.coding = b[21];
            f.streams = bitField(b, 16, 4) + 1.0;
            f.total = f.streams;
            f.beamformed = b[20];
        }
        // A passing user whose RU would carry no or more than eight streams
        // does not fit the signalling.
        if (!failed[u] && (f.streams < 1.0 || f.total > 8.0)) return;
        parsed[static_cast<std::size_t>(u)] = f;
    }

    users.set_size(1, k);
    int j = 0;
    for (int u = 0; u < numUsers; ++u) {
        if (failed[u]) continue;
        const signed char* b = userBits.data() + userBits.size(0) * u;
        const Fields& f = parsed[static_cast<std::size_t>(u)];
        const int ru = place[static_cast<std::size_t>(u)].ru;
        wlanEHTRecoveryConfig& user = users[j++];
        user = cfg;
        user.STAID = bitField(b, 0, 11);
        user.MCS = f.mcs;
        user.ChannelCoding =
            f.coding != 0 ? wlan::type::RecoveredChannelCoding::LDPC : wlan::type::RecoveredChannelCoding::BCC;
        user.NumSpaceTimeStreams = f.streams;
        user.SpaceTimeStreamStartIndex = f.start;
        user.RUTotalSpaceTimeStreams = f.total;
        user.Beamforming = f.beamformed;
        user.RUSize = allocation->RUSizes[ru].f1;
        user.RUIndex = allocation->RUIndices[ru].f1;
    }
}

}  // namespace

void interpretEHTSIGUserBits(ZuvevuriruZedudored* instance, const coder::array<signed char, 2>& userBits,
                             const coder::array<bool, 3>& failed, const wlanEHTRecoveryConfig& cfg,
                             coder::array<wlanEHTRecoveryConfig, 2>& users)
{
    interpret(instance, userBits, failed.data(), failed.numel(), cfg, users);
}

void b_interpretEHTSIGUserBits(ZuvevuriruZedudored* instance, const coder::array<signed char, 2>& userBits,
                               const coder::array<bool, 2>& failed, const wlanEHTRecoveryConfig& cfg,
                               coder::array<wlanEHTRecoveryConfig, 2>& users)
{
    interpret(instance, userBits, failed.data(), failed.numel(), cfg, users);
}

}  // namespace ZD::wlan::internal
