#include "baseband/numeric/unique_values.h"

#include "baseband/numeric/sorting.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ZD {

namespace {

struct Kept {
    double value;
    int position;  // 1-based first occurrence in the input
};

// The sorted row collapsed to its distinct values, each with the input
// position of the first element of its run.
std::vector<Kept> distinct_sorted(const coder::array<double, 2>& x)
{
    const int n = x.size(1);
    coder::array<int, 2> perm;
    coder::internal::sortIdx(x, perm);
    std::vector<double> s(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) s[static_cast<std::size_t>(i)] = x[perm[i] - 1];
    int neg = 0;
    while (neg < n && s[static_cast<std::size_t>(neg)] == -INFINITY) ++neg;
    int nans = 0;
    while (nans < n - neg && std::isnan(s[static_cast<std::size_t>(n - 1 - nans)])) ++nans;
    int pos = 0;
    while (pos < n - neg - nans && s[static_cast<std::size_t>(n - nans - 1 - pos)] == INFINITY) ++pos;
    std::vector<Kept> kept;
    if (neg > 0) kept.push_back({-INFINITY, perm[0]});
    const int finite_end = n - nans - pos;
    for (int i = neg; i < finite_end;) {
        const double first = s[static_cast<std::size_t>(i)];
        kept.push_back({first, perm[i]});
        ++i;
        while (i < finite_end && s[static_cast<std::size_t>(i)] == first) ++i;
    }
    if (pos > 0) kept.push_back({INFINITY, perm[finite_end]});
    for (int i = n - nans; i < n; ++i) kept.push_back({s[static_cast<std::size_t>(i)], perm[i]});
    return kept;
}

void store(const std::vector<Kept>& kept, coder::array<double, 2>& y)
{
    y.set_size(1, static_cast<int>(kept.size()));
    for (int i = 0; i < y.size(1); ++i) y[i] = kept[static_cast<std::size_t>(i)].value;
}

// Row r1 equals row r2 in every column (NaN counts as a difference).
bool rows_equal(const coder::array<double, 2>& v, int r1, int r2)
{
    const int m = v.size(0), n = v.size(1);
    for (int c = 0; c < n; ++c) {
        if (!(v[r1 + m * c] == v[r2 + m * c])) return false;
    }
    return true;
}

}  // namespace

void unique_vector(const coder::array<double, 2>& x, coder::array<double, 2>& y) { store(distinct_sorted(x), y); }

void b_unique_vector(const coder::array<double, 2>& x, coder::array<double, 2>& y)
{
    std::vector<Kept> kept = distinct_sorted(x);
    std::stable_sort(kept.begin(), kept.end(), [](const Kept& a, const Kept& b) { return a.position < b.position; });
    store(kept, y);
}

void unique_rows(const coder::array<double, 2>& x, coder::array<double, 2>& y)
{
    const int m = x.size(0), n = x.size(1);
    if (m == 0) {
        y.set_size(0, n);
        return;
    }
    std::vector<int> order(static_cast<std::size_t>(m));
    for (int r = 0; r < m; ++r) order[static_cast<std::size_t>(r)] = r + 1;
    if (n > 0) {
        coder::array<int, 2> columns;
        columns.set_size(1, n);
        for (int c = 0; c < n; ++c) columns[c] = c + 1;
        // Bottom-up stable merge sort under the row comparison.
        std::vector<int> work(static_cast<std::size_t>(m));
        for (int width = 1; width < m; width *= 2) {
            for (int lo = 0; lo + width < m; lo += 2 * width) {
                const int mid = lo + width, hi = std::min(lo + 2 * width, m);
                int p = lo, q = mid, w = lo;
                while (p < mid && q < hi) {
                    if (coder::internal::sortLE(x, columns, order[static_cast<std::size_t>(p)],
                                                order[static_cast<std::size_t>(q)])) {
                        work[static_cast<std::size_t>(w++)] = order[static_cast<std::size_t>(p++)];
                    } else {
                        work[static_cast<std::size_t>(w++)] = order[static_cast<std::size_t>(q++)];
                    }
                }
                while (p < mid) work[static_cast<std::size_t>(w++)] = order[static_cast<std::size_t>(p++)];
                while (q < hi) work[static_cast<std::size_t>(w++)] = order[static_cast<std::size_t>(q++)];
                std::copy(work.begin() + lo, work.begin() + hi, order.begin() + lo);
            }
        }
    }
    // Runs of duplicates collapse to their first row.
    std::vector<int> kept;
    for (int r = 0; r < m; ++r) {
        const int row = order[static_cast<std::size_t>(r)] - 1;
        if (kept.empty() || !rows_equal(x, kept.back(), row)) kept.push_back(row);
    }
    const int k = static_cast<int>(kept.size());
    y.set_size(k, n);
    for (int c = 0; c < n; ++c) {
        for (int i = 0; i < k; ++i) y[i + k * c] = x[kept[static_cast<std::size_t>(i)] + m * c];
    }
}

}  // namespace ZD
