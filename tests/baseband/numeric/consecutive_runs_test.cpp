#include "baseband/numeric/consecutive_runs.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using Runs = std::vector<std::pair<int, int>>;

Runs runsOf(const std::vector<int>& list)
{
    Runs runs;
    ZD::numeric::forEachConsecutiveRun(list.data(), static_cast<int>(list.size()),
                                       [&runs](int start, int length) { runs.emplace_back(start, length); });
    return runs;
}

TEST(ConsecutiveRuns, SplitWhereAnEntryIsNotThePreviousPlusOne)
{
    const struct {
        std::vector<int> list;
        Runs runs;
    } cases[] = {
        {{}, {}},
        {{7}, {{0, 1}}},
        {{0, 1, 2, 3}, {{0, 4}}},
        // Data subcarriers around a pilot at 5.
        {{3, 4, 6, 7, 8}, {{0, 2}, {2, 3}}},
        // Repeats, steps down and steps of two each start a run.
        {{2, 2, 3, 1, 3, 5}, {{0, 1}, {1, 2}, {3, 1}, {4, 1}, {5, 1}}},
    };
    for (const auto& c : cases) EXPECT_EQ(runsOf(c.list), c.runs);
}

}  // namespace
