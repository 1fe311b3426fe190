/*
 * Checks Hadamard matrices by their defining property, by known entries and by the handling of odd
 * sizes. Every supported order must give entries of 1 or -1 and rows with zero dot products; rows
 * and columns of three orders are then compared with fixed patterns.
 */
#include "baseband/dsp/hadamard.h"

#include <gtest/gtest.h>

#include <bitset>
#include <cmath>

namespace {

TEST(Hadamard, RowsAreOrthogonalForEverySupportedOrder)
{
    for (int n : {1, 2, 4, 8, 16, 64, 256, 12, 24, 48, 96, 20, 40, 80, 160}) {
        coder::array<double, 2> H;
        ZD::hadamard(n, H);
        ASSERT_EQ(H.size(0), n);
        ASSERT_EQ(H.size(1), n);
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j) {
                double dot = 0;
                // The sums are of whole numbers and thus exact: a row with itself gives n, two
                // different rows give 0.
                for (int k = 0; k < n; ++k) dot += H.at(i, k) * H.at(j, k);
                ASSERT_EQ(dot, i == j ? n : 0) << "n=" << n << " rows " << i << "," << j;
            }
        }
        for (double v : H) ASSERT_TRUE(v == 1.0 || v == -1.0);
    }
}

TEST(Hadamard, KnownRowsAndUnsupportedOrders)
{
    coder::array<double, 2> H;
    ZD::hadamard(8, H);
    for (int r = 0; r < 8; ++r) {
        // For a power of two the sign is the parity of the bits that r and c share: r = 3 and c =
        // 5 share one bit, giving -1.
        for (int c = 0; c < 8; ++c) EXPECT_EQ(H.at(r, c), std::bitset<3>(r & c).count() % 2 ? -1 : 1);
    }
    ZD::hadamard(12, H);
    const int row1[12] = {1, -1, 1, -1, 1, 1, 1, -1, -1, -1, 1, -1};
    const int c12[11] = {-1, -1, 1, -1, -1, -1, 1, 1, 1, -1, 1};
    for (int c = 0; c < 12; ++c) EXPECT_EQ(H.at(1, c), row1[c]);
    for (int r = 1; r < 12; ++r) EXPECT_EQ(H.at(r, 1), c12[r - 1]);
    ZD::hadamard(20, H);
    const int c20[19] = {-1, -1, 1, 1, -1, -1, -1, -1, 1, -1, 1, -1, 1, 1, 1, 1, -1, -1, 1};
    for (int c = 1; c < 20; ++c) EXPECT_EQ(H.at(1, c), c20[c - 1]);

    // A fractional order is cut down to a whole one, so 4.7 gives a 4 x 4 matrix.
    ZD::hadamard(4.7, H);
    EXPECT_EQ(H.size(0), 4);
    ZD::hadamard(0, H);
    EXPECT_EQ(H.numel(), 0);
    // Unsupported orders keep the requested size but are filled with NaN. 36 is among them
    // although it is a multiple of four.
    for (int n : {3, 6, 10, 36}) {
        ZD::hadamard(n, H);
        ASSERT_EQ(H.size(0), n);
        for (double v : H) EXPECT_TRUE(std::isnan(v)) << n;
    }
}

}  // namespace
