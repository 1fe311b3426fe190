#include "baseband/config/ru/ru_allocation_eht.h"

#include "baseband/config/formats/config_text.h"
#include "baseband/config/ru/allocation_memo_eht.h"
#include "baseband/config/formats/recovery_config_eht.h"
#include "baseband/config/tones/subcarrier_indices_eht.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <numeric>
#include <set>
#include <string_view>
#include <vector>

namespace ZD::wlan::internal {

namespace {

// Rows 0 to 55: parts in frequency order, size:index; "+" joins the parts of one multiple RU.
constexpr const char* kSubchannelRows[56] = {
    "26:1 26:2 26:3 26:4 26:5 26:6 26:7 26:8 26:9",  // 0
    "26:1 26:2 26:3 26:4 26:5 26:6 26:7 52:4",  // 1
    "26:1 26:2 26:3 26:4 26:5 52:3 26:8 26:9",  // 2
    "26:1 26:2 26:3 26:4 26:5 52:3 52:4",  // 3
    "26:1 26:2 52:2 26:5 26:6 26:7 26:8 26:9",  // 4
    "26:1 26:2 52:2 26:5 26:6 26:7 52:4",  // 5
    "26:1 26:2 52:2 26:5 52:3 26:8 26:9",  // 6
    "26:1 26:2 52:2 26:5 52:3 52:4",  // 7
    "52:1 26:3 26:4 26:5 26:6 26:7 26:8 26:9",  // 8
    "52:1 26:3 26:4 26:5 26:6 26:7 52:4",  // 9
    "52:1 26:3 26:4 26:5 52:3 26:8 26:9",  // 10
    "52:1 26:3 26:4 26:5 52:3 52:4",  // 11
    "52:1 52:2 26:5 26:6 26:7 26:8 26:9",  // 12
    "52:1 52:2 26:5 26:6 26:7 52:4",  // 13
    "52:1 52:2 26:5 52:3 26:8 26:9",  // 14
    "52:1 52:2 26:5 52:3 52:4",  // 15
    "26:1 26:2 26:3 26:4 26:5 106:2",  // 16
    "26:1 26:2 52:2 26:5 106:2",  // 17
    "52:1 26:3 26:4 26:5 106:2",  // 18
    "52:1 52:2 26:5 106:2",  // 19
    "106:1 26:5 26:6 26:7 26:8 26:9",  // 20
    "106:1 26:5 26:6 26:7 52:4",  // 21
    "106:1 26:5 52:3 26:8 26:9",  // 22
    "106:1 26:5 52:3 52:4",  // 23
    "52:1 52:2 52:3 52:4",  // 24
    "106:1 26:5 106:2",  // 25
    "242:1",  // 26
    "242:1",  // 27
    "242:1",  // 28
    "484:1",  // 29
    "996:1",  // 30
    "242:1",  // 31
    "26:1 26:2 26:3 26:4 26:5 52:3+26:8 26:9",  // 32
    "26:1 26:2 52:2 26:5 52:3+26:8 26:9",  // 33
    "52:1 26:3 26:4 26:5 52:3+26:8 26:9",  // 34
    "52:1 52:2 26:5 52:3+26:8 26:9",  // 35
    "26:1 26:2+52:2 26:5 26:6 26:7 26:8 26:9",  // 36
    "26:1 26:2+52:2 26:5 26:6 26:7 52:4",  // 37
    "26:1 26:2+52:2 26:5 52:3 26:8 26:9",  // 38
    "26:1 26:2+52:2 26:5 52:3 52:4",  // 39
    "26:1 26:2 26:3 26:4 26:5+106:2",  // 40
    "26:1 26:2 52:2 26:5+106:2",  // 41
    "52:1 26:3 26:4 26:5+106:2",  // 42
    "52:1 52:2 26:5+106:2",  // 43
    "106:1+26:5 26:6 26:7 26:8 26:9",  // 44
    "106:1+26:5 26:6 26:7 52:4",  // 45
    "106:1+26:5 52:3 26:8 26:9",  // 46
    "106:1+26:5 52:3 52:4",  // 47
    "106:1+26:5 106:2",  // 48
    "106:1+26:5 52:3+26:8 26:9",  // 49
    "106:1 26:5+106:2",  // 50
    "26:1 26:2+52:2 26:5+106:2",  // 51
    "106:1 26:5 52:3+26:8 26:9",  // 52
    "26:1 26:2+52:2 26:5 106:2",  // 53
    "26:1 26:2+52:2 26:5 52:3+26:8 26:9",  // 54
    "52:1 52:2+26:5 52:3 52:4",  // 55
};

// Rows 64 to 303 in groups of eight: the first index, the selector it needs
// (0 either, 1 lower 240 MHz, 2 upper 240 MHz) and the parts of its one RU.
struct GroupRow {
    int first;
    int selector;
    const char* parts;
};
constexpr GroupRow kGroupRows[] = {
    {64, 0, "242:1"},
    {72, 0, "484:1"},
    {80, 0, "996:1"},
    {88, 0, "1992:1"},
    {96, 0, "242:2+484:2"},
    {104, 0, "242:1+484:2"},
    {112, 0, "484:1+242:4"},
    {120, 0, "484:1+242:3"},
    {128, 0, "484:2+996:2"},
    {136, 0, "484:1+996:2"},
    {144, 0, "996:1+484:4"},
    {152, 0, "996:1+484:3"},
    {160, 0, "996:2+996:3+996:4"},
    {168, 0, "996:1+996:3+996:4"},
    {176, 0, "996:1+996:2+996:4"},
    {184, 0, "996:1+996:2+996:3"},
    {192, 0, "484:2+996:2+996:3+996:4"},
    {200, 0, "484:1+996:2+996:3+996:4"},
    {208, 0, "996:1+484:4+996:3+996:4"},
    {216, 0, "996:1+484:3+996:3+996:4"},
    {224, 0, "996:1+996:2+484:6+996:4"},
    {232, 0, "996:1+996:2+484:5+996:4"},
    {240, 0, "996:1+996:2+996:3+484:8"},
    {248, 0, "996:1+996:2+996:3+484:7"},
    {256, 2, "484:4+996:3+996:4"},
    {256, 1, "484:2+996:2+996:3"},
    {264, 2, "484:3+996:3+996:4"},
    {264, 1, "484:1+996:2+996:3"},
    {272, 2, "996:2+484:6+996:4"},
    {272, 1, "996:1+484:4+996:3"},
    {280, 2, "996:2+484:5+996:4"},
    {280, 1, "996:1+484:3+996:3"},
    {288, 2, "996:2+996:3+484:8"},
    {288, 1, "996:1+996:2+484:6"},
    {296, 2, "996:2+996:3+484:7"},
    {296, 1, "996:1+996:2+484:5"},
};

struct ParsedPart {
    double size;
    double index;
    int ruNumber;
};

// "26:1 52:3+26:8": parts separated by blanks, "+" joining parts of one RU.
std::vector<ParsedPart> parse(std::string_view text)
{
    std::vector<ParsedPart> parts;
    int ru = 1;
    std::size_t i = 0;
    while (i < text.size()) {
        const char* p = text.data() + i;
        char* end = nullptr;
        const double size = std::strtod(p, &end);
        const double index = std::strtod(end + 1, &end);
        parts.push_back({size, index, ru});
        i = static_cast<std::size_t>(end - text.data());
        if (i < text.size()) {
            if (text[i] == ' ') ++ru;
            ++i;
        }
    }
    return parts;
}

void setEmpty(EhtAllocationLayout& e)
{
    e.numUsers = 0.0;
    for (coder::array<double, 2>* r : {&e.ruIndex, &e.ruSize, &e.userShare, &e.ruNumber}) {
        r->set_size(1, 1);
        (*r)[0] = 0.0;
    }
    e.isMRUPart.set_size(1, 1);
    e.isMRUPart[0] = false;
}

void store(EhtAllocationLayout& e, const std::vector<ParsedPart>& parts, const std::vector<double>& shares, bool allMRU)
{
    const int m = static_cast<int>(parts.size());
    e.ruIndex.set_size(1, m);
    e.ruSize.set_size(1, m);
    e.isMRUPart.set_size(1, m);
    e.userShare.set_size(1, m);
    e.ruNumber.set_size(1, m);
    e.numUsers = 0.0;
    for (int j = 0; j < m; ++j) {
        int sharing = 0;
        for (const ParsedPart& q : parts) sharing += q.ruNumber == parts[j].ruNumber ? 1 : 0;
        e.ruIndex[j] = parts[j].index;
        e.ruSize[j] = parts[j].size;
        e.isMRUPart[j] = allMRU || sharing > 1;
        e.userShare[j] = shares[j];
        e.ruNumber[j] = parts[j].ruNumber;
        e.numUsers += shares[j];
    }
}

double shareOf(double users, int parts)
{
    switch (parts) {
    case 2: return users * 0.5;
    case 3: return users / 3.0;
    case 4: return users * 0.25;
    default: return users;
    }
}

double factorOf(double size)
{
    constexpr double kSizes[] = {26, 52, 106, 242, 484, 968, 996, 726, 1480, 1992, 2476, 3472, 2988, 3984};
    constexpr double kFactors[] = {9, 4, 2, 1, 0.5, 0.25, 0.25, 0.25, 0.125, 0.125, 0.0625, 0.0625, 0.0625, 0.0625};
    for (int k = 0; k < 14; ++k) {
        if (kSizes[k] == size) return kFactors[k];
    }
    return std::nan("");
}

#ifndef NDEBUG
// Debug builds catch two calls overlapping on one engine's scratch tables.
class ScratchUse {
public:
    explicit ScratchUse(ZuvevuriruZedudored* engine) : engine_(engine)
    {
        std::lock_guard<std::mutex> lock(mutex());
        const bool fresh = inUse().insert(engine_).second;
        assert(fresh && "overlapping EHT allocation calls on one engine");
        (void)fresh;
    }
    ~ScratchUse()
    {
        std::lock_guard<std::mutex> lock(mutex());
        inUse().erase(engine_);
    }
    ScratchUse(const ScratchUse&) = delete;
    ScratchUse& operator=(const ScratchUse&) = delete;

private:
    static std::mutex& mutex()
    {
        static std::mutex m;
        return m;
    }
    static std::set<ZuvevuriruZedudored*>& inUse()
    {
        static std::set<ZuvevuriruZedudored*> s;
        return s;
    }
    ZuvevuriruZedudored* engine_;
};
#else
struct ScratchUse {
    explicit ScratchUse(ZuvevuriruZedudored*) {}
};
#endif

bool definedIndex(double v)
{
    if (!std::isfinite(v)) return false;
    const double t = std::trunc(v);
    return t >= 0.0 && t <= 303.0 && !(t >= 56.0 && t <= 63.0);
}

void reject(int n, const coder::array<double, 2>& v, EhtAllocationSummary& info)
{
    info.NumUsers = 0.0;
    info.NumRUs = 0.0;
    info.RUIndices.set_size(1, 0);
    info.RUSizes.set_size(1, 0);
    info.NumUsersPerRU.set_size(1, 0);
    info.PuncturedSubchannels.set_size(1, n);
    info.NumUsersPerSubchannel.set_size(1, n);
    info.UserNumbersPerSubchannel.set_size(1, n);
    info.AllocationSubfields = v;
    info.ZeroUserAllocationIndices = v;
    for (int k = 0; k < n; ++k) {
        info.PuncturedSubchannels[k] = false;
        info.NumUsersPerSubchannel[k] = 0.0;
        info.UserNumbersPerSubchannel[k].f1.set_size(1, 0);
    }
    info.CommonSubblockAllocation = false;
}

struct WorkEntry {
    double index;
    double size;
    double share;
    int ruNumber;
};

double computeAfresh(ZuvevuriruZedudored* engine, const coder::array<double, 2>& input, bool perSubblock,
                     EhtAllocationSummary& info)
{
    const int rows = input.size(0);
    const int n = input.size(1);
    // Each subchannel from the row of its own 80 MHz subblock.
    coder::array<double, 2> v;
    v.set_size(1, n);
    for (int k = 0; k < n; ++k) v[k] = rows > 1 ? input[(k / 4) + rows * k] : input[k];

    const double bandwidth = 20.0 * n;
    constexpr const char* kTexts[] = {"CBW20", "CBW40", "CBW80", "CBW160", "CBW320"};
    info.ChannelBandwidth = config::makeText(
        kTexts[bandwidth == 20 ? 0 : bandwidth == 40 ? 1 : bandwidth == 80 ? 2 : bandwidth == 160 ? 3 : 4]);
    info.AllocationIndex = input;
    if (!ehtAllocationIsWellFormed(input) || (rows > 1 && !perSubblock)) {
        reject(n, v, info);
        return 0.0;
    }

    const auto inMRU240 = [](double x) { return x >= 256.0 && x <= 303.0; };
    bool lower = false;
    if (n == 16) {
        bool any = false;
        for (int k = 0; k < n; ++k) any = any || inMRU240(v[k]);
        if (any) {
            bool first = false, all30 = true;
            for (int k = 0; k < 4; ++k) {
                first = first || inMRU240(v[k]);
                all30 = all30 && v[k] == 30.0;
            }
            lower = first || all30;
        }
    }

    std::vector<WorkEntry> work;
    std::vector<std::vector<int>> subchannelRUs(n);
    info.NumUsersPerSubchannel.set_size(1, n);
    int count = 0;
    EhtAllocationLayout e;
    for (int k = 1; k <= n; ++k) {
        ehtRUAllocationLUT(v[k - 1], lower, e);
        double shares = 0.0;
        for (double s : e.userShare) shares += s;
        info.NumUsersPerSubchannel[k - 1] = std::ceil(shares);
        if (e.numUsers == 0.0) continue;
        double anchor = k;
        double mruTotal = 0.0, total = 0.0;
        for (int j = 0; j < e.ruSize.numel(); ++j) {
            total += e.ruSize[j];
            if (e.isMRUPart[j]) mruTotal += e.ruSize[j];
        }
        if (mruTotal > 242.0) {
            const double f = factorOf(total);
            anchor = std::isnan(f) ? 1.0 : (std::ceil(k * f) - 1.0) / f + 1.0;
        }
        std::vector<int>& s = subchannelRUs[k - 1];
        for (int j = 0; j < e.ruSize.numel(); ++j) {
            const double size = e.ruSize[j];
            const double f = factorOf(size);
            const double offset = size == 26.0 ? std::floor((anchor - 1.0) * 9.0) + std::ceil((k - 2.0) / 4.0)
                                               : std::floor((anchor - 1.0) * f);
            const double x = offset + e.ruIndex[j];
            bool found = false;
            for (WorkEntry& w : work) {
                if (w.size == size && w.index == x) {
                    w.share += e.userShare[j];
                    s.push_back(w.ruNumber);
                    found = true;
                }
            }
            if (!found) {
                const int number = count + static_cast<int>(e.ruNumber[j]);
                work.push_back({x, size, e.userShare[j], number});
                s.push_back(number);
            }
        }
        count = work.back().ruNumber;
        std::sort(s.begin(), s.end());
        s.erase(std::unique(s.begin(), s.end()), s.end());
    }

    // RU assembly by RU number.
    const int numRUs = count;
    std::vector<std::vector<const WorkEntry*>> parts(numRUs);
    std::vector<double> users(numRUs, 0.0);
    for (const WorkEntry& w : work) parts[w.ruNumber - 1].push_back(&w);
    for (int r = 0; r < numRUs; ++r) {
        double shares = 0.0;
        for (const WorkEntry* w : parts[r]) shares += w->share;
        users[r] = std::ceil(shares);
    }

    // Announcements must not hand out more user numbers than an RU has.
    std::vector<double> handed(numRUs, 0.0);
    for (int k = 0; k < n; ++k) {
        if (subchannelRUs[k].size() == 1) handed[subchannelRUs[k][0] - 1] += info.NumUsersPerSubchannel[k];
    }
    for (int r = 0; r < numRUs; ++r) {
        if (handed[r] > users[r]) {
            reject(n, v, info);
            return 0.0;
        }
    }

    ScratchUse guard(engine);
    info.PuncturedSubchannels.set_size(1, n);
    for (int k = 0; k < n; ++k) info.PuncturedSubchannels[k] = n >= 4 && v[k] == 26.0;

    coder::array<double, 2> zeroUser = v;
    coder::array<bool, 2> occupied;
    for (int r = 0; r < numRUs; ++r) {
        for (const WorkEntry* w : parts[r]) {
            const double s = w->size;
            if (s != 242 && s != 484 && s != 996 && s != 1992 && s != 3984) continue;
            ehtRUSegmentOccupied(engine, bandwidth, s, w->index, occupied);
            const double code = s == 242 ? 28.0 : (s == 484 ? 29.0 : 30.0);
            for (int k = 0; k < n && k < occupied.numel(); ++k) {
                if (occupied[k]) zeroUser[k] = code;
            }
        }
    }

    // Frequency order of the RUs by the first subcarrier of their first part.
    std::vector<double> keys(numRUs);
    coder::array<double, 2> sizes, indices;
    coder::array<double, 1> subcarriers;
    for (int r = 0; r < numRUs; ++r) {
        sizes.set_size(1, static_cast<int>(parts[r].size()));
        indices.set_size(1, static_cast<int>(parts[r].size()));
        for (std::size_t j = 0; j < parts[r].size(); ++j) {
            sizes[static_cast<int>(j)] = parts[r][j]->size;
            indices[static_cast<int>(j)] = parts[r][j]->index;
        }
        ehtRUSubcarrierIndices(engine, bandwidth, sizes, indices, subcarriers);
        keys[r] = subcarriers.numel() > 0 ? subcarriers[0] : 0.0;
    }
    std::vector<int> order(numRUs);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return keys[a] < keys[b]; });
    std::vector<int> position(numRUs);
    for (int p = 0; p < numRUs; ++p) position[order[p]] = p;

