/*
 * Checks linear interpolation over three overloads that differ in element type, dimensions and the
 * orientation of abscissae and queries. A shared runner feeds the same points to all of them and
 * holds each to its own rule outside the range: NaN for double, extrapolation for float. Separate
 * tests cover an empty query list and a longer grid.
 */
#include "baseband/dsp/interp1.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// One query with the answer expected from each element type. NaN as an expected value means that
// the result must be NaN.
struct Query {
    double v;
    double dbl;  // double overload (NaN outside)
    float sgl;   // single overloads (extrapolated)
};

// xs and ys must have equal length. The helper returns nothing, so a failed size assertion ends
// only this call and the test goes on.
void runAll(const std::vector<double>& xs, const std::vector<double>& ys, const std::vector<Query>& qs)
{
    const int n = static_cast<int>(xs.size());
    const int q = static_cast<int>(qs.size());
    coder::array<double, 1> xc;
    coder::array<double, 2> xr;
    xc.set_size(n);
    xr.set_size(1, n);
    coder::array<double, 3> yd;
    coder::array<float, 3> ys3;
    coder::array<float, 4> ys4;
    yd.set_size(n, 1, 1);
    ys3.set_size(n, 2, 1);
    ys4.set_size(n, 1, 1, 2);
    for (int i = 0; i < n; ++i) {
        xc[i] = xr[i] = xs[i];
        yd[i] = ys[i];
        // The float arrays hold the same curve twice, with the copy starting at n + i, so both
        // columns must give the same answers.
        ys3[i] = ys3[n + i] = ys4[i] = ys4[n + i] = static_cast<float>(ys[i]);
    }
    coder::array<double, 2> qr;
    coder::array<double, 1> qc;
    qr.set_size(1, q);
    qc.set_size(q);
    for (int j = 0; j < q; ++j) qr[j] = qc[j] = qs[j].v;
    coder::array<double, 3> od;
    coder::array<float, 3> o3;
    coder::array<float, 4> o4;
    ZD::interp1(xc, yd, qr, od);
    ZD::interp1(xr, ys3, qc, o3);
    ZD::interp1(xr, ys4, qc, o4);
    ASSERT_EQ(od.size(0), q);
    ASSERT_EQ(o3.size(1), 2);
    ASSERT_EQ(o4.size(3), 2);
    for (int j = 0; j < q; ++j) {
        if (std::isnan(qs[j].dbl)) {
            EXPECT_TRUE(std::isnan(od[j])) << qs[j].v;
        } else {
            EXPECT_EQ(od[j], qs[j].dbl) << qs[j].v;
        }
        // Results are stored column after column, so q + j is query j in the second copy.
        for (float got : {o3[j], o3[q + j], o4[j], o4[q + j]}) {
            if (std::isnan(qs[j].sgl)) {
                EXPECT_TRUE(std::isnan(got)) << qs[j].v;
            } else {
                EXPECT_FLOAT_EQ(got, qs[j].sgl) << qs[j].v;
            }
        }
    }
}

TEST(Interp1, QueriesInsideOnAndOutsideTheAbscissae)
{
    const double nan = NAN;
    // With the points (1, 10), (2, 20), (3, 40), query 2.25 gives 20 + 0.25 * 20 = 25. Outside the
    // range the end segments are continued: 0 gives 10 - 10 = 0 and 4 gives 40 + 20 = 60.
    const std::vector<Query> qs = {
        {0, nan, 0},   {4, nan, 60},  {1, 10, 10},   {3, 40, 40},  {2, 20, 20},
        {1.5, 15, 15}, {2.25, 25, 25}, {nan, nan, nan},
    };
    runAll({1, 2, 3}, {10, 20, 40}, qs);
    // The same points in reverse order must give the same answers.
    runAll({3, 2, 1}, {40, 20, 10}, qs);  // decreasing abscissae
    // Equal neighbours give exactly that value between them.
    runAll({0, 1, 2, 5}, {7, 7, 0.1, 0.1}, {{0.3, 7, 7}, {4.9, 0.1, 0.1}, {3.3, 0.1, 0.1}});
}

TEST(Interp1, NoQueriesGiveAnEmptyResult)
{
    coder::array<double, 2> x;
    // The abscissae and values are left unset because no query will use them; only the sizes
    // matter here.
    x.set_size(1, 3);
    coder::array<float, 4> y;
    y.set_size(3, 2, 5, 2);
    coder::array<double, 1> q;
    coder::array<float, 4> out;
    // q was never given a size and is empty. The result has zero rows but keeps the trailing
    // dimensions 2, 5 and 2 of y.
    ZD::interp1(x, y, q, out);
    EXPECT_EQ(out.size(0), 0);
    EXPECT_EQ(out.size(1), 2);
    EXPECT_EQ(out.size(2), 5);
    EXPECT_EQ(out.size(3), 2);
}

TEST(Interp1, ManyAbscissaeUseTheRightInterval)
{
    const int n = 57;
    std::vector<double> xs(n);
    std::vector<double> ys(n);
    for (int i = 0; i < n; ++i) {
        // The grid runs from -20 to 56 * 1.5 - 20 = 64.
        xs[i] = i * 1.5 - 20;
        ys[i] = 3 * xs[i] - 2;  // a line is reproduced exactly up to rounding
    }
    coder::array<double, 1> xc;
    xc.set_size(n);
    coder::array<double, 3> y;
    y.set_size(n, 1, 1);
    for (int i = 0; i < n; ++i) {
        xc[i] = xs[i];
        y[i] = ys[i];
    }
    coder::array<double, 2> q;
    q.set_size(1, 200);
    // The last query is -20 + 199 * 0.42 = 63.58, still inside the grid; beyond it the double
    // overload would return NaN. The step is below 1.5, so every interval is queried.
    for (int j = 0; j < 200; ++j) q[j] = -20 + j * 0.42;
    coder::array<double, 3> out;
    ZD::interp1(xc, y, q, out);
    for (int j = 0; j < 200; ++j) EXPECT_NEAR(out[j], 3 * q[j] - 2, 1e-12) << q[j];
}

}  // namespace
