#include "baseband/config/ru/ru_allocation_he.h"

#include <array>
#include <cmath>
#include <span>
#include <stdexcept>

namespace ZD::wlan::internal {

namespace {

struct RUEntry {
    double size;
    double index;
    double users;
};

// RUs in a list of bounded length, kept on the stack.
template <int Capacity>
class RUList {
public:
    void push_back(const RUEntry& e)
    {
        if (count_ == Capacity) throw std::logic_error("RU list full");
        entries_[static_cast<std::size_t>(count_++)] = e;
    }
    bool empty() const { return count_ == 0; }
    std::size_t size() const { return static_cast<std::size_t>(count_); }
    RUEntry& operator[](int i) { return entries_[static_cast<std::size_t>(i)]; }
    const RUEntry& operator[](int i) const { return entries_[static_cast<std::size_t>(i)]; }
    RUEntry* begin() { return entries_.data(); }
    RUEntry* end() { return entries_.data() + count_; }
    const RUEntry* begin() const { return entries_.data(); }
    const RUEntry* end() const { return entries_.data() + count_; }

private:
    std::array<RUEntry, Capacity> entries_{};
    int count_ = 0;
};

// A 20 MHz subchannel holds at most nine RUs (its 26-tone RUs); a channel at
// most eight subchannels and its two centre 26-tone RUs.
constexpr int kMaxSubchannels = 8;
using SubchannelRUs = RUList<9>;
using ChannelRUs = RUList<9 * kMaxSubchannels + 2>;

// The RUs of one 20 MHz subchannel in frequency order.
struct SubchannelLayout {
    double numRUs = 0.0;
    SubchannelRUs rus;  // never empty: a code without RU holds one zero entry
};

// Halves of a subchannel around its centre 26-tone RU: four 26-tone RUs, a
// 52-tone RU on one side, two 52-tone RUs or one 106-tone RU.
void appendHalf(SubchannelRUs& rus, int pattern, bool upper, double users106)
{
    const double first26 = upper ? 6 : 1;
    const double first52 = upper ? 3 : 1;
    switch (pattern) {
    case 0:
        for (int i = 0; i < 4; ++i) rus.push_back({26, first26 + i, 1});
        break;
    case 1:  // two 26-tone RUs, then a 52-tone RU
        rus.push_back({26, first26, 1});
        rus.push_back({26, first26 + 1, 1});
        rus.push_back({52, first52 + 1, 1});
        break;
    case 2:  // a 52-tone RU, then two 26-tone RUs
        rus.push_back({52, first52, 1});
        rus.push_back({26, first26 + 2, 1});
        rus.push_back({26, first26 + 3, 1});
        break;
    case 3:
        rus.push_back({52, first52, 1});
        rus.push_back({52, first52 + 1, 1});
        break;
    default:  // one 106-tone RU
        rus.push_back({106, upper ? 2.0 : 1.0, users106});
        break;
    }
}

constexpr int k106 = 4;

SubchannelLayout lookUp(double codeValue)
{
    SubchannelLayout l;
    const double t = std::trunc(codeValue);
    const int code = (t >= 0.0 && t <= 254.0) ? static_cast<int>(t) : -1;
    const double y = code & 7;
    auto halves = [&](int left, bool centre, int right, double leftUsers, double rightUsers) {
        appendHalf(l.rus, left, false, leftUsers);
        if (centre) l.rus.push_back({26, 5, 1});
        appendHalf(l.rus, right, true, rightUsers);
    };
    auto single = [&](double size, double users, double counted) {
        l.rus.push_back({size, 1, users});
        l.numRUs = counted;
    };
    if (code < 0) {
        // no RU
    } else if (code <= 15) {
        halves((code >> 2) & 3, true, code & 3, 1, 1);
    } else if (code <= 23) {
        halves(3, false, k106, 1, y + 1);
    } else if (code <= 31) {
        halves(k106, false, 3, y + 1, 1);
    } else if (code <= 63) {
        halves((code - 32) >> 3, true, k106, 1, y + 1);
    } else if (code <= 95) {
        halves(k106, true, (code - 64) >> 3, y + 1, 1);
    } else if (code <= 111) {
        halves(k106, false, k106, ((code >> 2) & 3) + 1, (code & 3) + 1);
    } else if (code == 112) {
        halves(3, false, 3, 1, 1);
    } else if (code == 113) {
        single(242, 0, 0);
    } else if (code == 114) {
        single(484, 0, 1);
    } else if (code == 115) {
        single(996, 0, 1);
    } else if (code >= 128 && code <= 191) {
        halves(k106, true, k106, ((code >> 3) & 7) + 1, (code & 7) + 1);
    } else if (code >= 192 && code <= 223) {
        constexpr double kSizes[4] = {242, 484, 996, 1992};
        single(kSizes[(code - 192) >> 3], y + 1, 1);
    }
    if (l.rus.empty()) {
        l.rus.push_back({0, 0, 0});
    } else if (l.numRUs == 0.0 && code != 113) {
        l.numRUs = static_cast<double>(l.rus.size());
    }
    return l;
}

double sumUsers(const SubchannelLayout& l)
{
    double s = 0.0;
    for (const RUEntry& e : l.rus) s += e.users;
    return s;
}

struct Record {
    SubchannelLayout layout;
    double numUsers;
    double firstSize() const { return layout.rus[0].size; }
};

bool whole(double v)
{
    return std::isfinite(v) && v == std::floor(v);
}

void clearOutputs(coder::array<double, 2>& ruIndices, coder::array<double, 2>& ruSizes,
                  coder::array<double, 2>& usersPerRU)
{
    ruIndices.set_size(1, 0);
    ruSizes.set_size(1, 0);
    usersPerRU.set_size(1, 0);
}

// The allocation over the channel; false when the codes are inconsistent.
bool allocate(const coder::array<double, 2>& codes, bool lowerCentre, bool upperCentre, ChannelRUs& out,
              double& numUsers)
{
    const int n = codes.numel();
    if (n != 0 && n != 1 && n != 2 && n != 4 && n != 8) return false;
    std::array<Record, kMaxSubchannels> records{};
    const std::span<Record> rec(records.data(), static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
        rec[k].layout = lookUp(codes[k]);
        rec[k].numUsers = sumUsers(rec[k].layout);
    }
    // An unassigned 484-tone RU: both of its subchannels carry code 114.
    if (n == 4 || n == 8) {
        for (int k = 0; k + 1 < n; k += 2) {
            if (codes[k] == 114.0 && codes[k + 1] == 114.0) rec[k].layout.numRUs = rec[k + 1].layout.numRUs = 0.0;
        }
    }
    std::array<bool, kMaxSubchannels> p484{}, p996{}, p1992{};
    for (int k = 1; k < n; k += 2) p484[k] = rec[k].firstSize() == 484.0;
    bool case1992 = false;
    if (n == 8) {
        for (const Record& r : rec) case1992 = case1992 || r.firstSize() == 1992.0;
    }
    if (case1992) {
        for (Record& r : rec) {
            if (r.firstSize() == 996.0 && r.layout.rus[0].users == 0.0) r.layout.rus[0].size = 1992.0;
        }
        for (int k = 1; k < n; ++k) p1992[k] = rec[k].firstSize() == 1992.0;
    } else if (n >= 4) {
        for (int k = 0; k < n; ++k) p996[k] = (k % 4 != 0) && rec[k].firstSize() == 996.0;
    }
    // Indices over the channel.
    for (int k = 0; k < n; ++k) {
        for (int i = 0; i < static_cast<int>(rec[k].layout.numRUs); ++i) {
            RUEntry& e = rec[k].layout.rus[i];
            double perSubchannel = 1.0;
            if (e.size == 26) perSubchannel = 9;
            else if (e.size == 52) perSubchannel = 4;
            else if (e.size == 106) perSubchannel = 2;
            else if (e.size == 484) perSubchannel = 0.5;
            else if (e.size == 996) perSubchannel = 0.25;
            else if (e.size == 1992) perSubchannel = 0.125;
            e.index += k * perSubchannel;
            if (e.size == 26) e.index += std::ceil((k - 1) / 4.0);
        }
    }
    // Wide RUs are signalled in each of their subchannels: merge them into the
    // group's first record. Every partner must close a group of its own size.
    std::array<bool, kMaxSubchannels> covered{};
    auto merge = [&](int start, int count, double size) {
        if (rec[start].firstSize() != size) return false;
        double extra = 0.0;
        for (int j = 1; j <= count; ++j) {
            rec[start].numUsers += rec[start + j].numUsers;
            extra += rec[start + j].layout.rus[0].users;
            covered[start + j] = true;
        }
        for (RUEntry& e : rec[start].layout.rus) e.users += extra;
        return true;
    };
    for (int s = 0; s + 1 < n; ++s) {
        if (!p484[s] && p484[s + 1] && !merge(s, 1, 484)) return false;
    }
    for (int s = 0; s + 3 < n; ++s) {
        if (!p996[s] && p996[s + 1] && p996[s + 2] && p996[s + 3] && !merge(s, 3, 996)) return false;
    }
    if (case1992) {
        bool all = true;
        for (int k = 1; k < n; ++k) all = all && p1992[k];
        if (all && !merge(0, 7, 1992)) return false;
    }
    numUsers = 0.0;
    for (int k = 0; k < n; ++k) {
        const bool partner = p484[k] || p996[k] || p1992[k];
        if (partner) {
            if (!covered[k]) return false;
            continue;
        }
        numUsers += rec[k].numUsers;
        for (int i = 0; i < static_cast<int>(rec[k].layout.numRUs); ++i) {
            if (!whole(rec[k].layout.rus[i].index)) return false;
            out.push_back(rec[k].layout.rus[i]);
        }
    }
    if (lowerCentre) {
        out.push_back({26, 19, 1});
        numUsers += 1.0;
    }
    if (upperCentre) {
        out.push_back({26, 56, 1});
        numUsers += 1.0;
    }
    return true;
}

double allocationInfo(const coder::array<double, 2>& codes, bool lowerCentre, bool upperCentre,
                      coder::array<double, 2>& ruIndices, coder::array<double, 2>& ruSizes,
                      coder::array<double, 2>& usersPerRU, double& numRUs)
{
    ChannelRUs rus;
    double users = 0.0;
    clearOutputs(ruIndices, ruSizes, usersPerRU);
    numRUs = 0.0;
    if (!allocate(codes, lowerCentre, upperCentre, rus, users)) return 0.0;
    const int n = static_cast<int>(rus.size());
    ruIndices.set_size(1, n);
    ruSizes.set_size(1, n);
    usersPerRU.set_size(1, n);
    for (int i = 0; i < n; ++i) {
        ruIndices[i] = rus[i].index;
        ruSizes[i] = rus[i].size;
        usersPerRU[i] = rus[i].users;
    }
    numRUs = n;
    return users;
}

}  // namespace

double heRUAllocationLUT(double code, coder::array<double, 2>& ruSizes, coder::array<double, 2>& ruIndices,
                         coder::array<double, 2>& usersPerRU, double& numUsers)
{
    const SubchannelLayout l = lookUp(code);
    const int n = static_cast<int>(l.rus.size());
    ruSizes.set_size(1, n);
    ruIndices.set_size(1, n);
    usersPerRU.set_size(1, n);
    for (int i = 0; i < n; ++i) {
        ruSizes[i] = l.rus[i].size;
        ruIndices[i] = l.rus[i].index;
        usersPerRU[i] = l.rus[i].users;
    }
    numUsers = sumUsers(l);
    return l.numRUs;
}

double heRUAllocationUsers(double code) { return sumUsers(lookUp(code)); }

double heAllocationUsers(const coder::array<double, 2>& codes)
{
    ChannelRUs rus;
    double users = 0.0;
    return allocate(codes, false, false, rus, users) ? users : 0.0;
}

double b_heAllocationInfo(const coder::array<double, 2>& codes, coder::array<double, 2>& ruIndices,
                          coder::array<double, 2>& ruSizes, coder::array<double, 2>& usersPerRU, double& numRUs)
{
    return allocationInfo(codes, false, false, ruIndices, ruSizes, usersPerRU, numRUs);
}

double c_heAllocationInfo(const coder::array<double, 2>& codes, const coder::array<bool, 2>& centre26,
                          coder::array<double, 2>& ruIndices, coder::array<double, 2>& ruSizes,
                          coder::array<double, 2>& usersPerRU, double& numRUs)
{
    const bool lower = centre26.numel() > 0 && centre26[0];
    const bool upper = centre26.numel() > 1 && centre26[1];
    return allocationInfo(codes, lower, upper, ruIndices, ruSizes, usersPerRU, numRUs);
}

double heAllocationInfo(const coder::array<double, 2>& codes, const bool centre26[2],
                        coder::array<double, 2>& ruIndices, coder::array<double, 2>& ruSizes,
                        coder::array<double, 2>& usersPerRU, double& numRUs)
{
    return allocationInfo(codes, centre26[0], centre26[1], ruIndices, ruSizes, usersPerRU, numRUs);
}

void muPunctureMask(const coder::array<double, 2>& codes, coder::array<bool, 2>& mask)
{
    const int n = codes.size(1);
    if (n < 4) {
        mask.set_size(1, n);
        for (int k = 0; k < n; ++k) mask[k] = false;
        return;
    }
    const int pairs = n / 2;
    mask.set_size(1, 2 * pairs);
    for (int p = 0; p < pairs; ++p) {
        const bool both114 = codes[2 * p] == 114.0 && codes[2 * p + 1] == 114.0;
        for (int j = 0; j < 2; ++j) mask[2 * p + j] = both114 || codes[2 * p + j] == 113.0;
    }
}

}  // namespace ZD::wlan::internal
