#include "baseband/engine/zuvevuriru_zedudored.h"
#include "baseband/config/tones/pilot_indices_eht.h"
#include "baseband/config/tones/subcarrier_indices_eht.h"

#include "../geometry_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

using geometry_test::row;
using geometry_test::runs;
using geometry_test::symmetric;
using geometry_test::values;
namespace wi = ZD::wlan::internal;

class EhtToneplan : public ::testing::Test {
protected:
    ZuvevuriruZedudored engine;
};

TEST_F(EhtToneplan, SingleRus)
{
    struct Case {
        double bandwidth, size, index;
        std::vector<double> expected;
    };
    const Case cases[] = {
        {20, 26, 5, runs({{-16, -4}, {4, 16}})},
        {80, 26, 1, runs({{-499, -474}})},
        {80, 26, 20, runs({{13, 38}})},
        {80, 242, 2, runs({{-253, -12}})},
        {80, 996, 1, runs({{-500, -3}, {3, 500}})},
        {80, 968, 1, runs({{-500, -259}, {-253, -12}, {12, 253}, {259, 500}})},
        {160, 26, 57, runs({{525, 550}})},
        {160, 1992, 1, runs({{-1012, -515}, {-509, -12}, {12, 509}, {515, 1012}})},
        {320, 26, 1, runs({{-2035, -2010}})},
        {100, 26, 1, runs({{-2035, -2010}})},
        {320, 1992, 2, runs({{12, 509}, {515, 1012}, {1036, 1533}, {1539, 2036}})},
        {20, 484, 1, runs({{-122, -2}, {2, 122}})},
    };
    for (const Case& c : cases) {
        coder::array<double, 1> out;
        wi::singleRUInd(&engine, c.bandwidth, c.size, c.index, out);
        EXPECT_EQ(values(out), c.expected) << c.bandwidth << " MHz " << c.size << "-tone RU " << c.index;
    }
    coder::array<double, 1> full;
    wi::singleRUInd(&engine, 320, 2988, 1, full);
    EXPECT_EQ(full.numel(), 3984);
}

// The vacant 26-tone RU in the middle of each 80 MHz block places no subcarrier:
// callers get an empty set, never NaN positions.
TEST_F(EhtToneplan, VacantRusPlaceNothing)
{
    struct Case {
        double bandwidth, index;
    };
    const Case cases[] = {{80, 19}, {160, 19}, {160, 56}, {320, 19}, {320, 56}, {320, 93}, {320, 130}};
    for (const Case& c : cases) {
        coder::array<double, 1> out;
        wi::singleRUInd(&engine, c.bandwidth, 26, c.index, out);
        EXPECT_EQ(out.numel(), 0) << c.bandwidth << " RU " << c.index;
        coder::array<double, 1> data, pilots, occupied;
        wi::ehtOccupiedSubcarrierIndices(&engine, c.bandwidth, row({26}), row({c.index}), data, pilots, occupied);
        EXPECT_EQ(occupied.numel(), 0);
        EXPECT_EQ(data.numel(), 0);
        EXPECT_EQ(pilots.numel(), 0);
        coder::array<bool, 2> touched;
        wi::ehtRUSegmentOccupied(&engine, c.bandwidth, 26, c.index, touched);
        EXPECT_EQ(std::count(touched.begin(), touched.end(), true), 0);
    }
}

