#include "baseband/config/ru/allocation_info_eht.h"

#include "baseband/config/formats/config_text.h"

#include <array>
#include <cmath>
#include <span>

namespace ZD::wlan::internal {

namespace {

struct Part {
    double size;
    double index;
};

// One row of the puncturing table: up to four RU parts in frequency order
// and up to three punctured subchannels (1-based, 20 MHz units, 40 MHz
// units at 320 MHz).
struct PuncturingRow {
    int numParts;
    Part parts[4];
    int numPunctured;
    int punctured[3];
};

constexpr PuncturingRow kCBW20[] = {{1, {{242, 1}}, 0, {}}};
constexpr PuncturingRow kCBW40[] = {{1, {{484, 1}}, 0, {}}};
constexpr PuncturingRow kCBW80[] = {
    {1, {{996, 1}}, 0, {}},
    {2, {{242, 2}, {484, 2}}, 1, {1}},
    {2, {{242, 1}, {484, 2}}, 1, {2}},
    {2, {{484, 1}, {242, 4}}, 1, {3}},
    {2, {{484, 1}, {242, 3}}, 1, {4}},
};
constexpr PuncturingRow kCBW160[] = {
    {1, {{1992, 1}}, 0, {}},
    {3, {{242, 2}, {484, 2}, {996, 2}}, 1, {1}},
    {3, {{242, 1}, {484, 2}, {996, 2}}, 1, {2}},
    {3, {{484, 1}, {242, 4}, {996, 2}}, 1, {3}},
    {3, {{484, 1}, {242, 3}, {996, 2}}, 1, {4}},
    {3, {{996, 1}, {242, 6}, {484, 4}}, 1, {5}},
    {3, {{996, 1}, {242, 5}, {484, 4}}, 1, {6}},
    {3, {{996, 1}, {484, 3}, {242, 8}}, 1, {7}},
    {3, {{996, 1}, {484, 3}, {242, 7}}, 1, {8}},
    {2, {{484, 2}, {996, 2}}, 2, {1, 2}},
    {2, {{484, 1}, {996, 2}}, 2, {3, 4}},
    {2, {{996, 1}, {484, 4}}, 2, {5, 6}},
    {2, {{996, 1}, {484, 3}}, 2, {7, 8}},
};
constexpr PuncturingRow kCBW320[] = {
    {1, {{3984, 1}}, 0, {}},
    {4, {{484, 2}, {996, 2}, {996, 3}, {996, 4}}, 1, {1}},
    {4, {{484, 1}, {996, 2}, {996, 3}, {996, 4}}, 1, {2}},
    {4, {{996, 1}, {484, 4}, {996, 3}, {996, 4}}, 1, {3}},
    {4, {{996, 1}, {484, 3}, {996, 3}, {996, 4}}, 1, {4}},
    {4, {{996, 1}, {996, 2}, {484, 6}, {996, 4}}, 1, {5}},
    {4, {{996, 1}, {996, 2}, {484, 5}, {996, 4}}, 1, {6}},
    {4, {{996, 1}, {996, 2}, {996, 3}, {484, 8}}, 1, {7}},
    {4, {{996, 1}, {996, 2}, {996, 3}, {484, 7}}, 1, {8}},
    {3, {{996, 2}, {996, 3}, {996, 4}}, 2, {1, 2}},
    {3, {{996, 1}, {996, 3}, {996, 4}}, 2, {3, 4}},
    {3, {{996, 1}, {996, 2}, {996, 4}}, 2, {5, 6}},
    {3, {{996, 1}, {996, 2}, {996, 3}}, 2, {7, 8}},
    {3, {{484, 4}, {996, 3}, {996, 4}}, 3, {1, 2, 3}},
    {3, {{484, 3}, {996, 3}, {996, 4}}, 3, {1, 2, 4}},
    {3, {{996, 2}, {484, 6}, {996, 4}}, 3, {1, 2, 5}},
    {3, {{996, 2}, {484, 5}, {996, 4}}, 3, {1, 2, 6}},
    {3, {{996, 2}, {996, 3}, {484, 8}}, 3, {1, 2, 7}},
    {3, {{996, 2}, {996, 3}, {484, 7}}, 3, {1, 2, 8}},
    {3, {{484, 2}, {996, 2}, {996, 3}}, 3, {1, 7, 8}},
    {3, {{484, 1}, {996, 2}, {996, 3}}, 3, {2, 7, 8}},
    {3, {{996, 1}, {484, 4}, {996, 3}}, 3, {3, 7, 8}},
    {3, {{996, 1}, {484, 3}, {996, 3}}, 3, {4, 7, 8}},
    {3, {{996, 1}, {996, 2}, {484, 6}}, 3, {5, 7, 8}},
    {3, {{996, 1}, {996, 2}, {484, 5}}, 3, {6, 7, 8}},
};

struct BandwidthRows {
    std::span<const PuncturingRow> rows;
    int maskLength;
    bool is80;
};

BandwidthRows rowsOf(const coder::array<char, 2>& bandwidth)
{
    if (config::equals(bandwidth, "CBW20")) return {kCBW20, 1, false};
    if (config::equals(bandwidth, "CBW40")) return {kCBW40, 1, false};
    if (config::equals(bandwidth, "CBW80")) return {kCBW80, 4, true};
    if (config::equals(bandwidth, "CBW160")) return {kCBW160, 8, false};
    return {kCBW320, 8, false};
}

const PuncturingRow& rowFor(const BandwidthRows& b, double value)
{
    for (std::size_t v = 0; v < b.rows.size(); ++v) {
        if (value == static_cast<double>(v)) return b.rows[v];
    }
    return b.rows.back();
}

double compute(const coder::array<char, 2>& bandwidth, double numUsers, double puncturedChannel, bool dupMode,
               EhtAllocationSummary& info)
{
    const BandwidthRows b = rowsOf(bandwidth);
    const PuncturingRow& row = rowFor(b, puncturedChannel);

    info.PuncturedSubchannels.set_size(1, b.maskLength);
    for (int k = 0; k < b.maskLength; ++k) info.PuncturedSubchannels[k] = false;
    for (int k = 0; k < row.numPunctured; ++k) info.PuncturedSubchannels[row.punctured[k] - 1] = true;

    // EHT DUP mode at 80 MHz sends the one user on the 968-tone RU; it is
    // defined for the unpunctured channel only, so the size and index lists
    // always keep one entry per part.
    const bool dup968 = dupMode && b.is80;
    const int numParts = dup968 ? 1 : row.numParts;

    double shares = 0.0;
    for (int k = 0; k < numParts; ++k) shares += numUsers / static_cast<double>(numParts);
    const double users = std::ceil(shares);

    info.NumUsersPerSubchannel.set_size(1, 1);
    info.NumUsersPerSubchannel[0] = users;
    info.UserNumbersPerSubchannel.set_size(1, 1);
    info.AllocationSubfields.set_size(1, 0);
    info.ZeroUserAllocationIndices.set_size(1, 0);
    info.AllocationIndex.set_size(0, 0);
    info.ChannelBandwidth = bandwidth;
    info.CommonSubblockAllocation = false;

    const int numUserNumbers = users >= 1.0 ? static_cast<int>(users) : 0;
    info.UserNumbersPerSubchannel[0].f1.set_size(1, numUserNumbers);
    for (int u = 0; u < numUserNumbers; ++u) info.UserNumbersPerSubchannel[0].f1[u] = u + 1;

    // A user count that is missing (-1 on the receive side) or not a number
    // of users builds no RU; the result keeps the missing marker.
    const bool missing = !(std::isfinite(numUsers) && numUsers >= 0.0);
    if (numUsers == 0.0 || missing) {
        if (missing) {
            info.NumUsersPerSubchannel[0] = -1.0;
            info.UserNumbersPerSubchannel[0].f1.set_size(1, 0);
        }
        info.NumRUs = 0.0;
        info.RUIndices.set_size(1, 0);
        info.RUSizes.set_size(1, 0);
        info.NumUsersPerRU.set_size(1, 0);
        info.NumUsers = missing ? -1.0 : 0.0;
        return info.NumUsers;
    }
    info.NumRUs = 1.0;
    info.RUIndices.set_size(1, 1);
    info.RUSizes.set_size(1, 1);
    info.RUIndices[0].f1.set_size(1, numParts);
    info.RUSizes[0].f1.set_size(1, numParts);
    for (int k = 0; k < numParts; ++k) {
        info.RUIndices[0].f1[k] = row.parts[k].index;
        info.RUSizes[0].f1[k] = dup968 ? 968.0 : row.parts[k].size;
    }
    info.NumUsersPerRU.set_size(1, 1);
    info.NumUsersPerRU[0] = users;
    info.NumUsers = users;
    return users;
}

}  // namespace

double b_ehtAllocationInfo(ZuvevuriruZedudored*, const coder::array<char, 2>& bandwidth, double numUsers,
                           double puncturedChannel, bool dupMode, EhtAllocationSummary& info)
{
    return compute(bandwidth, numUsers, puncturedChannel, dupMode, info);
}

double c_ehtAllocationInfo(ZuvevuriruZedudored*, const coder::array<char, 2>& bandwidth, double puncturedChannel,
                           bool dupMode, EhtAllocationSummary& info)
{
    return compute(bandwidth, 1.0, puncturedChannel, dupMode, info);
}

double d_ehtAllocationInfo(ZuvevuriruZedudored*, const coder::array<char, 2>& bandwidth, double puncturedChannel,
                           EhtAllocationSummary& info)
{
    return compute(bandwidth, 1.0, puncturedChannel, false, info);
}

int ehtPuncturingRowCount(const coder::array<char, 2>& bandwidth)
{
    return static_cast<int>(rowsOf(bandwidth).rows.size());
}

}  // namespace ZD::wlan::internal