    info.NumRUs = numRUs;
    info.RUIndices.set_size(1, numRUs);
    info.RUSizes.set_size(1, numRUs);
    info.NumUsersPerRU.set_size(1, numRUs);
    std::vector<double> firstUser(numRUs, 0.0);
    double total = 0.0;
    for (int p = 0; p < numRUs; ++p) {
        const int r = order[p];
        const int m = static_cast<int>(parts[r].size());
        info.RUIndices[p].f1.set_size(1, m);
        info.RUSizes[p].f1.set_size(1, m);
        for (int j = 0; j < m; ++j) {
            info.RUIndices[p].f1[j] = parts[r][j]->index;
            info.RUSizes[p].f1[j] = parts[r][j]->size;
        }
        info.NumUsersPerRU[p] = users[r];
        firstUser[p] = total;
        total += users[r];
    }

    info.UserNumbersPerSubchannel.set_size(1, n);
    std::vector<double> counter(numRUs, 0.0);
    for (int k = 0; k < n; ++k) {
        std::vector<double> list;
        const std::vector<int>& s = subchannelRUs[k];
        if (s.size() == 1) {
            const int p = position[s[0] - 1];
            for (double u = 0; u < info.NumUsersPerSubchannel[k]; ++u) list.push_back(firstUser[p] + counter[p] + u + 1);
            counter[p] += info.NumUsersPerSubchannel[k];
        } else {
            for (int r : s) {
                const int p = position[r - 1];
                for (double u = 0; u < info.NumUsersPerRU[p]; ++u) list.push_back(firstUser[p] + u + 1);
            }
        }
        info.UserNumbersPerSubchannel[k].f1.set_size(1, static_cast<int>(list.size()));
        for (std::size_t i = 0; i < list.size(); ++i) info.UserNumbersPerSubchannel[k].f1[static_cast<int>(i)] = list[i];
    }

