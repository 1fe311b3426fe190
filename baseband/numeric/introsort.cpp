#include "baseband/numeric/introsort.h"

#include <utility>
#include <vector>

namespace ZD::coder::internal {

namespace {

constexpr int kInsertionLimit = 32;

// Smallest p >= 0 with 2^p >= n.
int next_pow2_exponent(int n)
{
    int p = 0;
    while ((1LL << p) < n) ++p;
    return p;
}

// x is addressed 1-based through these helpers.
template <typename Cmp>
void insertion_sort(int* x, int lo, int hi, const Cmp& cmp)
{
    for (int i = lo + 1; i <= hi; ++i) {
        const int t = x[i - 1];
        int j = i - 1;
        while (j >= lo && cmp.less(t, x[j - 1])) {
            x[j] = x[j - 1];
            --j;
        }
        x[j] = t;
    }
}

// Sifts heap node k (1-based within lo..) down within lo .. end.
template <typename Cmp>
void sift_down(int* x, int lo, int k, int end, const Cmp& cmp)
{
    auto at = [&](int node) -> int& { return x[lo + node - 2]; };
    const int count = end - lo + 1;
    while (2 * k + 1 <= count) {
        int child = 2 * k;
        if (cmp.less(at(child), at(child + 1))) child = child + 1;
        if (!cmp.less(at(k), at(child))) return;
        std::swap(at(k), at(child));
        k = child;
    }
    if (2 * k == count && cmp.less(at(k), at(2 * k))) std::swap(at(k), at(2 * k));
}

template <typename Cmp>
void heap_sort(int* x, int lo, int hi, const Cmp& cmp)
{
    const int m = hi - lo + 1;
    for (int k = m; k >= 1; --k) sift_down(x, lo, k, hi, cmp);
    for (int t = 0; t <= m - 2; ++t) {
        std::swap(x[hi - t - 1], x[lo - 1]);
        sift_down(x, lo, 1, hi - t - 1, cmp);
    }
}

template <typename Cmp>
void intro_sort(int* x, int n, const Cmp& cmp)
{
    if (n <= 1) return;
    if (n <= kInsertionLimit) {
        insertion_sort(x, 1, n, cmp);
        return;
    }
    const int maxdepth = 2 * next_pow2_exponent(n) - 2;
    std::vector<SortRangeFrame> stack;
    stack.reserve(static_cast<std::size_t>(2 * maxdepth));
    stack.push_back({1, n, 0});
    auto at = [&](int pos) -> int& { return x[pos - 1]; };
    while (!stack.empty()) {
        const SortRangeFrame frame = stack.back();
        stack.pop_back();
        const int lo = frame.xstart, hi = frame.xend, depth = frame.depth;
        if (hi - lo + 1 <= kInsertionLimit) {
            insertion_sort(x, lo, hi, cmp);
            continue;
        }
        if (depth == maxdepth) {
            heap_sort(x, lo, hi, cmp);
            continue;
        }
        const int mid = lo + (hi - lo) / 2;
        if (cmp.less(at(mid), at(lo))) std::swap(at(lo), at(mid));
        if (cmp.less(at(hi), at(lo))) std::swap(at(lo), at(hi));
        if (cmp.less(at(hi), at(mid))) std::swap(at(mid), at(hi));
        const int pivot = at(mid);
        at(mid) = at(hi - 1);
        at(hi - 1) = pivot;
        int i = lo;
        int j = hi - 1;
        for (;;) {
            ++i;
            while (cmp.less(at(i), pivot)) ++i;
            --j;
            while (cmp.less(pivot, at(j))) --j;
            if (i >= j) break;
            std::swap(at(i), at(j));
        }
        at(hi - 1) = at(i);
        at(i) = pivot;
        const int p = i;
        if (p + 1 < hi) stack.push_back({p + 1, hi, depth + 1});
        if (lo < p) stack.push_back({lo, p, depth + 1});
    }
}

template <typename Cmp>
void sort_fixed(coder::array<int, 1>& x, int n, const Cmp& cmp)
{
    assert(x.size(0) >= n && "permutation shorter than the sorted count");
    intro_sort(x.data(), n, cmp);
}

}  // namespace

void introsort(coder::array<int, 1>& x, int n, const TwoKeyOrder& cmp) { sort_fixed(x, n, cmp); }
void introsort(coder::array<int, 1>& x, int n, const OneKeyOrder& cmp) { sort_fixed(x, n, cmp); }

void introsort(coder::array<int, 1>& x, const TwoKeyOrder& cmp) { sort_fixed(x, 2376, cmp); }
void b_introsort(coder::array<int, 1>& x, const TwoKeyOrder& cmp) { sort_fixed(x, 4644, cmp); }
void c_introsort(coder::array<int, 1>& x, const TwoKeyOrder& cmp) { sort_fixed(x, 6966, cmp); }
void d_introsort(coder::array<int, 1>& x, const TwoKeyOrder& cmp) { sort_fixed(x, 2184, cmp); }
void e_introsort(coder::array<int, 1>& x, const TwoKeyOrder& cmp) { sort_fixed(x, 4752, cmp); }
void f_introsort(coder::array<int, 1>& x, const TwoKeyOrder& cmp) { sort_fixed(x, 7128, cmp); }
void g_introsort(coder::array<int, 1>& x, const TwoKeyOrder& cmp) { sort_fixed(x, 6885, cmp); }
void h_introsort(coder::array<int, 1>& x, const TwoKeyOrder& cmp) { sort_fixed(x, 2352, cmp); }
void i_introsort(coder::array<int, 1>& x, const TwoKeyOrder& cmp) { sort_fixed(x, 4590, cmp); }
void j_introsort(coder::array<int, 1>& x, const TwoKeyOrder& cmp) { sort_fixed(x, 6399, cmp); }
void k_introsort(coder::array<int, 1>& x, const TwoKeyOrder& cmp) { sort_fixed(x, 2100, cmp); }
void l_introsort(coder::array<int, 1>& x, const TwoKeyOrder& cmp) { sort_fixed(x, 1890, cmp); }

void insertionsort(coder::array<int, 1>& x, int xstart, int xend, const TwoKeyOrder& cmp)
{
    insertion_sort(x.data(), xstart, xend, cmp);
}
void insertionsort(coder::array<int, 1>& x, int xstart, int xend, const OneKeyOrder& cmp)
{
    insertion_sort(x.data(), xstart, xend, cmp);
}
void b_heapsort(coder::array<int, 1>& x, int xstart, int xend, const TwoKeyOrder& cmp)
{
    heap_sort(x.data(), xstart, xend, cmp);
}
void b_heapsort(coder::array<int, 1>& x, int xstart, int xend, const OneKeyOrder& cmp)
{
    heap_sort(x.data(), xstart, xend, cmp);
}

}  // namespace ZD::coder::internal
