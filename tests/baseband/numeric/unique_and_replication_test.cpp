#include "baseband/numeric/replication.h"
#include "baseband/numeric/unique_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using ZD::coder::array;
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

array<double, 2> row(const std::vector<double>& v)
{
    array<double, 2> a;
    a.set_size(1, static_cast<int>(v.size()));
    for (int k = 0; k < a.numel(); ++k) a[k] = v[static_cast<std::size_t>(k)];
    return a;
}

// Equal including NaN positions and signs of zero.
void expect_same(const array<double, 2>& y, const std::vector<double>& expected)
{
    ASSERT_EQ(y.size(0), 1);
    ASSERT_EQ(static_cast<std::size_t>(y.size(1)), expected.size());
    for (int k = 0; k < y.size(1); ++k) {
        const double e = expected[static_cast<std::size_t>(k)];
        if (std::isnan(e)) {
            EXPECT_TRUE(std::isnan(y[k])) << k;
        } else {
            EXPECT_EQ(y[k], e) << k;
            EXPECT_EQ(std::signbit(y[k]), std::signbit(e)) << k;
        }
    }
}

TEST(UniqueValues, SortedAndFirstOccurrenceOrders)
{
    const array<double, 2> x = row({3, 1, 2, 1, kNaN, kNaN, kInf, -kInf, kInf});
    array<double, 2> y;
    ZD::unique_vector(x, y);
    expect_same(y, {-kInf, 1, 2, 3, kInf, kNaN, kNaN});
    ZD::b_unique_vector(x, y);
    expect_same(y, {3, 1, 2, kNaN, kNaN, kInf, -kInf});

    ZD::unique_vector(row({0.0, -0.0}), y);
    expect_same(y, {0.0});
    ZD::b_unique_vector(row({-0.0, 0.0}), y);
    expect_same(y, {-0.0});
    ZD::unique_vector(row({kNaN, kNaN}), y);
    expect_same(y, {kNaN, kNaN});
    ZD::unique_vector(row({}), y);
    EXPECT_EQ(y.size(1), 0);
}

TEST(UniqueValues, RowsInLexicographicOrder)
{
    array<double, 2> x;
    x.set_size(5, 2);
    const double rows[5][2] = {{2, 1}, {1, 5}, {2, 1}, {kNaN, 0}, {kNaN, 0}};
    for (int i = 0; i < 5; ++i) {
        for (int j = 0; j < 2; ++j) x.at(i, j) = rows[i][j];
    }
    array<double, 2> y;
    ZD::unique_rows(x, y);
    ASSERT_EQ(y.size(0), 4);
    ASSERT_EQ(y.size(1), 2);
    EXPECT_EQ(y.at(0, 0), 1);
    EXPECT_EQ(y.at(0, 1), 5);
    EXPECT_EQ(y.at(1, 0), 2);
    EXPECT_EQ(y.at(1, 1), 1);
    EXPECT_TRUE(std::isnan(y.at(2, 0)) && std::isnan(y.at(3, 0)));  // NaN rows stay apart

    x.set_size(0, 3);
    ZD::unique_rows(x, y);
    EXPECT_EQ(y.size(0), 0);
    EXPECT_EQ(y.size(1), 3);
    x.set_size(4, 0);
    ZD::unique_rows(x, y);
    EXPECT_EQ(y.size(0), 1);
    EXPECT_EQ(y.size(1), 0);
}

TEST(Replication, CountsTruncateAndNegativeCountsGiveEmptyOutputs)
{
    array<double, 1> a;
    a.set_size(3);
    for (int k = 0; k < 3; ++k) a[k] = k + 1;
    struct Case {
        double count;
        int pages;
    };
    for (const Case c : {Case{2.9, 2}, Case{0.5, 0}, Case{0, 0}, Case{1, 1}, Case{-3, 0}, Case{kNaN, 0}, Case{-kInf, 0}}) {
        array<double, 3> b;
        ZD::repmat(a, c.count, b);
        EXPECT_EQ(b.size(0), 3) << c.count;
        EXPECT_EQ(b.size(1), 1) << c.count;
        EXPECT_EQ(b.size(2), c.pages) << c.count;
        for (int k = 0; k < b.numel(); ++k) EXPECT_EQ(b[k], a[k % 3]);
    }
}