    // What each 80 MHz subblock's EHT-SIG carries.
    info.CommonSubblockAllocation = false;
    if (bandwidth == 160.0 || bandwidth == 320.0) {
        if (perSubblock && rows > 1) {
            info.AllocationIndex = input;
            info.CommonSubblockAllocation = true;
        } else {
            const int q = n / 4;
            info.AllocationIndex.set_size(q, n);
            for (int r = 0; r < q; ++r) {
                for (int k = 0; k < n; ++k) info.AllocationIndex[r + q * k] = (k / 4 == r) ? v[k] : zeroUser[k];
            }
        }
    }
    info.AllocationSubfields = v;
    info.ZeroUserAllocationIndices = zeroUser;
    info.NumUsers = total;
    return total;
}

bool sameMatrix(const coder::array<double, 2>& a, const coder::array<double, 2>& b)
{
    if (a.size(0) != b.size(0) || a.size(1) != b.size(1)) return false;
    for (int i = 0; i < a.numel(); ++i) {
        if (!(a[i] == b[i])) return false;
    }
    return true;
}

// The summary is a function of the matrix and the way its rows are read
// alone, and fills every field: a repeated request is answered from the
// engine's memo, which holds it until requests of other allocations push it
// out. A new allocation replaces the entry used longest ago, never the one
// the last request returned.
const EhtAllocationSummary& held(ZuvevuriruZedudored* engine, const coder::array<double, 2>& input, bool perSubblock,
                                 double& numUsers)
{
    EhtAllocationMemo& memo = ehtAllocationMemo(engine);
    EhtAllocationMemo::Entry* entry = nullptr;
    EhtAllocationMemo::Entry* oldest = &memo.entries[0];
    for (EhtAllocationMemo::Entry& e : memo.entries) {
        if (e.filled && e.perSubblock == perSubblock && sameMatrix(e.indices, input)) {
            entry = &e;
            break;
        }
        if (!e.filled || (oldest->filled && e.lastUse < oldest->lastUse)) oldest = &e;
    }
    if (entry == nullptr) {
        entry = oldest;
        entry->filled = false;
        entry->indices = input;
        entry->numUsers = computeAfresh(engine, input, perSubblock, entry->summary);
        entry->perSubblock = perSubblock;
        entry->filled = true;
    }
    entry->lastUse = ++memo.uses;
    numUsers = entry->numUsers;
    return entry->summary;
}

