/*
 * Computes set differences and intersections by walking two ascending sequences side by side,
 * treating equal neighbours as one run. The exported set functions choose the shape, the operation
 * or a fixed N and hand over to merge_walk, whose results are collected in vectors before the
 * outputs are sized. One column difference accepts unsorted input: it sorts copies and maps
 * positions back. The others depend on ascending input with NaNs last. Membership has its own
 * path, which picks a linear scan or a binary search by the sizes involved.
 */
#include "baseband/numeric/set_operations.h"

#include "baseband/numeric/sorting.h"
#include "baseband/numeric/statistics.h"

#include <cmath>
#include <vector>

namespace ZD {

namespace {

// Decides which step of the walk records a value: one where a has no partner in b, or one where
// both match.
enum class SetOp { difference, intersection };

// Result of a merge walk: values and the 1-based first positions of their runs.
struct WalkResult {
    std::vector<double> values;
    std::vector<int> ia;
    // Filled for an intersection only; a difference leaves it empty. ia has one entry per value in
    // both cases.
    std::vector<int> ib;
};

// End (exclusive) of the run that starts at i; a NaN is a run of its own.
int run_end(const double* v, int n, int i)
{
    // The caller guarantees i < n. For 2 2 5 and i = 0 the result is 2, the index of the 5.
    int j = i + 1;
    if (std::isnan(v[i])) return j;
    while (j < n && v[j] == v[i]) ++j;
    return j;
}

// The merge walk over two ascending sequences; pos_a/pos_b map a sequence
// index to the position reported (null: the index itself, 1-based).
WalkResult merge_walk(const double* a, int na, const int* pos_a, const double* b, int nb, const int* pos_b, SetOp op)
{
    // Example of a difference: a = 1 2 2 5 and b = 2 3. The 1 is recorded at position 1, both runs
    // of 2 are skipped, b passes its 3, and the tail loop records 5 at position 4.
    WalkResult r;
    auto position = [](const int* pos, int i) { return pos != nullptr ? pos[i] : i + 1; };
    int i = 0;
    int j = 0;
    while (i < na && j < nb) {
        const int i_end = run_end(a, na, i);
        const int j_end = run_end(b, nb, j);
        const double av = a[i];
        const double bv = b[j];
        if (av == bv) {
            if (op == SetOp::intersection) {
                r.values.push_back(av);
                r.ia.push_back(position(pos_a, i));
                r.ib.push_back(position(pos_b, j));
            }
            // Both runs are skipped whole, so duplicates on either side yield one result, reported
            // at the start of its run.
            i = i_end;
            j = j_end;
        } else if (!std::isnan(av) && (av < bv || std::isnan(bv))) {
            // The value of a has no partner: it is below the current value of b, or b has reached
            // its NaNs, which sort last.
            if (op == SetOp::difference) {
                r.values.push_back(av);
                r.ia.push_back(position(pos_a, i));
            }
            i = i_end;
        } else {
            // Either b is behind, or a stands at a NaN. In the second case b runs out first, and
            // the tail loop below then deals with the NaNs of a.
            j = j_end;
        }
    }
    // What remains of a once b is used up belongs to a difference, each NaN as a separate entry.
    // An intersection can gain nothing more.
    if (op == SetOp::difference) {
        while (i < na) {
            r.values.push_back(a[i]);
            r.ia.push_back(position(pos_a, i));
            i = run_end(a, na, i);
        }
    }
    return r;
}

template <int N>
void store_values(const std::vector<double>& values, coder::array<double, N>& c)
{
    const int k = static_cast<int>(values.size());
    // One-dimensional outputs become columns and two-dimensional ones 1 x k rows; an empty result
    // still gets a defined size.
    if constexpr (N == 1) {
        c.set_size(k);
    } else {
        c.set_size(1, k);
    }
    for (int q = 0; q < k; ++q) c[q] = values[static_cast<std::size_t>(q)];
}

void store_positions(const std::vector<int>& positions, coder::array<int, 1>& out)
{
    out.set_size(static_cast<int>(positions.size()));
    for (int q = 0; q < out.numel(); ++q) out[q] = positions[static_cast<std::size_t>(q)];
}

template <int NA, int NB, int NC>
void sorted_walk(const coder::array<double, NA>& a, const coder::array<double, NB>& b, coder::array<double, NC>& c,
                 coder::array<int, 1>& ia, coder::array<int, 1>& ib, SetOp op)
{
    // A two-dimensional argument is taken as a row, so its length is the second extent.
    const int na = NA == 1 ? a.size(0) : a.size(1);
    const int nb = NB == 1 ? b.size(0) : b.size(1);
    const WalkResult r = merge_walk(a.data(), na, nullptr, b.data(), nb, nullptr, op);
    // The walk has finished reading a and b by now, so c may be the same array as either input.
    store_values(r.values, c);
    store_positions(r.ia, ia);
    store_positions(r.ib, ib);
}

// 1..N minus b.
void complement(int n, const coder::array<double, 1>& b, coder::array<double, 1>& c, coder::array<int, 1>& ia,
                coder::array<int, 1>& ib)
{
    std::vector<double> range(static_cast<std::size_t>(n));
    // Value k + 1 sits at 1-based position k + 1, so ia ends up with the same numbers as c. For n
    // = 5 and b = 2 4 both are 1 3 5.
    for (int k = 0; k < n; ++k) range[static_cast<std::size_t>(k)] = k + 1;
    const WalkResult r = merge_walk(range.data(), n, nullptr, b.data(), b.size(0), nullptr, SetOp::difference);
    store_values(r.values, c);
    store_positions(r.ia, ia);
    ib.set_size(0);
}

// Position of the first element equal to v in the ascending s, 0 when absent.
int search_first(const double* s, int ns, double v)
{
    int lo = 1;
    int hi = ns;
    while (lo <= hi) {
        // Halving before adding avoids overflow in lo + hi; the last term restores the unit lost
        // when both are odd, as in 3 and 5: 1 + 2 + 1 = 4.
        const int mid = (lo >> 1) + (hi >> 1) + (lo & hi & 1);
        const double probe = s[mid - 1];
        if (probe == v) {
            // The search can land anywhere in a run of equal values, so it steps back to report
            // the lowest position.
            int first = mid;
            while (first > 1 && s[first - 2] == v) --first;
            return first;
        }
        // A NaN query keeps moving right until the range is empty and yields 0. A NaN probe fails
        // the comparison and sends the search left, which is right because NaNs come last.
        if (v > probe || std::isnan(v)) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return 0;
}

bool ascending_with_nans_last(const double* s, int n)
{
    for (int k = 0; k + 1 < n; ++k) {
        // The negated test also rejects a NaN followed by a number, since both conditions are then
        // false. Zero or one element counts as ascending.
        if (!(s[k] <= s[k + 1] || std::isnan(s[k + 1]))) return false;
    }
    return true;
}

void membership(const double* a, int na, const double* s, int ns, bool* tf, int* loc)
{
    // Every entry starts as a miss, so the searches below write only their hits.
    for (int k = 0; k < na; ++k) {
        tf[k] = false;
        if (loc != nullptr) loc[k] = 0;
    }
    // Preparing a table is reserved for sets of five or more values with enough queries; smaller
    // cases are scanned directly.
    if (ns >= 5 && na > nextpow2(ns) + 4) {
        const double* table = s;
        coder::array<double, 1> sorted;
        coder::array<int, 1> perm;
        const bool presorted = ascending_with_nans_last(s, ns);
        if (!presorted) {
            sorted.set_size(ns);
            for (int q = 0; q < ns; ++q) sorted[q] = s[q];
            coder::internal::sort(sorted, perm);
            table = sorted.data();
        }
        for (int k = 0; k < na; ++k) {
            const int found = search_first(table, ns, a[k]);
            if (found > 0) {
                tf[k] = true;
                // Positions in a sorted copy are mapped back through perm. For s = 50 10 40 20 30
                // and a query of 40, found is 4 and perm[3] is 3. With duplicates, the lowest
                // position depends on the sort keeping equal values in their original order.
                if (loc != nullptr) loc[k] = presorted ? found : perm[found - 1];
            }
        }
        return;
    }
    for (int k = 0; k < na; ++k) {
        for (int q = 0; q < ns; ++q) {
            if (s[q] == a[k]) {
                tf[k] = true;
                if (loc != nullptr) loc[k] = q + 1;
                // Stopping at the first match makes loc the lowest position.
                break;
            }
        }
    }
}

}  // namespace

void b_do_vectors(const coder::array<double, 1>& a, const coder::array<double, 1>& b, coder::array<double, 1>& c,
                  coder::array<int, 1>& ia, coder::array<int, 1>& ib)
{
    const int na = a.size(0), nb = b.size(0);
    coder::array<int, 1> pa, pb;
    coder::internal::sortIdx(a, pa);
    coder::internal::sortIdx(b, pb);
    std::vector<double> as(static_cast<std::size_t>(na)), bs(static_cast<std::size_t>(nb));
    for (int k = 0; k < na; ++k) as[static_cast<std::size_t>(k)] = a[pa[k] - 1];
    for (int k = 0; k < nb; ++k) bs[static_cast<std::size_t>(k)] = b[pb[k] - 1];
    // Passing the permutations makes the walk report positions in the unsorted input.
    const WalkResult r = merge_walk(as.data(), na, pa.data(), bs.data(), nb, pb.data(), SetOp::difference);
    coder::array<int, 1> order;
    store_positions(r.ia, ia);
    // Ascending positions restore the order of first occurrence. For a = 3 1 3 2 and b = 1 the
    // walk gives positions 4 1, sorted to 1 4, so c becomes 3 2.
    coder::internal::sort(ia, order);
    c.set_size(ia.size(0));
    // Values are read again from a after c has been resized, so c must not be the same array as a.
    for (int k = 0; k < ia.size(0); ++k) c[k] = a[ia[k] - 1];
    ib.set_size(0);
}

void b_do_vectors(const coder::array<double, 2>& a, const coder::array<double, 2>& b, coder::array<double, 2>& c,
                  coder::array<int, 1>& ia, coder::array<int, 1>& ib)
{
    sorted_walk(a, b, c, ia, ib, SetOp::difference);
}

void do_vectors(const coder::array<double, 1>& a, const coder::array<double, 1>& b, coder::array<double, 1>& c,
                coder::array<int, 1>& ia, coder::array<int, 1>& ib)
{
    sorted_walk(a, b, c, ia, ib, SetOp::difference);
}

void c_do_vectors(const coder::array<double, 1>& a, const coder::array<double, 1>& b, coder::array<double, 1>& c,
                  coder::array<int, 1>& ia, coder::array<int, 1>& ib)
{
    sorted_walk(a, b, c, ia, ib, SetOp::intersection);
}

// The argument shapes select the operation among the do_vectors overloads: two columns give a
// difference, a column with a row or two rows give an intersection, and a single column gives a
// complement.
void do_vectors(const coder::array<double, 1>& a, const coder::array<double, 2>& b, coder::array<double, 1>& c,
                coder::array<int, 1>& ia, coder::array<int, 1>& ib)
{
    sorted_walk(a, b, c, ia, ib, SetOp::intersection);
}

void do_vectors(const coder::array<double, 2>& a, const coder::array<double, 2>& b, coder::array<double, 2>& c,
                coder::array<int, 1>& ia, coder::array<int, 1>& ib)
{
    sorted_walk(a, b, c, ia, ib, SetOp::intersection);
}

// From here to l_do_vectors the functions differ only in N. An unsorted b would let values
// through: with b = 4 2 the walk has already recorded 2 before it reaches that entry.
void b_do_vectors(const coder::array<double, 1>& b, coder::array<double, 1>& c, coder::array<int, 1>& ia,
                  coder::array<int, 1>& ib)
{
    complement(648, b, c, ia, ib);
}
void c_do_vectors(const coder::array<double, 1>& b, coder::array<double, 1>& c, coder::array<int, 1>& ia,
                  coder::array<int, 1>& ib)
{
    complement(972, b, c, ia, ib);
}
void d_do_vectors(const coder::array<double, 1>& b, coder::array<double, 1>& c, coder::array<int, 1>& ia,
                  coder::array<int, 1>& ib)
{
    complement(336, b, c, ia, ib);
}
void do_vectors(const coder::array<double, 1>& b, coder::array<double, 1>& c, coder::array<int, 1>& ia,
                coder::array<int, 1>& ib)
{
    complement(324, b, c, ia, ib);
}
void e_do_vectors(const coder::array<double, 1>& b, coder::array<double, 1>& c, coder::array<int, 1>& ia,
                  coder::array<int, 1>& ib)
{
    complement(216, b, c, ia, ib);
}
void f_do_vectors(const coder::array<double, 1>& b, coder::array<double, 1>& c, coder::array<int, 1>& ia,
                  coder::array<int, 1>& ib)
{
    complement(432, b, c, ia, ib);
}
void g_do_vectors(const coder::array<double, 1>& b, coder::array<double, 1>& c, coder::array<int, 1>& ia,
                  coder::array<int, 1>& ib)
{
    complement(162, b, c, ia, ib);
}
void h_do_vectors(const coder::array<double, 1>& b, coder::array<double, 1>& c, coder::array<int, 1>& ia,
                  coder::array<int, 1>& ib)
{
    complement(486, b, c, ia, ib);
}
void i_do_vectors(const coder::array<double, 1>& b, coder::array<double, 1>& c, coder::array<int, 1>& ia,
                  coder::array<int, 1>& ib)
{
    complement(168, b, c, ia, ib);
}
void j_do_vectors(const coder::array<double, 1>& b, coder::array<double, 1>& c, coder::array<int, 1>& ia,
                  coder::array<int, 1>& ib)
{
    complement(108, b, c, ia, ib);
}
void k_do_vectors(const coder::array<double, 1>& b, coder::array<double, 1>& c, coder::array<int, 1>& ia,
                  coder::array<int, 1>& ib)
{
    complement(252, b, c, ia, ib);
}
void l_do_vectors(const coder::array<double, 1>& b, coder::array<double, 1>& c, coder::array<int, 1>& ia,
                  coder::array<int, 1>& ib)
{
    complement(126, b, c, ia, ib);
}

void b_isMember(const coder::array<double, 1>& a, const coder::array<double, 1>& s, coder::array<bool, 1>& tf,
                coder::array<int, 1>& loc)
{
    // Both outputs are sized before their data pointers are taken, because membership writes
    // through raw pointers and never resizes.
    tf.set_size(a.size(0));
    loc.set_size(a.size(0));
    membership(a.data(), a.size(0), s.data(), s.size(0), tf.data(), loc.data());
}

void isMember(const coder::array<double, 1>& a, const coder::array<double, 1>& s, coder::array<bool, 1>& tf)
{
    tf.set_size(a.size(0));
    // The null pointer tells membership that positions are not wanted.
    membership(a.data(), a.size(0), s.data(), s.size(0), tf.data(), nullptr);
}

void c_isMember(const coder::array<double, 2>& a, const coder::array<double, 2>& s, coder::array<bool, 2>& tf)
{
    tf.set_size(1, a.size(1));
    membership(a.data(), a.size(1), s.data(), s.size(1), tf.data(), nullptr);
}

bool issorted(const coder::array<double, 1>& x) { return ascending_with_nans_last(x.data(), x.size(0)); }

}  // namespace ZD
