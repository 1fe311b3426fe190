/*
 * Selects the k smallest values of a row in one of two ways. A small k keeps a sorted list of the
 * best values during a single scan; a larger one sorts a permutation of the whole row and copies
 * its first k entries. The row itself is not reordered.
 */
#include "baseband/dsp/exkib.h"

#include <cmath>
#include <vector>

#include "baseband/numeric/sorting.h"

namespace ZD {

namespace {

// True when b must stand before a: b is a number and a is NaN or greater.
bool before(float b, float a) { return !std::isnan(b) && (std::isnan(a) || a > b); }

// Stable ascending permutation (1-based) by a bottom-up merge sort.
std::vector<int> sortedPositions(const float* x, int n)
{
    std::vector<int> perm(n);
    for (int i = 0; i < n; ++i) perm[i] = i + 1;
    for (int i = 0; i + 1 < n; i += 2) {
        const float a = x[i];
        const float b = x[i + 1];
        // Equal values stay put to keep the sort stable; a NaN before a number fails the
        // comparison and is swapped back.
        if (!(b >= a || std::isnan(b))) std::swap(perm[i], perm[i + 1]);
    }
    std::vector<int> work(n);
    for (int run = 2; run < n; run *= 2) {
        // A last run without a partner stays where it is, such as entries 4 and 5 when n = 6 and
        // run = 2.
        for (int start = 0; start + run < n; start += 2 * run) {
            const int mid = start + run;
            const int end = std::min(n, start + 2 * run);
            int l = start;
            int r = mid;
            int o = start;
            while (l < mid && r < end) {
                work[o++] = before(x[perm[r] - 1], x[perm[l] - 1]) ? perm[r++] : perm[l++];
            }
            while (l < mid) work[o++] = perm[l++];
            while (r < end) work[o++] = perm[r++];
            for (int i = start; i < end; ++i) perm[i] = work[i];
        }
    }
    return perm;
}

}  // namespace

void exkib(const coder::array<float, 2>& x, int k, coder::array<int, 2>& idx,
           coder::array<float, 2>& val)
{
    const int n = x.size(1);
    idx.set_size(1, k);
    val.set_size(1, k);
    for (int j = 0; j < k; ++j) {
        idx[j] = 0;
        val[j] = 0.0F;
    }
    if (k == 0) return;
    // With n = 6400 the scan serves k up to 100.
    if (k <= 64 || k <= n / 64) {
        int filled = 0;
        for (int i = 1; i <= n; ++i) {
            // Entries already kept: 0 at i = 1, and k from i = k + 1 on.
            filled = i <= k ? i - 1 : k;
            coder::internal::sortedInsertion(x[i - 1], i, val, filled, k, idx);
        }
        return;
    }
    const std::vector<int> perm = sortedPositions(x.data(), n);
    for (int j = 0; j < k; ++j) {
        idx[j] = perm[j];
        val[j] = x[perm[j] - 1];
    }
}

}  // namespace ZD
