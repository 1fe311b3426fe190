#include "baseband/numeric/sorting.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <vector>

namespace ZD::coder::internal {

namespace {

template <typename T>
bool is_nan(T v)
{
    if constexpr (std::is_floating_point_v<T>) {
        return std::isnan(v);
    } else {
        (void)v;
        return false;
    }
}

// Merges the sorted runs x[offset, offset+np) and x[offset+np, offset+np+nq);
// ties take the left run.
template <typename T>
void merge_sorted_runs(int* idx, T* x, int offset, int np, int nq, int* iwork, T* xwork)
{
    if (np == 0 || nq == 0) return;
    const int n = np + nq;
    for (int j = 0; j < n; ++j) {
        iwork[j] = idx[offset + j];
        xwork[j] = x[offset + j];
    }
    int p = 0;
    int q = np;
    int out = offset;
    for (;;) {
        if (xwork[p] <= xwork[q]) {
            idx[out] = iwork[p];
            x[out] = xwork[p];
            ++out;
            if (++p == np) return;  // the rest of the right run is already in place
        } else {
            idx[out] = iwork[q];
            x[out] = xwork[q];
            ++out;
            if (++q == n) {
                for (; p < np; ++p, ++out) {
                    idx[out] = iwork[p];
                    x[out] = xwork[p];
                }
                return;
            }
        }
    }
}

template <typename T>
void merge_block_kernel(int* idx, T* x, int offset, int n, int preSortLevel, int* iwork, T* xwork)
{
    int run = 1 << preSortLevel;
    int runs = n >> preSortLevel;
    while (runs > 1) {
        if ((runs & 1) != 0) {
            const int tail_start = run * (runs - 1);
            const int tail = n - tail_start;
            if (tail > run) merge_sorted_runs(idx, x, offset + tail_start, run, tail - run, iwork, xwork);
            --runs;
        }
        runs >>= 1;
        for (int k = 0; k < runs; ++k) {
            merge_sorted_runs(idx, x, offset + k * 2 * run, run, run, iwork, xwork);
        }
        run <<= 1;
    }
    if (n > run) merge_sorted_runs(idx, x, offset, run, n - run, iwork, xwork);
}

// Orders four values by a decision tree of at most five comparisons (stable).
template <typename T>
void order_four(const T* a, int* perm)
{
    int i1 = 0, i2 = 1, i3 = 2, i4 = 3;
    if (!(a[0] <= a[1])) std::swap(i1, i2);
    if (!(a[2] <= a[3])) std::swap(i3, i4);
    if (a[i1] <= a[i3]) {
        if (a[i2] <= a[i3]) {
            perm[0] = i1, perm[1] = i2, perm[2] = i3, perm[3] = i4;
        } else if (a[i2] <= a[i4]) {
            perm[0] = i1, perm[1] = i3, perm[2] = i2, perm[3] = i4;
        } else {
            perm[0] = i1, perm[1] = i3, perm[2] = i4, perm[3] = i2;
        }
    } else if (a[i1] <= a[i4]) {
        if (a[i2] <= a[i4]) {
            perm[0] = i3, perm[1] = i1, perm[2] = i2, perm[3] = i4;
        } else {
            perm[0] = i3, perm[1] = i1, perm[2] = i4, perm[3] = i2;
        }
    } else {
        perm[0] = i3, perm[1] = i4, perm[2] = i1, perm[3] = i2;
    }
}

// Orders one to three values (stable).
template <typename T>
int order_short(const T* a, int count, int* perm)
{
    if (count == 1) {
        perm[0] = 0;
    } else if (count == 2) {
        perm[0] = a[0] <= a[1] ? 0 : 1;
        perm[1] = 1 - perm[0];
    } else if (a[0] <= a[1]) {
        if (a[1] <= a[2]) {
            perm[0] = 0, perm[1] = 1, perm[2] = 2;
        } else if (a[0] <= a[2]) {
            perm[0] = 0, perm[1] = 2, perm[2] = 1;
        } else {
            perm[0] = 2, perm[1] = 0, perm[2] = 1;
        }
    } else if (a[0] <= a[2]) {
        perm[0] = 1, perm[1] = 0, perm[2] = 2;
    } else if (a[1] <= a[2]) {
        perm[0] = 1, perm[1] = 2, perm[2] = 0;
    } else {
        perm[0] = 2, perm[1] = 1, perm[2] = 0;
    }
    return count;
}

constexpr int kBlock = 256;

// The block merge sort of n values in place; idx receives the 1-based permutation.
template <typename T>
void block_merge_sort(T* x, int* idx, int n)
{
    if (n == 0) return;
    std::vector<T> xwork(static_cast<std::size_t>(n));
    std::vector<int> iwork(static_cast<std::size_t>(n));
    T group[4];
    int group_pos[4];
    int grouped = 0;
    int front = 0;
    int nans = 0;
    int perm[4];
    for (int k = 0; k < n; ++k) {
        if (is_nan(x[k])) {
            idx[n - 1 - nans] = k + 1;
            xwork[static_cast<std::size_t>(n - 1 - nans)] = x[k];
            ++nans;
            continue;
        }
        group[grouped] = x[k];
        group_pos[grouped] = k + 1;
        if (++grouped == 4) {
            order_four(group, perm);
            for (int j = 0; j < 4; ++j) {
                x[front + j] = group[perm[j]];
                idx[front + j] = group_pos[perm[j]];
            }
            front += 4;
            grouped = 0;
        }
    }
    if (grouped > 0) {
        order_short(group, grouped, perm);
        for (int j = 0; j < grouped; ++j) {
            x[front + j] = group[perm[j]];
            idx[front + j] = group_pos[perm[j]];
        }
    }
    const int m = n - nans;
    // The NaNs were recorded from the tail backwards: restore their input order.
    std::reverse(idx + m, idx + n);
    for (int j = 0; j < nans; ++j) x[m + j] = xwork[static_cast<std::size_t>(n - 1 - j)];
    if (m <= 1) return;
    if (n >= kBlock && m >= kBlock) {
        T xblock[kBlock];
        int iblock[kBlock];
        const int blocks = m / kBlock;
        for (int b = 0; b < blocks; ++b) {
            const int base = b * kBlock;
            for (int run = 4; run < kBlock; run *= 2) {
                for (int start = 0; start < kBlock; start += 2 * run) {
                    merge_sorted_runs(idx, x, base + start, run, run, iblock, xblock);
                }
            }
        }
        const int tail = m % kBlock;
        if (tail > 0) merge_block_kernel(idx, x, blocks * kBlock, tail, 2, iwork.data(), xwork.data());
        merge_block_kernel(idx, x, 0, m, 8, iwork.data(), xwork.data());
    } else {
        merge_block_kernel(idx, x, 0, m, 2, iwork.data(), xwork.data());
    }
}

// True when a may stand before b in ascending order with NaN last.
bool ascending_le(double a, double b) { return a <= b || std::isnan(b); }

// The index-only merge sort: pairs first, then runs of doubling width.
void sort_index(const double* x, int n, int* idx)
{
    if (n == 0) return;
    for (int k = 1; k < n; k += 2) {
        if (ascending_le(x[k - 1], x[k])) {
            idx[k - 1] = k;
            idx[k] = k + 1;
        } else {
            idx[k - 1] = k + 1;
            idx[k] = k;
        }
    }
    if ((n & 1) != 0) idx[n - 1] = n;
    std::vector<int> work(static_cast<std::size_t>(n));
    for (int width = 2; width < n; width *= 2) {
        for (int j = 0; j + width < n; j += 2 * width) {
            const int mid = j + width;
            const int end = std::min(j + 2 * width, n);
            int p = j;
            int q = mid;
            int out = 0;
            while (p < mid && q < end) {
                if (ascending_le(x[idx[p] - 1], x[idx[q] - 1])) {
                    work[static_cast<std::size_t>(out++)] = idx[p++];
                } else {
                    work[static_cast<std::size_t>(out++)] = idx[q++];
                }
            }
            while (p < mid) work[static_cast<std::size_t>(out++)] = idx[p++];
            while (q < end) work[static_cast<std::size_t>(out++)] = idx[q++];
            std::copy(work.begin(), work.begin() + out, idx + j);
        }
    }
}

}  // namespace

void sort(coder::array<int, 1>& x, coder::array<int, 1>& idx)
{
    const int n = x.size(0);
    idx.set_size(n);
    block_merge_sort(x.data(), idx.data(), n);
}

void sort(coder::array<double, 1>& x)
{
    coder::array<int, 1> idx;
    sort(x, idx);
}

void sort(coder::array<double, 1>& x, coder::array<int, 1>& idx) { b_sortIdx(x, idx); }

void sort(coder::array<double, 2>& x, coder::array<int, 2>& idx)
{
    const int n = x.size(1);
    idx.set_size(1, n);
    block_merge_sort(x.data(), idx.data(), n);
}

void b_sortIdx(coder::array<double, 1>& x, coder::array<int, 1>& idx)
{
    const int n = x.size(0);
    idx.set_size(n);
    block_merge_sort(x.data(), idx.data(), n);
}

void sortIdx(const coder::array<double, 1>& x, coder::array<int, 1>& idx)
{
    const int n = x.size(0);
    idx.set_size(n);
    sort_index(x.data(), n, idx.data());
}

void sortIdx(const coder::array<double, 2>& x, coder::array<int, 2>& idx)
{
    const int n = x.size(1);
    idx.set_size(1, n);
    sort_index(x.data(), n, idx.data());
}

void merge_block(coder::array<int, 1>& idx, coder::array<int, 1>& x, int offset, int n, int preSortLevel,
                 coder::array<int, 1>& iwork, coder::array<int, 1>& xwork)
{
    merge_block_kernel(idx.data(), x.data(), offset, n, preSortLevel, iwork.data(), xwork.data());
}

void merge_block(coder::array<int, 2>& idx, coder::array<double, 2>& x, int offset, int n, int preSortLevel,
                 coder::array<int, 1>& iwork, coder::array<double, 1>& xwork)
{
    merge_block_kernel(idx.data(), x.data(), offset, n, preSortLevel, iwork.data(), xwork.data());
}

namespace {
// One column of the row comparison; returns 1 (before), 0 (after) or -1 (tie).
int compare_column(double a, double b, bool ascending)
{
    if (a == b || (std::isnan(a) && std::isnan(b))) return -1;
    if (ascending) return (a <= b || std::isnan(b)) ? 1 : 0;
    return (a >= b || std::isnan(a)) ? 1 : 0;
}
}  // namespace

bool sortLE(const coder::array<double, 2>& v, const coder::array<int, 2>& dir, int idx1, int idx2)
{
    const int rows = v.size(0);
    const int columns = dir.size(1);
    for (int k = 0; k < columns; ++k) {
        const int column = std::abs(dir[k]) - 1;
        const double a = v[(idx1 - 1) + rows * column];
        const double b = v[(idx2 - 1) + rows * column];
        const int decided = compare_column(a, b, dir[k] >= 0);
        if (decided >= 0) return decided == 1;
    }
    return true;
}

bool sortLE(const coder::array<double, 2>& v, int idx1, int idx2)
{
    const int rows = v.size(0);
    for (int column = 0; column < 2; ++column) {
        const int decided = compare_column(v[(idx1 - 1) + rows * column], v[(idx2 - 1) + rows * column], true);
        if (decided >= 0) return decided == 1;
    }
    return true;
}

void sortedInsertion(float x, int ix, coder::array<float, 2>& b, int& nb, int m, coder::array<int, 2>& idx)
{
    if (m == 0) return;
    if (nb == 0) {
        nb = 1;
        b[0] = x;
        idx[0] = ix;
        return;
    }
    int place;  // 0-based insertion position
    if (x < b[0] || (std::isnan(b[0]) && !std::isnan(x))) {
        place = 0;
    } else if (nb == 1 || x >= b[nb - 1] || std::isnan(x)) {
        if (nb < m) {
            b[nb] = x;
            idx[nb] = ix;
            ++nb;
        }
        return;
    } else {
        int lo = nb;  // 1-based bounds of the bisection
        int hi = 1;
        while (lo - hi > 1) {
            const int mid = hi + (lo - hi) / 2;
            const float probe = b[mid - 1];
            if (x < probe || std::isnan(probe)) {
                lo = mid;
            } else {
                hi = mid;
            }
        }
        place = lo - 1;
    }
    if (nb < m) ++nb;
    for (int k = nb - 1; k > place; --k) {
        b[k] = b[k - 1];
        idx[k] = idx[k - 1];
    }
    b[place] = x;
    idx[place] = ix;
}

}  // namespace ZD::coder::internal