TEST_F(EhtToneplan, EveryRuHoldsItsToneCountAndPilots)
{
    struct Case {
        int bandwidth, size, count, pilots;
    };
    const Case cases[] = {{20, 26, 9, 2},    {20, 52, 4, 4},    {20, 106, 2, 4},   {20, 242, 1, 8},
                          {40, 26, 18, 2},   {40, 484, 1, 16},  {80, 26, 37, 2},   {80, 52, 16, 4},
                          {80, 106, 8, 4},   {80, 242, 4, 8},   {80, 484, 2, 16},  {80, 968, 1, 32},
                          {80, 996, 1, 16},  {160, 26, 74, 2},  {160, 242, 8, 8},  {160, 996, 2, 16},
                          {160, 1992, 1, 32}, {320, 26, 148, 2}, {320, 106, 32, 4}, {320, 484, 8, 16},
                          {320, 996, 4, 16}, {320, 1992, 2, 32}, {320, 3984, 1, 64}};
    for (const Case& c : cases) {
        std::set<double> seen;
        for (int index = 1; index <= c.count; ++index) {
            coder::array<double, 1> data, pilots, occupied;
            wi::ehtOccupiedSubcarrierIndices(&engine, c.bandwidth, row({static_cast<double>(c.size)}),
                                             row({static_cast<double>(index)}), data, pilots, occupied);
            const bool vacant = c.size == 26 && index % 37 == 19;
            if (vacant) {
                EXPECT_EQ(occupied.numel(), 0);
                continue;
            }
            ASSERT_EQ(occupied.numel(), c.size) << c.bandwidth << " " << c.size << " RU " << index;
            EXPECT_EQ(pilots.numel(), c.pilots) << c.bandwidth << " " << c.size << " RU " << index;
            EXPECT_EQ(data.numel() + pilots.numel(), c.size);
            for (double k : occupied) {
                if (c.size != 3984 && c.size != 1992 && c.size != 968) {
                    EXPECT_TRUE(seen.insert(k).second) << "subcarrier " << k << " in two RUs";
                }
            }
            // No RU of 26, 52 or 106 tones spans two 20 MHz subchannels.
            if (c.size <= 106) {
                coder::array<bool, 2> touched;
                wi::ehtRUSegmentOccupied(&engine, c.bandwidth, c.size, index, touched);
                EXPECT_EQ(std::count(touched.begin(), touched.end(), true), 1);
            }
        }
    }
}

// Data and pilot tones of RUs and multiple RUs as the standard counts them.
TEST_F(EhtToneplan, MultipleRuToneCounts)
{
    struct Case {
        double bandwidth;
        std::vector<double> sizes, indices;
        int data, pilots;
    };
    const Case cases[] = {
        {20, {52, 26}, {2, 5}, 72, 6},
        {20, {106, 26}, {1, 5}, 126, 6},
        {80, {484, 242}, {1, 3}, 702, 24},
        {160, {996, 484}, {1, 3}, 1448, 32},
        {160, {996, 484, 242}, {1, 3, 8}, 1682, 40},
        {320, {1992, 484}, {1, 5}, 2428, 48},
        {320, {1992, 996}, {1, 3}, 2940, 48},
        {320, {1992, 996, 484}, {1, 3, 7}, 3408, 64},
        {320, {3984}, {1}, 3920, 64},
    };
    for (const Case& c : cases) {
        coder::array<double, 2> sizes, indices;
        sizes.set_size(1, static_cast<int>(c.sizes.size()));
        indices.set_size(1, static_cast<int>(c.indices.size()));
        for (std::size_t i = 0; i < c.sizes.size(); ++i) {
            sizes[static_cast<int>(i)] = c.sizes[i];
            indices[static_cast<int>(i)] = c.indices[i];
        }
        coder::array<double, 1> data, pilots, occupied;
        wi::ehtOccupiedSubcarrierIndices(&engine, c.bandwidth, sizes, indices, data, pilots, occupied);
        EXPECT_EQ(data.numel(), c.data) << c.bandwidth << " MHz, " << c.sizes.size() << " components";
        EXPECT_EQ(pilots.numel(), c.pilots);
        EXPECT_EQ(occupied.numel(), c.data + c.pilots);
        std::vector<double> all(data.begin(), data.end());
        all.insert(all.end(), pilots.begin(), pilots.end());
        std::sort(all.begin(), all.end());
        for (std::size_t i = 0; i < all.size(); ++i) ASSERT_EQ(all[i], static_cast<double>(i + 1));
    }
}

TEST_F(EhtToneplan, ComponentOrderIsKept)
{
    coder::array<double, 1> data, pilots, occupied;
    wi::ehtOccupiedSubcarrierIndices(&engine, 20, row({52, 26}), row({2, 5}), data, pilots, occupied);
    EXPECT_EQ(values(occupied), runs({{-68, -17}, {-16, -4}, {4, 16}}));
    EXPECT_EQ(values(pilots), (std::vector<double>{7, 21, 33, 47, 59, 72}));
    wi::ehtOccupiedSubcarrierIndices(&engine, 20, row({26, 52}), row({5, 2}), data, pilots, occupied);
    EXPECT_EQ(values(pilots), (std::vector<double>{7, 20, 33, 47, 59, 73}));

    coder::array<double, 1> out;
    wi::ehtRUSubcarrierIndices(&engine, 80, row({242, 484}), row({4, 1}), out);
    ASSERT_EQ(out.numel(), 726);
    EXPECT_EQ(out[0], 259);
    EXPECT_EQ(out[242], -500);
    coder::array<double, 2> none;
    none.set_size(1, 0);
    wi::ehtRUSubcarrierIndices(&engine, 80, none, none, out);
    EXPECT_EQ(out.numel(), 0);
    wi::ehtOccupiedSubcarrierIndices(&engine, 80, none, none, data, pilots, occupied);
    EXPECT_EQ(occupied.numel(), 0);
}

