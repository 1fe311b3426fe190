// Runs of consecutive values in a list of indices, for copying a gathered
// list run by run (data subcarriers between pilots, occupied bins).
#pragma once

namespace ZD::numeric {

// Calls run(start, length) for every maximal run of list entries that each
// exceed the one before by one: entries start .. start + length - 1 of the
// list, in order. Usable in constant expressions.
template <class Index, class Run>
constexpr void forEachConsecutiveRun(const Index* list, int count, Run&& run)
{
    int start = 0;
    for (int i = 1; i <= count; ++i) {
        if (i == count || list[i] != list[i - 1] + 1) {
            run(start, i - start);
            start = i;
        }
    }
}

}  // namespace ZD::numeric
