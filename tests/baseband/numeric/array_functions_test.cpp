#include "baseband/numeric/array_functions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using ZD::coder::array;

TEST(HexadecimalOctets, DigitsSpacesAndTypeSuffixes)
{
    struct Case {
        char c1, c2;
        double expected;
    };
    const Case cases[] = {{'A', '5', 165}, {'a', '5', 165}, {'0', 'F', 15}, {' ', '7', 7}, {'7', ' ', 7},
                          {'\0', '7', 7},  {'G', '1', 1},   {'0', 'x', 0},  {'5', 's', 5}, {'5', 'u', 5},
                          {'s', '8', 0},   {'u', '8', 0},   {' ', 's', -1}, {'s', ' ', -1}, {'s', '0', -1},
                          {' ', 'u', 0},   {'f', 'f', 255}, {'\t', 'c', 12}};
    array<char, 2> s;
    const int m = static_cast<int>(std::size(cases));
    s.set_size(m, 2);
    for (int k = 0; k < m; ++k) {
        s[k] = cases[k].c1;
        s[k + m] = cases[k].c2;
    }
    array<double, 1> x;
    ZD::hex2dec(s, x);
    ASSERT_EQ(x.numel(), m);
    for (int k = 0; k < m; ++k) EXPECT_EQ(x[k], cases[k].expected) << "'" << cases[k].c1 << "' '" << cases[k].c2 << "'";
}