double compute(ZuvevuriruZedudored* engine, const coder::array<double, 2>& input, bool perSubblock,
               EhtAllocationSummary& info)
{
    double numUsers = 0.0;
    info = held(engine, input, perSubblock, numUsers);
    return numUsers;
}

}  // namespace

void ehtRUAllocationLUT(double index, bool mruInLowerSubblocks, EhtAllocationLayout& entry)
{
    if (!definedIndex(index)) {
        setEmpty(entry);
        return;
    }
    const int row = static_cast<int>(std::trunc(index));
    if (row < 56) {
        const std::vector<ParsedPart> parts = parse(kSubchannelRows[row]);
        std::vector<double> shares;
        const bool zeroUser = row >= 26 && row <= 31;
        for (const ParsedPart& p : parts) {
            int sharing = 0;
            for (const ParsedPart& q : parts) sharing += q.ruNumber == p.ruNumber ? 1 : 0;
            shares.push_back(zeroUser ? 0.0 : shareOf(1.0, sharing));
        }
        store(entry, parts, shares, false);
        return;
    }
    for (const GroupRow& g : kGroupRows) {
        if (row < g.first || row >= g.first + 8) continue;
        if (g.selector == 1 && !mruInLowerSubblocks) continue;
        if (g.selector == 2 && mruInLowerSubblocks) continue;
        std::vector<ParsedPart> parts = parse(g.parts);
        for (ParsedPart& p : parts) p.ruNumber = 1;
        const double users = index - g.first + 1.0;
        std::vector<double> shares(parts.size(), shareOf(users, static_cast<int>(parts.size())));
        store(entry, parts, shares, row >= 96);
        return;
    }
    setEmpty(entry);
}

