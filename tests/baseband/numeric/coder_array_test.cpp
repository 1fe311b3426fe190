#include "baseband/numeric/coder_array.h"

#include <gtest/gtest.h>

TEST(CoderArray, GrowthDoublesFromSixteenAndZeroFills)
{
    coder::array<double, 2> a;
    a.set_size(3, 2);
    ASSERT_EQ(a.numel(), 6);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(a[i], 0.0);
    a.at(2, 1) = 7.0;
    EXPECT_EQ(a[5], 7.0);  // column-major: row 2, column 1
    a.set_size(40, 1);     // 16 -> 32 -> 64
    EXPECT_EQ(a[5], 7.0);
    EXPECT_EQ(a[39], 0.0);
    a.set_size(2, 1);      // shrinking keeps the buffer
    a.set_size(6, 1);
    EXPECT_EQ(a[5], 0.0);  // regrown elements are zero again
}

TEST(CoderArray, WrappedMemoryIsNeverFreedAndGrowthCopiesOut)
{
    double buffer[4] = {1, 2, 3, 4};
    coder::array<double, 1> a;
    a.set(buffer, 4);
    EXPECT_FALSE(a.is_owner());
    a.set_size(20);
    EXPECT_TRUE(a.is_owner());
    EXPECT_EQ(a[3], 4.0);
    a[0] = 9;
    EXPECT_EQ(buffer[0], 1.0);
}