TEST(Replication, TilingRuleInEachDimension)
{
    array<creal_T, 2> m;
    m.set_size(2, 3);
    for (int k = 0; k < 6; ++k) m[k] = {static_cast<double>(k), -static_cast<double>(k)};
    array<creal_T, 2> down;
    ZD::repmat(m, 2, down);  // column j is input column j twice
    ASSERT_EQ(down.size(0), 4);
    ASSERT_EQ(down.size(1), 3);
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 4; ++i) EXPECT_EQ(down.at(i, j).re, m.at(i % 2, j).re);
    }
    array<double, 2> seven;
    seven.set_size(7, 2);
    for (int k = 0; k < 14; ++k) seven[k] = k;
    array<double, 2> side;
    ZD::d_repmat(seven, 3, side);
    ASSERT_EQ(side.size(0), 7);
    ASSERT_EQ(side.size(1), 6);
    for (int j = 0; j < 6; ++j) {
        for (int i = 0; i < 7; ++i) EXPECT_EQ(side.at(i, j), seven.at(i, j % 2));
    }
    array<double, 3> mn;
    array<double, 1> k2;
    k2.set_size(2);
    k2[0] = 5;
    k2[1] = 6;
    ZD::repmat(k2, 2, 3, mn);
    EXPECT_EQ(mn.size(1), 2);
    EXPECT_EQ(mn.size(2), 3);
    EXPECT_EQ(mn.at(1, 1, 2), 6.0);

    array<creal_T, 1> tones;
    tones.set_size(104);
    for (int k = 0; k < 104; ++k) tones[k] = {static_cast<double>(k), 0};
    array<creal_T, 2> stacked;
    ZD::repmat(tones, 2, stacked);
    ASSERT_EQ(stacked.size(0), 104);
    ASSERT_EQ(stacked.size(1), 2);
    EXPECT_EQ(stacked.at(52, 0).re, 0.0);
    EXPECT_EQ(stacked.at(53, 1).re, 53.0);
    ZD::repmat(tones, 0, stacked);
    EXPECT_EQ(stacked.size(0), 0);
    EXPECT_EQ(stacked.size(1), 2);
}

TEST(Replication, FixedPatterns)
{
    array<double, 1> bits;
    ZD::c_repmat(2, bits);
    ASSERT_EQ(bits.numel(), 64);
    EXPECT_EQ(bits[0], 1.0);
    EXPECT_EQ(bits[32], 1.0);
    EXPECT_EQ(bits[16], 1.0);
    EXPECT_EQ(bits[17], 0.0);
    // The octets 1, 0, 121, 78, least significant bit first.
    for (int octet = 0; octet < 4; ++octet) {
        const int value = std::vector<int>{1, 0, 121, 78}[static_cast<std::size_t>(octet)];
        for (int b = 0; b < 8; ++b) EXPECT_EQ(bits[octet * 8 + b], (value >> b) & 1);
    }
    array<double, 1> octets;
    ZD::repmat(3, octets);
    ASSERT_EQ(octets.numel(), 12);
    EXPECT_EQ(octets[6], 121.0);
    array<double, 2> pilots;
    ZD::repmat(2, pilots);
    ASSERT_EQ(pilots.size(0), 8);
    ASSERT_EQ(pilots.size(1), 2);
    EXPECT_EQ(pilots.at(7, 1), -1.0);
    EXPECT_EQ(pilots.at(4, 0), 1.0);
    array<bool, 2> mask;
    ZD::b_repmat(2, mask);
    ASSERT_EQ(mask.size(1), 8);
    EXPECT_FALSE(mask[4]);
    EXPECT_TRUE(mask[7]);
    array<float, 1> zero;
    ZD::repmat(zero);
    ASSERT_EQ(zero.numel(), 1);
    EXPECT_EQ(zero[0], 0.0F);
}

TEST(Replication, CellEntriesAreIndependentDeepCopies)
{
    ZD::cell_wrap_7 entry;
    entry.f1.set_size(1, 3);
    for (int k = 0; k < 3; ++k) entry.f1[k] = k;
    array<ZD::cell_wrap_7, 1> list;
    ZD::repmat(entry, 3, list);
    ASSERT_EQ(list.numel(), 3);
    list[1].f1[0] = 99;
    EXPECT_EQ(list[0].f1[0], 0.0);
    EXPECT_EQ(list[2].f1[0], 0.0);
    EXPECT_EQ(entry.f1[0], 0.0);
    EXPECT_NE(list[0].f1.data(), list[2].f1.data());

    ZD::repmat(entry, 0, list);  // the previous entries go
    EXPECT_EQ(list.numel(), 0);

    ZD::cell_wrap_46 values;
    values.f1.set_size(2);
    values.f1[0] = 4;
    values.f1[1] = 5;
    array<ZD::cell_wrap_8, 2> converted;
    ZD::repmat(values, 2, converted);
    ASSERT_EQ(converted.size(1), 2);
    EXPECT_EQ(converted[1].f1.size(0), 2);
    EXPECT_EQ(converted[1].f1.size(1), 1);
    EXPECT_EQ(converted[1].f1[1], 5.0);

    array<ZD::cell_wrap_3, 2> empties;
    ZD::repmat(2, empties);
    ASSERT_EQ(empties.size(1), 2);
    EXPECT_EQ(empties[1].f1.size(2), 1);
    EXPECT_EQ(empties[1].f1.numel(), 0);
}

}  // namespace