bool ehtAllocationIsWellFormed(const coder::array<double, 2>& indices)
{
    const int rows = indices.size(0);
    const int n = indices.size(1);
    if (!(n == 1 || n == 2 || n == 4 || n == 8 || n == 16)) return false;
    if (rows < 1 || (rows > 1 && n != 4 * rows)) return false;
    for (double v : indices) {
        if (!definedIndex(v)) return false;
    }
    return true;
}

double ehtAllocationInfo(ZuvevuriruZedudored* engine, const coder::array<double, 2>& indices, EhtAllocationSummary& info)
{
    return compute(engine, indices, false, info);
}

double e_ehtAllocationInfo(ZuvevuriruZedudored* engine, const coder::array<double, 2>& indices, EhtAllocationSummary& info)
{
    return compute(engine, indices, true, info);
}

const EhtAllocationSummary& ehtAllocationInfo(ZuvevuriruZedudored* engine, const coder::array<double, 2>& indices)
{
    double numUsers = 0.0;
    return held(engine, indices, false, numUsers);
}

const EhtAllocationSummary& e_ehtAllocationInfo(ZuvevuriruZedudored* engine, const coder::array<double, 2>& indices)
{
    double numUsers = 0.0;
    return held(engine, indices, true, numUsers);
}

const EhtAllocationSummary& ehtAllocationForSubblocks(ZuvevuriruZedudored* engine,
                                                      const coder::array<double, 2>& indices, bool& common)
{
    const int q = indices.size(0);
    bool equalRows = true;
    for (int r = 1; r < q && equalRows; ++r) {
        for (int c = 0; c < indices.size(1); ++c) equalRows = equalRows && indices[r + q * c] == indices[q * c];
    }
    double numUsers = 0.0;
    if (equalRows) {
        const EhtAllocationSummary& info = held(engine, indices, true, numUsers);
        common = info.CommonSubblockAllocation;
        return info;
    }
    // Each subblock's own four subchannels from its own row; a matrix too
    // narrow for that gives a short row, which the look-up rejects.
    coder::array<double, 2>& own = ehtAllocationMemo(engine).ownSubchannels;
    const int columns = std::min(indices.size(1), 4 * q);
    own.set_size(1, columns);
    for (int k = 0; k < columns; ++k) own[k] = indices[std::min(k / 4, q - 1) + q * k];
    common = false;
    return held(engine, own, false, numUsers);
}

