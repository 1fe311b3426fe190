// HE-SIG-B user fields onto their RUs: the RU allocation (with lost codes of a
// failed content channel replaced by substitutes derived from the surviving
// one), the user numbers every content channel carries, and the subfields of
// every user field.
#include "baseband/rx/signalling_he/he_sig_b_user.h"

#include <vector>

#include "baseband/config/formats/channel_bandwidth.h"
#include "baseband/config/formats/config_text.h"
#include "baseband/config/parameters/sigb_coding_he.h"
#include "baseband/config/ru/ru_allocation_he.h"
#include "baseband/rx/signalling/sig_symbol_tools.h"

namespace ZD::wlan::internal {

// Writes how the users of one shared RU split their streams and returns the number of entries,
// which bounds the caller's position index. The values of f fall into runs in which the first
// user's count rises by one: three users with f = 5 take f - 2 = 3 and give {3, 2, 1}. An f past
// the last run gets the last split, and a user count outside 2 to 7 gets eight single streams.
int heSpatialConfigurationStreams(int numUsers, int f, int streams[8])
{
    auto set = [streams](std::initializer_list<int> l) {
        int i = 0;
        for (int x : l) streams[i++] = x;
        return i;
    };
    switch (numUsers) {
        case 2:
            if (f <= 3) return set({f + 1, 1});
            if (f <= 6) return set({f - 2, 2});
            if (f <= 8) return set({f - 4, 3});
            return set({4, 4});
        case 3:
            if (f <= 3) return set({f + 1, 1, 1});
            if (f <= 6) return set({f - 2, 2, 1});
            if (f <= 8) return set({f - 4, 3, 1});
            if (f <= 11) return set({f - 7, 2, 2});
            return set({3, 3, 2});
        case 4:
            if (f <= 3) return set({f + 1, 1, 1, 1});
            if (f <= 6) return set({f - 2, 2, 1, 1});
            if (f == 7) return set({3, 3, 1, 1});
            if (f <= 9) return set({f - 6, 2, 2, 1});
            return set({2, 2, 2, 2});
        case 5:
            if (f <= 3) return set({f + 1, 1, 1, 1, 1});
            if (f <= 5) return set({f - 2, 2, 1, 1, 1});
            return set({2, 2, 2, 1, 1});
        case 6:
            if (f <= 2) return set({f + 1, 1, 1, 1, 1, 1});
            return set({2, 2, 1, 1, 1, 1});
        case 7:
            // Nothing limits f here: f = 1 gives 2 + 6 = 8 streams, but f = 2 gives 9, which the
            // caller turns away by its limit on the total.
            return set({f + 1, 1, 1, 1, 1, 1, 1});
        default:
            return set({1, 1, 1, 1, 1, 1, 1, 1});
    }
}

namespace {

// Derives the lost half of a code pair from the surviving half: 200 to 207 give 114, 208 to 223
// give 115, 114 and 115 are repeated, and everything else gives 113.
double substitute(double code)
{
    if (code >= 200.0 && code <= 207.0) return 114.0;
    if (code >= 208.0 && code <= 223.0) return 115.0;
    if (code == 114.0 || code == 115.0) return code;
    return 113.0;
}

}  // namespace

void interpretHEMUSIGBUserBits(const coder::array<signed char, 2>& userBits, const coder::array<bool, 2>& unknown,
                               const coder::array<bool, 2>& failed, const wlanHERecoveryConfig& cfg,
                               coder::array<wlanHERecoveryConfig, 2>& users, coder::array<bool, 2>& decodable)
{
    HeSIGBInterpretWork work;
    interpretHEMUSIGBUserBits(userBits, unknown, failed, cfg, users, decodable, work);
}

// Two numberings meet here. The columns of userBits, failed, users and decodable follow the order
// of the received fields, while keep, userRU, usersInRU, positionInRU and muMIMO are indexed by
// user number minus one; order links the two. The RU table comes first, then the user numbers per
// channel, then the subfields. An early return leaves users empty and all decodable flags false.
void interpretHEMUSIGBUserBits(const coder::array<signed char, 2>& userBits, const coder::array<bool, 2>& unknown,
                               const coder::array<bool, 2>& failed, const wlanHERecoveryConfig& cfg,
                               coder::array<wlanHERecoveryConfig, 2>& users, coder::array<bool, 2>& decodable,
                               HeSIGBInterpretWork& work)
{
    const int n = userBits.size(1);
    decodable.set_size(1, n);
    for (bool& d : decodable) d = false;
    users.set_size(1, 0);
    // Bit 20 is the last one read below, so a column needs 21 rows, and failed must hold one flag
    // per column.
    if (n == 0 || userBits.size(0) < 21 || failed.numel() != n) return;
    const double bandwidth = cbwStr2Num(cfg.ChannelBandwidth);
    const int q = static_cast<int>(bandwidth / 20.0);
    const bool unknown1 = unknown.numel() > 0 && unknown[0];
    const bool unknown2 = unknown.numel() > 1 && unknown[1];
    const bool someUnknown = unknown1 || unknown2;

    const std::size_t fields = static_cast<std::size_t>(n);
    std::vector<unsigned char>& keep = work.keep;
    std::vector<int>& userRU = work.userRU;  // 0-based RU of user number u
    std::vector<int>& usersInRU = work.usersInRU;
    std::vector<int>& positionInRU = work.positionInRU;
    std::vector<unsigned char>& muMIMO = work.muMIMO;
    keep.assign(fields, 1);
    userRU.assign(fields, 0);
    usersInRU.assign(fields, 0);
    positionInRU.assign(fields, 0);
    muMIMO.assign(fields, 0);
    coder::array<double, 2>& ruIndices = work.indices;
    coder::array<double, 2>& ruSizes = work.sizes;
    coder::array<double, 2>& usersPerRU = work.usersPerRU;
    int numRUs = 0;
    coder::array<double, 2>& list1 = work.list1;
    coder::array<double, 2>& list2 = work.list2;

    if (cfg.SIGBCompression != 0.0) {
        if (cfg.AllocationIndex.numel() != 1) return;
        for (int u = 0; u < n; ++u) {
            usersInRU[static_cast<std::size_t>(u)] = n;
            positionInRU[static_cast<std::size_t>(u)] = u + 1;
            muMIMO[static_cast<std::size_t>(u)] = n >= 2 ? 1 : 0;
        }
        double rus = 0.0;
        b_heAllocationInfo(cfg.AllocationIndex, ruIndices, ruSizes, usersPerRU, rus);
        numRUs = static_cast<int>(rus);
        bool allFailed = true;
        for (bool f : failed) allFailed = allFailed && f;
        // Compression gives up only when all fields failed. Otherwise failed fields are
        // interpreted too, because the final loop ignores failed in this mode.
        if (allFailed) return;
        const bool noCentre[2] = {false, false};
        heSIGBUsersPerChannel(bandwidth, cfg.SIGBCompression, cfg.AllocationIndex, noCentre, list1, list2);
    } else {
        const coder::array<double, 2>& codes = cfg.AllocationIndex;
        if (codes.numel() != q || (q != 1 && q != 2 && q != 4 && q != 8)) return;
        const double lower = cfg.LowerCenter26ToneRU, upper = cfg.UpperCenter26ToneRU;
        // The centre 26-tone RU values of the channel (at most two).
        double centreValues[2] = {0.0, 0.0};
        int centreCount = 1;
        coder::array<double, 2>& working = work.working;
        working = codes;
        if (someUnknown) {
            if (q == 1 || (unknown1 && unknown2)) return;
            // Codes alternate between the two content channels, the first at even positions and
            // the second at odd ones. With channel 1 lost at q = 8, the survivors are positions 1,
            // 3, 5 and 7.
            const int known = unknown1 ? 1 : 0;  // 0-based position of the first known code
            // At most four known codes: one of every two of at most eight.
            double knownCodes[4];
            int knownCount = 0;
            for (int i = known; i < q; i += 2) knownCodes[knownCount++] = codes[i];
            // The lower value counts only if channel 1 survived and the upper one only if channel
            // 2 did; a value from a lost channel is treated as absent.
            if (q == 4) {
                centreValues[0] = unknown2 ? lower : 0.0;
            } else if (q == 8) {
                centreCount = 2;
                centreValues[0] = unknown2 ? lower : 0.0;
                centreValues[1] = unknown2 ? 0.0 : upper;
            }
            if (q == 4) {
                // At q = 4 a surviving 114 becomes 113 before pairing, since substitute would
                // otherwise repeat the 114 in the lost position.
                for (int i = 0; i < knownCount; ++i) knownCodes[i] = knownCodes[i] == 114.0 ? 113.0 : knownCodes[i];
            }
            for (double& v : working) v = 113.0;
            // With channel 2 lost at q = 4 and codes 200 and 113 surviving, working becomes {200,
            // 114, 113, 113}.
            for (int i = 0; i < knownCount; ++i) {
                working[known + 2 * i] = knownCodes[i];
                working[(1 - known) + 2 * i] = substitute(knownCodes[i]);
            }
        } else if (q == 8) {
            centreCount = 2;
            centreValues[0] = lower;
            centreValues[1] = upper;
        } else if (q == 4) {
            centreValues[0] = lower;
        }
        coder::array<bool, 2>& centre = work.centre;
        centre.set_size(1, centreCount);
        for (int i = 0; i < centreCount; ++i) centre[i] = centreValues[i] != 0.0;
        double rus = 0.0;
        c_heAllocationInfo(working, centre, ruIndices, ruSizes, usersPerRU, rus);
        numRUs = static_cast<int>(rus);
        if (numRUs < 1 || usersPerRU.numel() < numRUs) return;
        std::vector<int>& firstUser = work.firstUser;
        firstUser.assign(static_cast<std::size_t>(numRUs), 0);
        // Running sums give each RU its first user number: user counts {1, 0, 2} start at 1, 2 and
        // 2.
        int t = 1;
        for (int r = 0; r < numRUs; ++r) {
            firstUser[static_cast<std::size_t>(r)] = t;
            t += static_cast<int>(usersPerRU[r]);
        }
        for (int u = 1; u <= n; ++u) {
            int ru = 0;
            // The last RU that starts at or before u wins, so an RU without users yields to the
            // next one: with starts 1, 2 and 2, user 2 lands in RU 2 and not in the empty RU 1.
            for (int r = 0; r < numRUs; ++r) ru = firstUser[static_cast<std::size_t>(r)] <= u ? r : ru;
            userRU[static_cast<std::size_t>(u - 1)] = ru;
            usersInRU[static_cast<std::size_t>(u - 1)] = static_cast<int>(usersPerRU[ru]);
        }
        // These flags follow the same survival rule as the centre values above, so that the user
        // lists and the RU table count the same centre users. At q = 4 both channels share one
        // flag.
        bool listCentre[2] = {false, false};
        if (q == 4) {
            const bool set = lower != 0.0 && !unknown1;
            listCentre[0] = listCentre[1] = set;
        } else if (q == 8) {
            if (unknown2) {
                listCentre[0] = lower != 0.0;
            } else {
                listCentre[0] = !unknown1 && lower != 0.0;
                listCentre[1] = upper != 0.0;
            }
        }
        heSIGBUsersPerChannel(bandwidth, cfg.SIGBCompression, working, listCentre, list1, list2);
        auto inList = [](const coder::array<double, 2>& l, int u) {
            for (double v : l) {
                if (v == u) return true;
            }
            return false;
        };
        int first = 1;
        for (int m = 0; m < numRUs; ++m) {
            const int count = static_cast<int>(usersPerRU[m]);
            // With one channel lost, an RU over 242 tones may have further users in that channel,
            // which would change the split and the positions. Its users are kept only if there are
            // at least eight and one channel lists them all, since eight users with a stream each
            // already fill the RU. Three users, for example, are dropped.
            if (someUnknown && ruSizes[m] > 242.0) {
                int inRU = 0;
                bool all1 = true, all2 = true;
                for (int u = 1; u <= n; ++u) {
                    if (userRU[static_cast<std::size_t>(u - 1)] != m || firstUser[static_cast<std::size_t>(m)] > u)
                        continue;
                    ++inRU;
                    all1 = all1 && inList(list1, u);
                    all2 = all2 && inList(list2, u);
                }
                if (!((all1 || all2) && inRU >= 8)) {
                    for (int u = first; u < first + count && u <= n; ++u) keep[static_cast<std::size_t>(u - 1)] = 0;
                }
            }
            for (int i = 0; i < count; ++i) {
                if (first + i <= n) positionInRU[static_cast<std::size_t>(first + i - 1)] = i + 1;
            }
            if (count >= 1) first += count;
        }
        for (int u = 0; u < n; ++u) muMIMO[static_cast<std::size_t>(u)] = usersInRU[static_cast<std::size_t>(u)] > 1 ? 1 : 0;
    }

    // SIG-B position m carries user number order[m]; every number must be a user field.
    std::vector<int>& order = work.order;
    order.clear();
    for (double v : list1) order.push_back(static_cast<int>(v));
    for (double v : list2) order.push_back(static_cast<int>(v));
    // Channel 1's numbers precede channel 2's, matching the columns: lists {1, 3} and {2} make
    // column 1 user 3. A length other than n means that the allocation and the received fields
    // disagree.
    if (static_cast<int>(order.size()) != n) return;
    for (int v : order) {
        if (v < 1 || v > n) return;
    }

    users.set_size(1, n);
    int accepted = 0;
    for (int m = 0; m < n; ++m) {
        const std::size_t u = static_cast<std::size_t>(order[static_cast<std::size_t>(m)] - 1);
        wlanHERecoveryConfig& user = users[m];
        // Starting from cfg supplies the settings that no user field carries. A column skipped
        // below keeps just these, so decodable[m] has to be consulted before its user values are
        // used.
        user = cfg;
        const bool compressedKeep = cfg.SIGBCompression != 0.0;
        if (!keep[u] || (!compressedKeep && failed[m])) continue;
        const signed char* b = userBits.data() + userBits.size(0) * m;
        double streams = 0.0, start = 1.0, total = 0.0, beamformed = 1.0;
        if (muMIMO[u]) {
            int row[8];
            // For three users, f = 5 and position 2, the split {3, 2, 1} gives total 6, start 1 +
            // 3 = 4 and streams 2.
            const int length = heSpatialConfigurationStreams(usersInRU[u], static_cast<int>(bitField(b, 11, 4)), row);
            const int p = positionInRU[u];
            if (p < 1 || p > length) continue;
            for (int i = 0; i < length; ++i) total += row[i];
            for (int i = 0; i + 1 < p; ++i) start += row[i];
            streams = row[p - 1];
        } else {
            // A user alone on its RU has a 3-bit stream count stored minus one, starts at stream 1
            // and has its beamforming flag in bit 14. In a shared RU that bit belongs to the
            // split, and beamformed stays 1.
            streams = bitField(b, 11, 3) + 1.0;
            total = streams;
            beamformed = b[14];
        }
        // An RU carries at most eight space-time streams.
        if (streams < 1.0 || total > 8.0) continue;
        const int ru = userRU[u];
        if (ru >= ruSizes.numel() || ru >= ruIndices.numel()) continue;
        user.STAID = bitField(b, 0, 11);
        user.MCS = bitField(b, 15, 4);
        user.DCM = b[19];
        config::assign(user.ChannelCoding, b[20] == 1 ? "LDPC" : "BCC");
        user.NumSpaceTimeStreams = streams;
        user.SpaceTimeStreamStartIndex = start;
        user.RUTotalSpaceTimeStreams = total;
        user.Beamforming = beamformed;
        user.RUSize = ruSizes[ru];
        user.RUIndex = ruIndices[ru];
        decodable[m] = true;
        ++accepted;
    }
    if (accepted == 0) users.set_size(1, 0);
}

}  // namespace ZD::wlan::internal
