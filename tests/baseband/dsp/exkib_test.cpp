/*
 * Checks that ZD::exkib returns the first k entries of the stable ascending order as 1-based
 * positions with their values, ties in input order and NaN last. One test compares against
 * hand-written results, the other compares the positions with those of a standard stable sort on
 * random data full of ties.
 */
#include "baseband/dsp/exkib.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <vector>

namespace {

coder::array<float, 2> row(const std::vector<float>& v)
{
    coder::array<float, 2> x;
    x.set_size(1, static_cast<int>(v.size()));
    for (int i = 0; i < x.size(1); ++i) x[i] = v[i];
    return x;
}

// Stable ascending order with NaN last, by the standard library.
std::vector<int> referenceOrder(const std::vector<float>& v)
{
    std::vector<int> idx(v.size());
    std::iota(idx.begin(), idx.end(), 1);
    std::stable_sort(idx.begin(), idx.end(), [&](int a, int b) {
        const float x = v[a - 1];
        const float y = v[b - 1];
        // NaN is less than nothing and every number is less than NaN, which keeps this a strict
        // weak ordering. A bare x < y would make NaN equivalent to every number and break the
        // sort's precondition.
        if (std::isnan(x)) return false;
        if (std::isnan(y)) return true;
        return x < y;
    });
    return idx;
}

TEST(Exkib, SmallCases)
{
    struct Case {
        std::vector<float> x;
        int k;
        std::vector<int> idx;
    };
    const float nan = NAN;
    const std::vector<Case> cases = {
        {{3, -1, 2, -1}, 2, {2, 4}},
        {{nan, 5, 1}, 2, {3, 2}},
        {{nan, 5, 1}, 3, {3, 2, 1}},
        {{-0.0F, 0.0F}, 1, {1}},
        {{4, 4, 4}, 3, {1, 2, 3}},
        {{1, 2}, 0, {}},
    };
    for (const Case& c : cases) {
        coder::array<int, 2> idx;
        coder::array<float, 2> val;
        ZD::exkib(row(c.x), c.k, idx, val);
        ASSERT_EQ(idx.size(0), 1);
        ASSERT_EQ(idx.size(1), c.k);
        ASSERT_EQ(val.size(1), c.k);
        for (int j = 0; j < c.k; ++j) {
            EXPECT_EQ(idx[j], c.idx[j]);
            const float want = c.x[c.idx[j] - 1];
            if (std::isnan(want)) {
                EXPECT_TRUE(std::isnan(val[j]));
            } else {
                EXPECT_EQ(val[j], want);
                // The two zeros compare equal, so only the sign bit shows that -0 came back as -0.
                EXPECT_EQ(std::signbit(val[j]), std::signbit(want));
            }
        }
    }
}

TEST(Exkib, BothMethodsGiveTheStableOrder)
{
    struct Case {
        int n;
        int k;
    };
    // 100/65 takes the full sort, 6400/100 insertion, 300/300 the full sort.
    for (Case c : {Case{100, 65}, Case{6400, 100}, Case{300, 300}, Case{50, 2}, Case{129, 64}}) {
        std::mt19937 g(c.n);
        std::uniform_int_distribution<int> d(-20, 20);
        std::vector<float> v(c.n);
        // The first draw turns about one element in 41 into NaN, the second gives a multiple of
        // 0.5 from -10 to 10. With 41 values and NaN, 50 or more elements must contain ties.
        for (float& e : v) e = d(g) == 20 ? NAN : static_cast<float>(d(g)) * 0.5F;
        const std::vector<int> want = referenceOrder(v);
        coder::array<int, 2> idx;
        coder::array<float, 2> val;
        ZD::exkib(row(v), c.k, idx, val);
        ASSERT_EQ(idx.size(1), c.k);
        for (int j = 0; j < c.k; ++j) ASSERT_EQ(idx[j], want[j]) << c.n << "/" << c.k << " j=" << j;
    }
}

}  // namespace
