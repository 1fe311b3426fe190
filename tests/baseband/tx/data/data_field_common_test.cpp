// The rows a data grid leaves idle: those neither list names, in rising
// order; a grid too tall for the list is reported as such.
#include "baseband/tx/data/data_field_common.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using ZD::wlan::internal::idleRows;
using ZD::wlan::internal::kMostListedRows;

TEST(IdleRows, RowsNeitherListNames)
{
    struct Case {
        int rows;
        std::vector<int> a, b, idle;
    };
    const Case cases[] = {
        {8, {1, 3}, {3, 6}, {0, 2, 4, 5, 7}},       // a row in both lists
        {5, {}, {}, {0, 1, 2, 3, 4}},               // nothing listed
        {4, {3, 2, 1, 0}, {}, {}},                  // every row listed, in any order
        {0, {}, {}, {}},                            // no rows
        {kMostListedRows, {0, kMostListedRows - 1}, {}, {}},  // the tallest grid listed (checked by count)
    };
    std::vector<int> idle(kMostListedRows);
    for (const Case& c : cases) {
        const int count = idleRows(c.rows, c.a, c.b, idle.data());
        if (c.rows == kMostListedRows) {
            EXPECT_EQ(count, kMostListedRows - 2);
            EXPECT_EQ(idle[0], 1);
            EXPECT_EQ(idle[static_cast<std::size_t>(count - 1)], kMostListedRows - 2);
            continue;
        }
        ASSERT_GE(count, 0) << c.rows << " rows";
        EXPECT_EQ(std::vector<int>(idle.begin(), idle.begin() + count), c.idle) << c.rows << " rows";
    }
    EXPECT_EQ(idleRows(kMostListedRows + 1, {}, {}, idle.data()), -1);
}

}  // namespace
