// The soft demapper's nearest-point tables: the shortcut along the axes gives
// the tables of the full search for the Gray labelling of every square order
// from 4 to 4096 points (and for the natural labelling, whose bits also follow
// a column or a row), and declines a labelling whose bits follow neither.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "baseband/rx/demod/approx_llr_tables.h"
#include "baseband/rx/demod/constellation_demap.h"

namespace {

using namespace ZD::comm::internal::qam;
using ZD::coder::array;

struct Labelled {
    std::vector<creal32_T> grid;
    array<int, 2> bitLabels, zeroSets, oneSets;
};

// The points of the order scaled to the odd-integer grid, as the tables see them.
Labelled labelled(int bits, const std::vector<double>& order)
{
    const double M = 1 << bits;
    array<double, 1> o;
    o.set_size(static_cast<int>(order.size()));
    for (int k = 0; k < o.numel(); ++k) o[k] = order[static_cast<std::size_t>(k)];
    Labelled l;
    array<creal32_T, 1> constellation;
    array<int, 1> orderInt;
    getSoftDemodData(M, o, constellation, orderInt, l.bitLabels, l.zeroSets, l.oneSets);
    const auto scale = static_cast<float>(2.0 / std::sqrt(6.0 / (M - 1.0)));
    for (const creal32_T& p : constellation) l.grid.push_back({p.re * scale, p.im * scale});
    return l;
}

TEST(NearestPointTables, AxesMatchSearchForGridLabellings)
{
    for (int bits = 2; bits <= 12; bits += 2) {
        const std::span<const double> gray = ZD::wlan::internal::symbolOrderOf(bits);
        std::vector<double> natural(static_cast<std::size_t>(1 << bits));
        for (std::size_t k = 0; k < natural.size(); ++k) natural[k] = static_cast<double>(k);
        for (const std::vector<double>& order : {std::vector<double>(gray.begin(), gray.end()), natural}) {
            const Labelled l = labelled(bits, order);
            array<int, 3> searchZero, searchOne, axesZero, axesOne;
            nearestPointsBySearch(l.grid, l.bitLabels, l.zeroSets, l.oneSets, searchZero, searchOne);
            ASSERT_TRUE(nearestPointsByAxes(l.grid, l.bitLabels, axesZero, axesOne)) << bits << " bits";
            ASSERT_EQ(axesZero.numel(), searchZero.numel());
            int differing = 0;
            for (int i = 0; i < searchZero.numel(); ++i) {
                differing += axesZero[i] != searchZero[i] || axesOne[i] != searchOne[i] ? 1 : 0;
            }
            EXPECT_EQ(differing, 0) << bits << " bits";
        }
    }
}

TEST(NearestPointTables, AxesDeclineLabellingsAcrossBothAxes)
{
    // 16 points, natural labelling with the labels of points 0 and 5 (rows 0
    // and 1 of columns 0 and 1) swapped: bit 0 and bit 2 follow neither axis.
    std::vector<double> order(16);
    for (std::size_t k = 0; k < order.size(); ++k) order[k] = static_cast<double>(k);
    std::swap(order[0], order[5]);
    const Labelled l = labelled(4, order);
    array<int, 3> zero, one;
    EXPECT_FALSE(nearestPointsByAxes(l.grid, l.bitLabels, zero, one));
    EXPECT_EQ(zero.numel(), 0);
}

}  // namespace
