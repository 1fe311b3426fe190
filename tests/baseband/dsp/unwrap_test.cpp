/*
 * Checks in-place phase unwrapping, where a step of more than half a turn between neighbours
 * shifts that element and those after it by whole turns. Vectors cover rounding, accumulated
 * turns, NaN gaps and empty input; three-dimensional arrays show which dimension is followed and
 * that each line along it starts with no turns carried over.
 */
#include "baseband/dsp/unwrap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr float kTwoPi = 6.2831855F;

TEST(Unwrap, VectorCases)
{
    struct Case {
        std::vector<float> in;
        std::vector<float> out;
    };
    const float nan = NAN;
    // The step decides: 3.5 exceeds pi and loses a turn, 3.0 does not. Steps are measured from the
    // last finite element, so 6.5 after a NaN is compared with 0. With steps of 4 the corrections
    // add up to one, two and three turns.
    const std::vector<Case> cases = {
        {{0, 3.5F}, {0, 3.5F - kTwoPi}},
        {{0, 3.0F}, {0, 3.0F}},
        {{0, 7.0F}, {0, 7.0F - kTwoPi}},
        {{0, 1.5F * kTwoPi}, {0, 1.5F * kTwoPi - kTwoPi}},  // a half turns toward zero
        {{nan, 1, 5}, {nan, 1, 5 - kTwoPi}},
        {{0, nan, 6.5F}, {0, nan, 6.5F - kTwoPi}},
        {{0, 4, 8, 12}, {0, 4 - kTwoPi, 8 - 2 * kTwoPi, 12 - 3 * kTwoPi}},
        {{0, -3.5F}, {0, -3.5F + kTwoPi}},
        {{2}, {2}},
        {{}, {}},
        {{nan, INFINITY, 9}, {nan, INFINITY, 9}},  // the first finite element is the last
    };
    for (const Case& c : cases) {
        coder::array<float, 1> p;
        p.set_size(static_cast<int>(c.in.size()));
        for (int i = 0; i < p.size(0); ++i) p[i] = c.in[i];
        ZD::unwrap(p);
        // For the empty case the body never runs, so c.in[0] in the message is not evaluated.
        for (int i = 0; i < p.size(0); ++i) {
            if (std::isnan(c.out[i])) {
                EXPECT_TRUE(std::isnan(p[i]));
            } else {
                EXPECT_FLOAT_EQ(p[i], c.out[i]) << "element " << i << " of case starting " << c.in[0];
            }
        }
    }
}

TEST(Unwrap, ThreeDimensionalWorksAlongTheFirstNonSingletonDimension)
{
    // 1 x 5 x 2: each row of five on its own.
    coder::array<float, 3> a;
    a.set_size(1, 5, 2);
    const float row0[5] = {0, 4, 8, 0, 0};
    const float row1[5] = {1, 1, 1, 5, 5};
    for (int j = 0; j < 5; ++j) {
        a.at(0, j, 0) = row0[j];
        a.at(0, j, 1) = row1[j];
    }
    ZD::unwrap(a);
    EXPECT_FLOAT_EQ(a.at(0, 1, 0), 4 - kTwoPi);
    EXPECT_FLOAT_EQ(a.at(0, 2, 0), 8 - 2 * kTwoPi);
    EXPECT_FLOAT_EQ(a.at(0, 3, 0), 0 - kTwoPi);  // step -8 adds -1 turn: cum 1
    EXPECT_FLOAT_EQ(a.at(0, 3, 1), 5 - kTwoPi);
    EXPECT_FLOAT_EQ(a.at(0, 0, 1), 1);  // the second row starts afresh

    // 4 x 1 x 1 along the first dimension; 2 x 3 x 1 down each column.
    coder::array<float, 3> b;
    b.set_size(2, 3, 1);
    // Storage is column-major, so the values pair up as columns (0, 3.5), (0, 1) and (0, -4). The
    // first loses a turn, the second stays and the third gains one.
    const float vals[6] = {0, 3.5F, 0, 1, 0, -4};
    for (int i = 0; i < 6; ++i) b[i] = vals[i];
    ZD::unwrap(b);
    EXPECT_FLOAT_EQ(b[1], 3.5F - kTwoPi);
    EXPECT_FLOAT_EQ(b[3], 1);
    EXPECT_FLOAT_EQ(b[5], -4 + kTwoPi);
}

}  // namespace
