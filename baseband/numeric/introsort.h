// Introspective sort of an int32 permutation (1-based entry numbers) under a
// comparator closure that owns the key columns: quicksort with median-of-three
// pivots, insertion sort on ranges of at most 32 entries, heapsort on ranges
// that reach the depth limit. Not stable for more than 32 entries.
#pragma once

#include "baseband/numeric/coder_array.h"

namespace ZD {

// Orders entry numbers by (a, b) lexicographically; keys indexed 1-based.
class TwoKeyOrder {
public:
    bool less(int p, int q) const
    {
        const int ap = a[p - 1], aq = a[q - 1];
        return ap < aq || (ap == aq && b[p - 1] < b[q - 1]);
    }
    coder::array<int, 1> a;  // primary key
    coder::array<int, 1> b;  // secondary key
};

// Orders entry numbers by one key; indexed 1-based.
class OneKeyOrder {
public:
    bool less(int p, int q) const { return a[p - 1] < a[q - 1]; }
    coder::array<int, 1> a;
};

// One frame of the range stack.
struct SortRangeFrame {
    int xstart;
    int xend;
    int depth;
};

namespace coder::internal {

// Sorts x[0 .. n-1]; entries behind n are untouched.
void introsort(coder::array<int, 1>& x, int n, const TwoKeyOrder& cmp);
void introsort(coder::array<int, 1>& x, int n, const OneKeyOrder& cmp);

// Copies for the fixed entry counts of the parity-check matrix builders.
void introsort(coder::array<int, 1>& x, const TwoKeyOrder& cmp);    // 2376
void b_introsort(coder::array<int, 1>& x, const TwoKeyOrder& cmp);  // 4644
void c_introsort(coder::array<int, 1>& x, const TwoKeyOrder& cmp);  // 6966
void d_introsort(coder::array<int, 1>& x, const TwoKeyOrder& cmp);  // 2184
void e_introsort(coder::array<int, 1>& x, const TwoKeyOrder& cmp);  // 4752
void f_introsort(coder::array<int, 1>& x, const TwoKeyOrder& cmp);  // 7128
void g_introsort(coder::array<int, 1>& x, const TwoKeyOrder& cmp);  // 6885
void h_introsort(coder::array<int, 1>& x, const TwoKeyOrder& cmp);  // 2352
void i_introsort(coder::array<int, 1>& x, const TwoKeyOrder& cmp);  // 4590
void j_introsort(coder::array<int, 1>& x, const TwoKeyOrder& cmp);  // 6399
void k_introsort(coder::array<int, 1>& x, const TwoKeyOrder& cmp);  // 2100
void l_introsort(coder::array<int, 1>& x, const TwoKeyOrder& cmp);  // 1890

// The range finishers on 1-based positions xstart .. xend.
void insertionsort(coder::array<int, 1>& x, int xstart, int xend, const TwoKeyOrder& cmp);
void insertionsort(coder::array<int, 1>& x, int xstart, int xend, const OneKeyOrder& cmp);
void b_heapsort(coder::array<int, 1>& x, int xstart, int xend, const TwoKeyOrder& cmp);
void b_heapsort(coder::array<int, 1>& x, int xstart, int xend, const OneKeyOrder& cmp);

}  // namespace coder::internal
}  // namespace ZD

// The generated names of these records, for the code that still uses them.
#include "baseband/numeric/generated_names.h"