bool ehtAllocationForSubblocks(ZuvevuriruZedudored* engine, const coder::array<double, 2>& indices, EhtAllocationSummary& info)
{
    bool common = false;
    info = ehtAllocationForSubblocks(engine, indices, common);
    return common;
}

bool ehtAllocationParams(ZuvevuriruZedudored* engine, const coder::array<double, 2>& indices,
                         coder::array<double, 2>& numUsersPerSubchannel, coder::array<double, 2>& zeroUserIndices,
                         coder::array<cell_wrap_7, 2>& userNumbersPerSubchannel)
{
    EhtAllocationSummary info;
    const bool common = ehtAllocationForSubblocks(engine, indices, info);
    numUsersPerSubchannel = info.NumUsersPerSubchannel;
    zeroUserIndices = info.ZeroUserAllocationIndices;
    userNumbersPerSubchannel = info.UserNumbersPerSubchannel;
    return common;
}

double ehtNumSubblocks(ZD::wlan::type::EHTPPDUType type, double bandwidth)
{
    if (type != ZD::wlan::type::EHTPPDUType::OFDMA) return 1.0;
    return bandwidth == 320.0 ? 4.0 : (bandwidth == 160.0 ? 2.0 : 1.0);
}

}  // namespace ZD::wlan::internal