TEST_F(EhtToneplan, SubchannelsTouched)
{
    struct Case {
        double bandwidth, size, index;
        std::vector<bool> expected;
    };
    const Case cases[] = {
        {80, 484, 2, {false, false, true, true}},
        {160, 996, 1, {true, true, true, true, false, false, false, false}},
        {20, 242, 1, {true}},
    };
    for (const Case& c : cases) {
        coder::array<bool, 2> out;
        wi::ehtRUSegmentOccupied(&engine, c.bandwidth, c.size, c.index, out);
        EXPECT_EQ(values(out), c.expected);
    }
    coder::array<bool, 2> out;
    wi::ehtRUSegmentOccupied(&engine, 320, 26, 148, out);
    ASSERT_EQ(out.numel(), 16);
    EXPECT_EQ(std::count(out.begin(), out.end(), true), 1);
    EXPECT_TRUE(out[15]);
}

TEST(EhtPilots, ListsPerBandwidthAndSizeGroup)
{
    coder::array<double, 1> out;
    wi::ehtPilotSubcarrierIndices(20, row({26}), out);
    EXPECT_EQ(values(out), symmetric({10, 22, 36, 48, 62, 76, 90, 102, 116}));
    wi::ehtPilotSubcarrierIndices(20, row({242}), out);
    EXPECT_EQ(values(out), symmetric({22, 48, 90, 116}));
    wi::ehtPilotSubcarrierIndices(80, row({996}), out);
    EXPECT_EQ(values(out), symmetric({18, 86, 152, 220, 266, 334, 400, 468}));
    coder::array<double, 1> mru;
    wi::ehtPilotSubcarrierIndices(80, row({1480}), mru);
    EXPECT_EQ(values(mru), values(out));
    wi::ehtPilotSubcarrierIndices(80, row({968}), out);
    EXPECT_EQ(out.numel(), 32);
    wi::ehtPilotSubcarrierIndices(160, row({1992}), out);
    EXPECT_EQ(values(out), symmetric({44, 112, 178, 246, 292, 360, 426, 494, 530, 598, 664, 732, 778, 846, 912, 980}));
    coder::array<double, 1> p996;
    wi::ehtPilotSubcarrierIndices(160, row({996}), p996);
    std::vector<double> sorted = values(p996);
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, values(out));
    EXPECT_EQ(p996[0], -980);
    EXPECT_EQ(p996[8], 44);
    wi::ehtPilotSubcarrierIndices(160, row({26}), out);
    EXPECT_EQ(out.numel(), 144);
    wi::ehtPilotSubcarrierIndices(320, row({3984}), out);
    ASSERT_EQ(out.numel(), 64);
    EXPECT_EQ(out[0], -2004);
    EXPECT_EQ(out[63], 2004);
    EXPECT_TRUE(std::is_sorted(out.begin(), out.end()));
    wi::ehtPilotSubcarrierIndices(320, row({26}), out);
    EXPECT_EQ(out.numel(), 288);
    EXPECT_EQ(out[287], 2030);
    wi::ehtPilotSubcarrierIndices(100, row({26}), mru);
    EXPECT_EQ(values(mru), values(out));
    wi::ehtPilotSubcarrierIndices(20, row({26, 996}), out);
    EXPECT_EQ(out.numel(), 18) << "only the first size counts";
    wi::ehtPilotSubcarrierIndices(80.9, row({106.7}), out);
    EXPECT_EQ(out.numel(), 32);

    wi::cbw160Indices(26, out);
    EXPECT_EQ(out.numel(), 72);
    EXPECT_EQ(out[0], 18);
    EXPECT_EQ(out[71], 1006);
    wi::cbw160Indices(968, out);
    EXPECT_EQ(out.numel(), 16);
    EXPECT_EQ(out[0], 44);
}

}  // namespace