TEST(ComplexExponential, EdgeRules)
{
    creal_T z{0.0, 3.141592653589793 / 2};
    ZD::b_exp(z);
    EXPECT_EQ(z.re, std::cos(3.141592653589793 / 2));
    EXPECT_EQ(z.im, 1.0);
    z = {2.0, 0.0};
    ZD::b_exp(z);
    EXPECT_EQ(z.re, std::exp(2.0));
    EXPECT_EQ(z.im, 0.0);
    z = {-std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
    ZD::b_exp(z);
    EXPECT_EQ(z.re, 0.0);
    EXPECT_EQ(z.im, 0.0);
    z = {710.0, 1.047};  // exp(710) overflows, exp(355)^2 times cos(1.047) does not
    ZD::b_exp(z);
    EXPECT_TRUE(std::isfinite(z.re));
    z = {1.0, std::numeric_limits<double>::quiet_NaN()};
    ZD::b_exp(z);
    EXPECT_TRUE(std::isnan(z.re) && std::isnan(z.im));

    array<creal_T, 3> pages;  // only size(1) x size(3) elements are processed
    pages.set_size(2, 1, 2);
    for (creal_T& v : pages) v = {0.0, 0.0};
    ZD::b_exp(pages);
    for (const creal_T& v : pages) EXPECT_EQ(v.re, 1.0);
}

TEST(Positions, AllFirstLastAndRowColumnForms)
{
    array<bool, 2> m;
    m.set_size(2, 2);
    m[0] = true;
    m[1] = true;
    m[2] = false;
    m[3] = true;  // [1 0; 1 1]
    array<int, 1> i;
    ZD::b_eml_find(m, i);
    EXPECT_EQ(std::vector<int>(i.begin(), i.end()), (std::vector<int>{1, 2, 4}));

    array<bool, 2> row;
    row.set_size(1, 3);
    row[0] = false;
    row[1] = true;
    row[2] = true;
    ZD::d_eml_find(row, i);
    EXPECT_EQ(std::vector<int>(i.begin(), i.end()), (std::vector<int>{2}));
    array<bool, 1> col;
    col.set_size(3);
    col[0] = true;
    col[1] = true;
    col[2] = false;
    ZD::e_eml_find(col, i);
    EXPECT_EQ(std::vector<int>(i.begin(), i.end()), (std::vector<int>{2}));
    for (bool& b : col) b = false;
    ZD::e_eml_find(col, i);
    EXPECT_EQ(i.numel(), 0);
    for (bool& b : row) b = false;
    ZD::d_eml_find(row, i);
    EXPECT_EQ(i.numel(), 0);

    row[0] = true;
    row[2] = true;
    array<int, 2> r, c;
    ZD::j_eml_find(row, r, c);
    EXPECT_EQ(std::vector<int>(r.begin(), r.end()), (std::vector<int>{1, 1}));
    EXPECT_EQ(std::vector<int>(c.begin(), c.end()), (std::vector<int>{1, 3}));
    const bool flags[5] = {false, true, false, false, true};
    ZD::h_eml_find(flags, c);
    EXPECT_EQ(std::vector<int>(c.begin(), c.end()), (std::vector<int>{2, 5}));
}

TEST(SmallArrayFunctions, DiffConditionBitsEqualityKron)
{
    array<bool, 2> x;
    x.set_size(4, 1);
    x[0] = false;
    x[1] = true;
    x[2] = true;
    x[3] = false;
    array<double, 2> d;
    ZD::diff(x, d);
    EXPECT_EQ(std::vector<double>(d.begin(), d.end()), (std::vector<double>{1, 0, -1}));
    x.set_size(1, 5);
    ZD::diff(x, d);
    EXPECT_EQ(d.size(0), 0);
    EXPECT_EQ(d.size(1), 5);

    array<bool, 2> cond;
    cond.set_size(1, 0);
    EXPECT_FALSE(ZD::coder::internal::ifWhileCond(cond));
    cond.set_size(1, 3);
    cond[0] = cond[1] = cond[2] = true;
    EXPECT_TRUE(ZD::coder::internal::ifWhileCond(cond));
    cond[1] = false;
    EXPECT_FALSE(ZD::coder::internal::ifWhileCond(cond));

    const double values[3] = {1, 2, 255};
    array<double, 1> bits;
    ZD::int2bit(values, bits);
    const double expected[24] = {1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1};
    for (int k = 0; k < 24; ++k) EXPECT_EQ(bits[k], expected[k]);
    const double odd[3] = {2.9, -1, std::numeric_limits<double>::quiet_NaN()};
    ZD::int2bit(odd, bits);
    EXPECT_EQ(bits[1], 1.0);
    EXPECT_EQ(bits[0], 0.0);
    for (int k = 8; k < 16; ++k) EXPECT_EQ(bits[k], 1.0);
    for (int k = 16; k < 24; ++k) EXPECT_EQ(bits[k], 0.0);

    array<int, 2> a, b;
    a.set_size(0, 3);
    b.set_size(0, 3);
    EXPECT_TRUE(ZD::isequal(a, b));
    b.set_size(3, 0);
    EXPECT_FALSE(ZD::isequal(a, b));

    array<double, 2> ka, kb, k;
    ka.set_size(2, 2);
    ka[0] = 1;
    ka[1] = 3;
    ka[2] = 2;
    ka[3] = 4;
    kb.set_size(1, 2);
    kb[0] = 1;
    kb[1] = 10;
    ZD::kron(ka, kb, k);
    ASSERT_EQ(k.size(0), 2);
    ASSERT_EQ(k.size(1), 4);
    const double kexp[2][4] = {{1, 10, 2, 20}, {3, 30, 4, 40}};
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 4; ++j) EXPECT_EQ(k.at(i, j), kexp[i][j]);
    }
}

TEST(CellLists, ConcatenationOfSelectedCells)
{
    array<ZD::cell_wrap_7, 2> cells;
    cells.set_size(1, 3);
    cells[0].f1.set_size(1, 2);
    cells[0].f1[0] = 1;
    cells[0].f1[1] = 2;
    cells[1].f1.set_size(1, 0);
    cells[2].f1.set_size(1, 1);
    cells[2].f1[0] = 3;
    array<double, 2> y;
    const int all[3] = {1, 1, 3};
    ZD::coder::internal::horzcatCellList(cells, all, y);
    EXPECT_EQ(std::vector<double>(y.begin(), y.end()), (std::vector<double>{1, 2, 3}));
    const int odd[3] = {1, 2, 3};
    ZD::coder::internal::b_horzcatCellList(cells, odd, y);
    EXPECT_EQ(std::vector<double>(y.begin(), y.end()), (std::vector<double>{1, 2, 3}));
    const int none[3] = {1, 0, 3};
    ZD::coder::internal::b_horzcatCellList(cells, none, y);
    EXPECT_EQ(y.size(1), 0);
    const int backwards[3] = {3, -2, 1};
    ZD::coder::internal::b_horzcatCellList(cells, backwards, y);
    EXPECT_EQ(std::vector<double>(y.begin(), y.end()), (std::vector<double>{3, 1, 2}));
}

}  // namespace
