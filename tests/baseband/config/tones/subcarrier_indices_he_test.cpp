#include "baseband/config/ru/ru_tone_counts_he.h"
#include "baseband/config/tones/subcarrier_indices_he.h"

#include "../config_test_util.h"
#include "../geometry_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace {

using geometry_test::row;
using geometry_test::runs;
using geometry_test::symmetric;
using geometry_test::values;
namespace wi = ZD::wlan::internal;

struct RuPlan {
    int bandwidth;
    int size;
    std::vector<std::vector<std::pair<int, int>>> rus;  // runs of every RU, lowest first
};

// RU edges of the HE tone plan as the standard tabulates them.
const std::vector<RuPlan>& hePlans()
{
    static const std::vector<RuPlan> plans = {
        {20, 26, {{{-121, -96}}, {{-95, -70}}, {{-68, -43}}, {{-42, -17}}, {{-16, -4}, {4, 16}}, {{17, 42}}, {{43, 68}},
                  {{70, 95}}, {{96, 121}}}},
        {20, 52, {{{-121, -70}}, {{-68, -17}}, {{17, 68}}, {{70, 121}}}},
        {20, 106, {{{-122, -17}}, {{17, 122}}}},
        {20, 242, {{{-122, -2}, {2, 122}}}},
        {40, 26, {{{-243, -218}}, {{-217, -192}}, {{-189, -164}}, {{-163, -138}}, {{-136, -111}}, {{-109, -84}},
                  {{-83, -58}}, {{-55, -30}}, {{-29, -4}}, {{4, 29}}, {{30, 55}}, {{58, 83}}, {{84, 109}},
                  {{111, 136}}, {{138, 163}}, {{164, 189}}, {{192, 217}}, {{218, 243}}}},
        {40, 52, {{{-243, -192}}, {{-189, -138}}, {{-109, -58}}, {{-55, -4}}, {{4, 55}}, {{58, 109}}, {{138, 189}},
                  {{192, 243}}}},
        {40, 106, {{{-243, -138}}, {{-109, -4}}, {{4, 109}}, {{138, 243}}}},
        {40, 242, {{{-244, -3}}, {{3, 244}}}},
        {40, 484, {{{-244, -3}, {3, 244}}}},
        {80, 106, {{{-499, -394}}, {{-365, -260}}, {{-257, -152}}, {{-123, -18}}, {{18, 123}}, {{152, 257}},
                   {{260, 365}}, {{394, 499}}}},
        {80, 242, {{{-500, -259}}, {{-258, -17}}, {{17, 258}}, {{259, 500}}}},
        {80, 484, {{{-500, -17}}, {{17, 500}}}},
        {80, 996, {{{-500, -3}, {3, 500}}}},
        {160, 1992, {{{-1012, -515}, {-509, -12}, {12, 509}, {515, 1012}}}},
    };
    return plans;
}

std::vector<double> ruOf(const std::vector<std::pair<int, int>>& r)
{
    std::vector<double> out;
    for (const auto& [a, b] : r) {
        for (int k = a; k <= b; ++k) out.push_back(k);
    }
    return out;
}

TEST(HeToneplan, RusMatchTheStandardEdges)
{
    for (const RuPlan& p : hePlans()) {
        for (std::size_t i = 0; i < p.rus.size(); ++i) {
            coder::array<double, 1> out;
            wi::heRUSubcarrierIndices(p.bandwidth, p.size, static_cast<double>(i + 1), out);
            EXPECT_EQ(values(out), ruOf(p.rus[i])) << p.bandwidth << " MHz, " << p.size << "-tone RU " << i + 1;
        }
    }
}

// Every RU holds its size in tones, the RUs of one size do not overlap, and the
// pilots of the size fall on each RU as the tone-allocation table says.
TEST(HeToneplan, EveryRuHoldsItsToneCountAndPilots)
{
    struct Case {
        int bandwidth;
        int size;
        int count;
    };
    const Case cases[] = {{20, 26, 9},   {20, 52, 4},   {20, 106, 2},  {20, 242, 1},  {40, 26, 18},  {40, 52, 8},
                          {40, 106, 4},  {40, 242, 2},  {40, 484, 1},  {80, 26, 37},  {80, 52, 16},  {80, 106, 8},
                          {80, 242, 4},  {80, 484, 2},  {80, 996, 1},  {160, 26, 74}, {160, 52, 32}, {160, 106, 16},
                          {160, 242, 8}, {160, 484, 4}, {160, 996, 2}, {160, 1992, 1}};
    const std::map<int, int> pilotsPerRu = {{26, 2}, {52, 4}, {106, 4}, {242, 8}, {484, 16}, {996, 16}, {1992, 32}};
    for (const Case& c : cases) {
        coder::array<double, 1> pilotList;
        wi::hePilotSubcarrierIndices(c.bandwidth, c.size, pilotList);
        const std::set<double> pilotSet(pilotList.begin(), pilotList.end());
        std::set<double> seen;
        for (int index = 1; index <= c.count; ++index) {
            coder::array<double, 1> ru;
            wi::heRUSubcarrierIndices(c.bandwidth, c.size, index, ru);
            ASSERT_EQ(ru.numel(), c.size) << c.bandwidth << " " << c.size << " RU " << index;
            EXPECT_TRUE(std::is_sorted(ru.begin(), ru.end()));
            int pilots = 0;
            for (double k : ru) {
                EXPECT_TRUE(seen.insert(k).second) << "subcarrier " << k << " in two RUs";
                EXPECT_NE(k, 0.0);
                pilots += pilotSet.count(k) ? 1 : 0;
            }
            EXPECT_EQ(pilots, pilotsPerRu.at(c.size)) << c.bandwidth << " " << c.size << " RU " << index;
        }
        coder::array<double, 1> beyond;
        wi::heRUSubcarrierIndices(c.bandwidth, c.size, c.count + 1, beyond);
        EXPECT_EQ(beyond.numel(), 0) << "an index past the last RU places nothing";
    }
}

