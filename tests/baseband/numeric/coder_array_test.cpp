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

#include "baseband/numeric/aligned_storage.h"
#include "baseband/numeric/cell_types.h"
#include "baseband/numeric/complex_types.h"

#include <fftw3.h>

#include <stdexcept>

TEST(CoderArray, OwnedStorageHasTheFftAllocatorsAlignment)
{
    // A plan made on one array buffer must be valid on every other one.
    coder::array<creal32_T, 1> a;
    coder::array<creal_T, 2> b;
    coder::array<float, 3> c;
    for (int n : {1, 3, 17, 100, 1025}) {
        a.set_size(n);
        b.set_size(n, 3);
        c.set_size(2, n, 1);
        EXPECT_EQ(ZD::coder::alignment_offset(a.data()), 0) << n;
        EXPECT_EQ(fftwf_alignment_of(reinterpret_cast<float*>(a.data())), 0) << n;
        EXPECT_EQ(fftw_alignment_of(reinterpret_cast<double*>(b.data())), 0) << n;
        EXPECT_EQ(fftwf_alignment_of(c.data()), 0) << n;
    }
    coder::array<creal32_T, 1> copy = a;
    EXPECT_EQ(fftwf_alignment_of(reinterpret_cast<float*>(copy.data())), 0);
}

TEST(CoderArray, UnrepresentableSizesAreRejectedAndLeaveTheArrayIntact)
{
    coder::array<float, 2> a;
    a.set_size(2, 3);
    a[5] = 4.0F;
    EXPECT_THROW(a.set_size(65536, 65536), std::length_error);  // 2^32 elements
    EXPECT_THROW(a.set_size(2147483647, 2), std::length_error);
    EXPECT_EQ(a.size(0), 2);
    EXPECT_EQ(a.size(1), 3);
    EXPECT_EQ(a.numel(), 6);
    EXPECT_EQ(a[5], 4.0F);
    coder::array<char, 3> big;
    EXPECT_THROW(big.set_size(1 << 20, 1 << 20, 1), std::length_error);
    big.set_size(1 << 20, 1 << 20, 0);  // a zero extent anywhere makes the array empty
    EXPECT_EQ(big.numel(), 0);
    EXPECT_EQ(big.size(1), 1 << 20);
}

TEST(CoderArray, ElementsThatOwnStorageAreDeepCopiedAndSurviveGrowth)
{
    coder::array<ZD::cell_wrap_7, 1> cells;
    cells.set_size(2);
    cells[0].f1.set_size(1, 2);
    cells[0].f1[1] = 7.0;
    cells.set_size(40);  // regrowth moves the entries
    ASSERT_EQ(cells[0].f1.size(1), 2);
    EXPECT_EQ(cells[0].f1[1], 7.0);
    EXPECT_EQ(cells[39].f1.numel(), 0);

    coder::array<ZD::cell_wrap_7, 1> copy = cells;
    copy[0].f1[1] = -1.0;
    EXPECT_EQ(cells[0].f1[1], 7.0);
    EXPECT_NE(copy[0].f1.data(), cells[0].f1.data());
}
