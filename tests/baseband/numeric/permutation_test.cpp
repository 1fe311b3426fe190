/*
 * Tests array permutations in two parts: the predicate that tells whether an order would move any
 * data, and the permutations themselves. Input elements hold their own linear index, so a
 * misplaced element shows up by value. The order is fixed inside each permute overload, chosen by
 * element type and rank, and is noted beside the call. Singleton and empty shapes get their own
 * cases because they change dimensions without rearranging elements.
 */
#include "baseband/numeric/permutation.h"

#include <gtest/gtest.h>

namespace {

using ZD::coder::array;

TEST(NoMovement, OnlyNonSingletonOrderMatters)
{
    array<float, 3> a;
    const double order[3] = {1, 3, 2};
    a.set_size(4, 1, 3);
    // Dimension 2 has size 1, so only 1 and 3 count, and they keep their order. With size 2 below,
    // dimension 2 would have to move behind 3, which is real movement.
    EXPECT_TRUE(ZD::nomovement(order, a));
    a.set_size(4, 2, 3);
    EXPECT_FALSE(ZD::nomovement(order, a));
    a.set_size(0, 2, 3);  // a tested dimension of size 0
    EXPECT_TRUE(ZD::nomovement(order, a));

    array<creal32_T, 3> c;
    const double longer[4] = {1, 3, 2, 4};  // entries beyond the rank are trailing singletons
    c.set_size(2, 2, 1);
    // With the third dimension a singleton, 1 and 2 remain in ascending order; growing it to 2
    // puts 3 ahead of 2.
    EXPECT_TRUE(ZD::nomovement(longer, c));
    c.set_size(2, 2, 2);
    EXPECT_FALSE(ZD::nomovement(longer, c));
    c.set_size(2, 0, 2);  // dimension 2 is not tested by this member
    EXPECT_FALSE(ZD::b_nomovement(longer, c));
}

TEST(Permute, ElementsMoveToTheirPermutedPlaces)
{
    array<creal32_T, 3> in;
    in.set_size(2, 3, 4);
    for (int k = 0; k < in.numel(); ++k) in[k] = {static_cast<float>(k), -static_cast<float>(k)};
    array<creal32_T, 3> out;
    // Element (0, 1, 0) moves from linear index 2 to (0, 0, 1), which is linear index 8 in the 2 x
    // 4 x 3 result.
    ZD::permute(in, out);  // [1 3 2]
    ASSERT_EQ(out.size(0), 2);
    ASSERT_EQ(out.size(1), 4);
    ASSERT_EQ(out.size(2), 3);
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 3; ++j) {
            for (int k = 0; k < 4; ++k) EXPECT_EQ(out.at(i, k, j).re, in.at(i, j, k).re);
        }
    }

    array<creal32_T, 4> in4;
    in4.set_size(2, 3, 4, 5);
    for (int k = 0; k < in4.numel(); ++k) in4[k] = {static_cast<float>(k), 0};
    array<creal32_T, 4> out4;
    // The four extents all differ, so the size checks alone reveal a wrong axis order.
    ZD::b_permute(in4, out4);  // [3 4 1 2]
    ASSERT_EQ(out4.size(0), 4);
    ASSERT_EQ(out4.size(1), 5);
    ASSERT_EQ(out4.size(2), 2);
    ASSERT_EQ(out4.size(3), 3);
    for (int a = 0; a < 2; ++a) {
        for (int b = 0; b < 3; ++b) {
            for (int c = 0; c < 4; ++c) {
                for (int d = 0; d < 5; ++d) ASSERT_EQ(out4.at(c, d, a, b).re, in4.at(a, b, c, d).re);
            }
        }
    }

    array<float, 5> in5;
    in5.set_size(2, 3, 2, 2, 2);
    for (int k = 0; k < in5.numel(); ++k) in5[k] = static_cast<float>(k);
    array<float, 5> out5;
    // Only one extent is 3, so the sizes show just where that axis went. The element comparison
    // has to tell the axes of size 2 apart.
    ZD::permute(in5, out5);  // [1 5 2 3 4]
    ASSERT_EQ(out5.size(1), 2);
    ASSERT_EQ(out5.size(2), 3);
    for (int a = 0; a < 2; ++a) {
        for (int b = 0; b < 3; ++b) {
            for (int c = 0; c < 2; ++c) {
                for (int d = 0; d < 2; ++d) {
                    for (int e = 0; e < 2; ++e) ASSERT_EQ(out5.at(a, e, b, c, d), in5.at(a, b, c, d, e));
                }
            }
        }
    }
}

TEST(Permute, SingletonMovesAreLinearCopies)
{
    array<creal32_T, 4> in;
    in.set_size(1, 1, 2, 2);
    for (int k = 0; k < 4; ++k) in[k] = {static_cast<float>(k), 0};
    array<creal32_T, 4> out;
    // Moving axes of size 1 leaves the column-major sequence as it was, so the linear indices of
    // input and output must agree.
    ZD::b_permute(in, out);  // [3 4 1 2]
    ASSERT_EQ(out.size(0), 2);
    ASSERT_EQ(out.size(1), 2);
    ASSERT_EQ(out.size(2), 1);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(out[k].re, in[k].re);

    array<creal_T, 3> column_pages;
    column_pages.set_size(3, 1, 2);
    for (int k = 0; k < 6; ++k) column_pages[k] = {static_cast<double>(k), 0};
    array<creal_T, 2> matrix;
    ZD::permute(column_pages, matrix);  // S1 x 1 x S3 -> S1 x S3
    ASSERT_EQ(matrix.size(0), 3);
    ASSERT_EQ(matrix.size(1), 2);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(matrix[k].re, k);

    array<double, 2> empty;
    empty.set_size(1, 0);
    array<double, 3> out3;
    // The zero extent lands in the third dimension, giving 1 x 1 x 0.
    ZD::permute(empty, out3);
    EXPECT_EQ(out3.size(0), 1);
    EXPECT_EQ(out3.size(1), 1);
    EXPECT_EQ(out3.size(2), 0);

    array<signed char, 2> bits;
    bits.set_size(1, 4);
    for (int k = 0; k < 4; ++k) bits[k] = static_cast<signed char>(k);
    array<signed char, 3> moved;
    // The absent third and fourth dimensions count as size 1, so a 1 x 4 input becomes 1 x 1 x 4.
    ZD::permute(bits, moved);  // [1 4 2 3]
    EXPECT_EQ(moved.size(2), 4);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(moved[k], k);
}

}  // namespace