TEST(HeToneplan, CompositionFallbacksAndPilotLists)
{
    coder::array<double, 1> out;
    wi::heRUSubcarrierIndices(160, 26, 38, out);
    EXPECT_EQ(values(out), runs({{13, 38}}));
    wi::heRUSubcarrierIndices(160, 996, 2, out);
    EXPECT_EQ(values(out), runs({{12, 509}, {515, 1012}}));
    wi::heRUSubcarrierIndices(20, 484, out);
    EXPECT_EQ(out.numel(), 242);
    coder::array<double, 1> at320;
    wi::heRUSubcarrierIndices(320, 106, 3, at320);
    wi::heRUSubcarrierIndices(160, 106, 3, out);
    EXPECT_EQ(values(at320), values(out));
    wi::heRUSubcarrierIndices(20, 26.9, 5.5, out);
    EXPECT_EQ(values(out), runs({{-16, -4}, {4, 16}}));

    wi::hePilotSubcarrierIndices(20, 52, out);
    EXPECT_EQ(values(out), symmetric({10, 22, 36, 48, 62, 76, 90, 102, 116}));
    coder::array<double, 1> p1992;
    wi::hePilotSubcarrierIndices(160, 1992, p1992);
    wi::hePilotSubcarrierIndices(160, 996, out);
    EXPECT_EQ(values(p1992), values(out));
    ASSERT_EQ(out.numel(), 32);
    EXPECT_EQ(out[0], -980);
    EXPECT_EQ(out[8], 44);
    EXPECT_EQ(out[16], -488);
    EXPECT_EQ(out[24], 536);

    coder::array<double, 1> data, pilots;
    wi::heSubcarrierIndices(20, 242, data, pilots);
    EXPECT_EQ(data.numel(), 234);
    EXPECT_EQ(values(pilots), symmetric({22, 48, 90, 116}));
    wi::heSubcarrierIndices(20, 26, data, pilots);
    EXPECT_EQ(values(pilots), (std::vector<double>{-116, -102}));
    EXPECT_EQ(data.numel(), 24);
}

TEST(HeToneplan, ToneAllocationConstants)
{
    struct Case {
        double size;
        double data, pilots, total;
    };
    const Case cases[] = {{26, 24, 2, 26},       {52, 48, 4, 52},       {78, 72, 6, 78},       {106, 102, 4, 106},
                          {132, 126, 6, 132},    {242, 234, 8, 242},    {484, 468, 16, 484},   {726, 702, 24, 726},
                          {968, 936, 32, 968},   {996, 980, 16, 996},   {1480, 1448, 32, 1480}, {1722, 1682, 40, 1722},
                          {1992, 1960, 32, 1992}, {2476, 2428, 48, 2476}, {2988, 2940, 48, 2988}, {3472, 3408, 64, 3472},
                          {2000, 3920, 64, 3984}};
    for (const Case& c : cases) {
        double pilots = 0, total = 0;
        EXPECT_EQ(wi::heRUToneAllocationConstants(c.size, pilots, total), c.data) << c.size;
        EXPECT_EQ(pilots, c.pilots);
        EXPECT_EQ(total, c.total);
        EXPECT_EQ(c.data + c.pilots, c.total);
    }
    coder::array<double, 2> d, p, t;
    wi::heRUToneAllocationConstants(row({26, 242, 996}), d, p, t);
    EXPECT_EQ(values(d), (std::vector<double>{24, 234, 980}));
    EXPECT_EQ(values(p), (std::vector<double>{2, 8, 16}));
    EXPECT_EQ(values(t), (std::vector<double>{26, 242, 996}));
    coder::array<double, 2> empty;
    empty.set_size(1, 0);
    wi::heRUToneAllocationConstants(empty, d, p, t);
    EXPECT_EQ(d.numel(), 0);
    EXPECT_EQ(t.numel(), 0);
}

TEST(HeToneplan, FullBandPositionsAt160)
{
    coder::array<double, 1> data, pilots;
    wi::heOccupiedSubcarrierIndices(data, pilots);
    EXPECT_EQ(data.numel(), 1960);
    EXPECT_EQ(values(pilots), (std::vector<double>{33,   101,  167,  235,  275,  343,  409,  477,  520,  588,  654,
                                                   722,  762,  830,  896,  964,  1029, 1097, 1163, 1231, 1271, 1339,
                                                   1405, 1473, 1516, 1584, 1650, 1718, 1758, 1826, 1892, 1960}));
}

TEST(HeToneplan, PuncturedSubchannelsOfASoundingNdp)
{
    struct Case {
        const char* bandwidth;
        double apepLength;
        bool punctured;
        std::vector<double> expected;
    };
    const Case cases[] = {
        {"CBW80", 0, true, runs({{-500, 500}})},
        {"CBW160", 0, true, runs({{-1012, -12}, {12, 1012}})},
        {"CBW80", 100, true, {}},
        {"CBW40", 0, true, {}},
        {"CBW80", 0, false, {}},
    };
    for (const Case& c : cases) {
        ZD::wlanHESUConfig cfg;
        cfg.ChannelBandwidth = zdtest::text(c.bandwidth);
        cfg.APEPLength = c.apepLength;
        cfg.InactiveSubchannels = c.punctured;
        coder::array<double, 1> out;
        wi::hePuncturedRUSubcarrierIndices(cfg, out);
        EXPECT_EQ(values(out), c.expected) << c.bandwidth << " " << c.apepLength << " " << c.punctured;
    }
}

}  // namespace
