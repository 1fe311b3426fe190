// A user's points handed to the caller: exchanged with an array of its own,
// copied into a view of the caller's memory, left alone when both are one.
#include "baseband/tx/data_he_eht/user_coding_he_eht.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using ZD::coder::array;

array<creal_T, 3> numbered(int rows, int symbols, int streams, double first)
{
    array<creal_T, 3> a;
    a.set_size(rows, symbols, streams);
    for (int i = 0; i < a.numel(); ++i) a[i] = creal_T{first + i, -first - i};
    return a;
}

void expectNumbered(const array<creal_T, 3>& a, int rows, int symbols, int streams, double first)
{
    ASSERT_EQ(a.size(0), rows);
    ASSERT_EQ(a.size(1), symbols);
    ASSERT_EQ(a.size(2), streams);
    for (int i = 0; i < a.numel(); ++i) {
        EXPECT_EQ(a[i].re, first + i) << i;
        EXPECT_EQ(a[i].im, -first - i) << i;
    }
}

TEST(TakePoints, OwnArraysAreExchangedAViewGetsACopy)
{
    array<creal_T, 3> points = numbered(4, 3, 2, 1.0);
    array<creal_T, 3> sts = numbered(2, 2, 1, 100.0);
    const creal_T* pointsBuffer = points.data();
    ZD::wlan::internal::takePoints(points, sts);
    expectNumbered(sts, 4, 3, 2, 1.0);
    EXPECT_EQ(sts.data(), pointsBuffer);  // no copy made

    // A view keeps pointing at the caller's memory, which receives the points.
    std::vector<creal_T> memory(24);
    array<creal_T, 3> view;
    view.set(memory.data(), 4, 3, 2);
    array<creal_T, 3> more = numbered(4, 3, 2, 7.0);
    ZD::wlan::internal::takePoints(more, view);
    expectNumbered(view, 4, 3, 2, 7.0);
    EXPECT_EQ(view.data(), memory.data());
    EXPECT_EQ(memory[5].re, 12.0);
    expectNumbered(more, 4, 3, 2, 7.0);  // the source is still whole

    ZD::wlan::internal::takePoints(sts, sts);
    expectNumbered(sts, 4, 3, 2, 1.0);
}

}  // namespace
