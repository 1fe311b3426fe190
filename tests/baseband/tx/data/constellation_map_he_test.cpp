#include "baseband/tx/data/constellation_map_he.h"
#include "baseband/tx/data/constellation_map_he_kernels.h"
#include "baseband/tx/data/data_field_common.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace {

using ZD::coder::array;

struct Shape {
    double nbpscs;
    int points;   // per column
    int symbols;
    int streams;
};

// The one-pass form against mapping and then placing, value by value to the
// bit: every packed order, points and columns that straddle the reads of 48
// bits, bits that end inside such a read, bit elements of any non-zero value,
// and orders or shapes the packed form leaves to the two passes.
TEST(ToneMappedConstellationMapTest, OnePassPlacesThePointsOfMappingThenPlacing)
{
    const Shape kShapes[] = {
        {1, 1, 1, 1},    {1, 129, 3, 1},  {2, 7, 2, 2},   {4, 128, 1, 1},   {4, 130, 2, 1}, {6, 52, 3, 2},
        {8, 234, 1, 2},  {10, 980, 2, 1}, {10, 13, 1, 1}, {12, 127, 2, 2},  {12, 996, 1, 1},
        {3, 20, 2, 1},   {2.5, 8, 1, 1},
    };
    std::mt19937 rng(7);
    const signed char kValues[] = {0, 1, 0, -128, 0, 7, 0, 127};
    for (const Shape& s : kShapes) {
        const int n = static_cast<int>(s.nbpscs);
        array<signed char, 3> bits;
        bits.set_size(s.points * n, s.symbols, s.streams);
        for (signed char& b : bits) b = kValues[rng() % 8];
        std::vector<int> order(static_cast<std::size_t>(s.points));
        for (int k = 0; k < s.points; ++k) order[static_cast<std::size_t>(k)] = k;
        std::shuffle(order.begin(), order.end(), rng);
        array<double, 1> map;
        map.set_size(s.points);
        for (int k = 0; k < s.points; ++k) map[k] = order[static_cast<std::size_t>(k)] + 1.0;

        array<creal_T, 3> mapped, expected, onePass, work;
        ZD::wlan::internal::b_heConstellationMap(bits, s.nbpscs, false, mapped);
        ZD::wlan::internal::applyToneMapping(mapped, map, expected);
        ZD::wlan::internal::b_heConstellationMapToneMapped(bits, s.nbpscs, map, onePass, work);
        ASSERT_EQ(onePass.size(0), expected.size(0)) << s.nbpscs << " " << s.points;
        ASSERT_EQ(onePass.size(1), s.symbols);
        ASSERT_EQ(onePass.size(2), s.streams);
        for (int i = 0; i < expected.numel(); ++i) {
            ASSERT_EQ(std::bit_cast<std::uint64_t>(onePass[i].re), std::bit_cast<std::uint64_t>(expected[i].re))
                << s.nbpscs << " " << s.points << " " << i;
            ASSERT_EQ(std::bit_cast<std::uint64_t>(onePass[i].im), std::bit_cast<std::uint64_t>(expected[i].im))
                << s.nbpscs << " " << s.points << " " << i;
        }
    }
}

// Every kernel the processor runs against the generic one, over every group
// width, bit counts that end inside a read of 48, points that end inside or
// on a run of the AVX-512 form (within or across columns), and a table whose points
// all differ (so a wrong label shows).
TEST(ToneMappedConstellationMapTest, KernelsPlaceTheGenericPoints)
{
    std::mt19937 rng(9);
    const signed char kValues[] = {0, 1, 0, -128, 0, 7, 0, 127};
    for (const auto& kernel : ZD::wlan::internal::toneMappedPointKernels().available()) {
        for (int n = 1; n <= 12; ++n) {
            for (const auto& [points, columns] : {std::pair{1, 1}, {5, 3}, {47, 2}, {242, 1}, {980, 2}, {512, 1}, {171, 3}}) {
                std::vector<signed char> bits(static_cast<std::size_t>(n * points * columns));
                for (signed char& b : bits) b = kValues[rng() % 8];
                std::vector<creal_T> table(std::size_t{1} << n);
                for (std::size_t i = 0; i < table.size(); ++i) table[i] = creal_T{static_cast<double>(i), -0.5 * i};
                std::vector<double> map(static_cast<std::size_t>(points));
                for (int k = 0; k < points; ++k) map[static_cast<std::size_t>(k)] = points - k;
                const std::size_t total = static_cast<std::size_t>(points * columns);
                std::vector<creal_T> expected(total), out(total);
                ZD::wlan::internal::mapToneMappedPointsGeneric(bits.data(), n, points, columns, map.data(), table.data(),
                                                               expected.data());
                kernel.function(bits.data(), n, points, columns, map.data(), table.data(), out.data());
                for (std::size_t i = 0; i < total; ++i) {
                    ASSERT_EQ(out[i].re, expected[i].re) << kernel.name << " " << n << " " << points << " " << i;
                    ASSERT_EQ(out[i].im, expected[i].im) << kernel.name << " " << n << " " << points << " " << i;
                }
            }
        }
    }
}

}  // namespace
