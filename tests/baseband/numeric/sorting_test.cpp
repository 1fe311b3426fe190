/*
 * Compares stable sorts with std::stable_sort, and checks a row comparison, a bounded sorted
 * insertion and introsorts by hand-worked cases and order properties. The stable sorts rearrange
 * the values in place and return 1-based source positions, whereas sortIdx must leave its input
 * alone. Introsort works the other way round: it reorders an array of 1-based indices by keys held
 * in a comparator. Where equal keys may come out in either order, the checks ask for a permutation
 * with non-decreasing keys instead of exact positions.
 */
#include "baseband/numeric/introsort.h"
#include "baseband/numeric/sorting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <random>
#include <vector>

namespace {

using ZD::coder::array;
namespace ci = ZD::coder::internal;

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The expected permutation: std::stable_sort with NaN after every number.
std::vector<int> reference_permutation(const std::vector<double>& v)
{
    std::vector<int> p(v.size());
    std::iota(p.begin(), p.end(), 1);
    // The lambda receives 1-based positions, so both lookups subtract one. For {NaN, 3, NaN, 1}
    // the permutation is {4, 2, 1, 3}.
    std::stable_sort(p.begin(), p.end(), [&](int a, int b) {
        const double x = v[static_cast<std::size_t>(a - 1)], y = v[static_cast<std::size_t>(b - 1)];
        // This test has to come before the one on y. Two NaNs then compare false both ways and
        // count as a tie; in the other order each would precede the other, which std::stable_sort
        // does not allow.
        if (std::isnan(x)) return false;
        if (std::isnan(y)) return true;
        return x < y;
    });
    return p;
}

// Values with NaN, both zeros, infinities and many ties.
std::vector<double> awkward_vector(int n, std::mt19937& rng)
{
    const double pool[] = {kNaN, 0.0, -0.0, 1.0, -1.0, 2.5, std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity(), 3.0, -7.25};
    std::vector<double> v(static_cast<std::size_t>(n));
    // About one value in four is a random real and the rest come from the pool. The upper bound 9
    // is the last index of pool and must change with its length.
    std::uniform_int_distribution<int> pick(0, 9), coin(0, 3);
    std::uniform_real_distribution<double> any(-100.0, 100.0);
    for (double& x : v) x = coin(rng) == 0 ? any(rng) : pool[pick(rng)];
    return v;
}

// Plain equality cannot tell 0.0 from -0.0 and never accepts NaN, so the sign bit is compared as
// well and two NaNs of the same sign count as equal. NaN payloads are not compared.
bool same_bits(double a, double b) { return std::signbit(a) == std::signbit(b) && (a == b || (std::isnan(a) && std::isnan(b))); }

TEST(StableSort, AgreesWithAStableReferenceOnAwkwardVectors)
{
    std::mt19937 rng(2024);
    // The lengths include empty and tiny vectors and sit directly on both sides of 256 and 512.
    for (int n : {0, 1, 2, 3, 4, 5, 7, 8, 9, 31, 255, 256, 257, 511, 512, 513, 1000, 1024, 1031}) {
        for (int trial = 0; trial < 3; ++trial) {
            const std::vector<double> v = awkward_vector(n, rng);
            const std::vector<int> expected = reference_permutation(v);

            array<double, 1> col;
            col.set_size(n);
            for (int k = 0; k < n; ++k) col[k] = v[static_cast<std::size_t>(k)];
            array<int, 1> idx;
            ci::sort(col, idx);
            array<double, 2> row;
            row.set_size(1, n);
            for (int k = 0; k < n; ++k) row[k] = v[static_cast<std::size_t>(k)];
            array<int, 2> row_idx;
            ci::sort(row, row_idx);
            array<double, 1> untouched;
            untouched.set_size(n);
            for (int k = 0; k < n; ++k) untouched[k] = v[static_cast<std::size_t>(k)];
            array<int, 1> only_idx;
            // The index-only sort gets its own copy of the input, because col and row have already
            // been rearranged; the loop below checks that this copy kept its original order.
            ci::sortIdx(untouched, only_idx);

            ASSERT_EQ(idx.size(0), n);
            ASSERT_EQ(row_idx.size(1), n);
            ASSERT_EQ(only_idx.size(0), n);
            for (int k = 0; k < n; ++k) {
                // The expected entry is a 1-based source position, so e - 1 finds the value that
                // belongs at k. Checking values as well as positions shows that the two moved
                // together.
                const int e = expected[static_cast<std::size_t>(k)];
                const double ev = v[static_cast<std::size_t>(e - 1)];
                ASSERT_EQ(idx[k], e) << "column sort, n = " << n << ", k = " << k;
                ASSERT_TRUE(same_bits(col[k], ev)) << "n = " << n << ", k = " << k;
                ASSERT_EQ(row_idx[k], e) << "row sort, n = " << n;
                ASSERT_TRUE(same_bits(row[k], ev));
                ASSERT_EQ(only_idx[k], e) << "index-only sort, n = " << n;
                ASSERT_TRUE(same_bits(untouched[k], v[static_cast<std::size_t>(k)]));
            }
        }
    }
}

TEST(StableSort, Int32ColumnsAgreeWithStableSort)
{
    std::mt19937 rng(5);
    for (int n : {0, 1, 6, 255, 256, 257, 1000}) {
        std::vector<int> v(static_cast<std::size_t>(n));
        std::uniform_int_distribution<int> dist(-20, 20);
        // Roughly one value in fifty is an int extreme, for which a comparison by subtraction
        // would overflow. The others span just 41 values, so the longer columns are full of ties
        // that expose any loss of stability.
        for (int& x : v) x = (rng() % 50 == 0) ? (rng() % 2 ? INT32_MIN : INT32_MAX) : dist(rng);
        std::vector<int> p(v.size());
        std::iota(p.begin(), p.end(), 1);
        std::stable_sort(p.begin(), p.end(), [&](int a, int b) { return v[a - 1] < v[b - 1]; });
        array<int, 1> x, idx;
        x.set_size(n);
        for (int k = 0; k < n; ++k) x[k] = v[static_cast<std::size_t>(k)];
        ci::sort(x, idx);
        for (int k = 0; k < n; ++k) {
            ASSERT_EQ(idx[k], p[static_cast<std::size_t>(k)]) << "n = " << n;
            ASSERT_EQ(x[k], v[static_cast<std::size_t>(p[static_cast<std::size_t>(k)] - 1)]);
        }
    }
}

TEST(StableSort, NaNsGoLastInInputOrder)
{
    array<double, 1> x;
    x.set_size(4);
    const double values[4] = {kNaN, 3.0, kNaN, 1.0};
    for (int k = 0; k < 4; ++k) x[k] = values[k];
    array<int, 1> idx;
    ci::sort(x, idx);
    EXPECT_EQ(x[0], 1.0);
    EXPECT_EQ(x[1], 3.0);
    EXPECT_TRUE(std::isnan(x[2]) && std::isnan(x[3]));
    // The 1.0 came from position 4 and the 3.0 from position 2; the NaNs follow as 1 and 3, their
    // input order.
    const int expected[4] = {4, 2, 1, 3};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(idx[k], expected[k]);

    array<double, 1> all_nan;
    all_nan.set_size(5);
    for (double& v : all_nan) v = kNaN;
    ci::sort(all_nan, idx);
    // A column of nothing but NaN is one large tie, so the positions must come out unchanged. The
    // array idx grows from 4 to 5 entries in this call.
    for (int k = 0; k < 5; ++k) EXPECT_EQ(idx[k], k + 1);
}

TEST(RowComparison, DirectionsAndNaNPlacement)
{
    array<double, 2> v;  // rows (NaN) and (5)
    v.set_size(2, 1);
    v[0] = kNaN;
    v[1] = 5.0;
    array<int, 2> descending, ascending;
    descending.set_size(1, 1);
    descending[0] = -1;
    ascending.set_size(1, 1);
    ascending[0] = 1;
    // The last two arguments are 1-based row numbers, and the result tells whether the first row
    // may stand before the second. With -1 as direction the NaN row may precede 5, with 1 it may
    // not: NaN ranks above numbers in both directions.
    EXPECT_TRUE(ci::sortLE(v, descending, 1, 2));
    EXPECT_FALSE(ci::sortLE(v, ascending, 1, 2));

    array<double, 2> tied;  // equal in every column
    tied.set_size(2, 2);
    // Storage runs down the columns, so the first two elements fill column 1 and the next two fill
    // column 2.
    tied[0] = tied[1] = 4.0;
    tied[2] = tied[3] = kNaN;
    // The result must be true both ways round, which means that two NaNs in the same column count
    // as equal here, unlike with ==.
    EXPECT_TRUE(ci::sortLE(tied, 1, 2));
    EXPECT_TRUE(ci::sortLE(tied, 2, 1));
}

// The list holds up to three ascending values with a parallel list of positions, and nb counts the
// filled slots. An insertion into a full list pushes the largest entry off the end or drops the
// new one, so nb stays at 3.
TEST(SortedInsertion, KeepsTheSmallestEntriesWithTheirPositions)
{
    struct Case {
        float x;
        float expected[3];
        int expected_idx[3];
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {0.0F, {0.0F, 1.0F, 2.0F}, {9, 1, 2}},
        {2.0F, {1.0F, 2.0F, 2.0F}, {1, 2, 9}},  // behind the old 2
        {5.0F, {1.0F, 2.0F, 3.0F}, {1, 2, 3}},
        {nan, {1.0F, 2.0F, 3.0F}, {1, 2, 3}},  // a full list drops a NaN
    };
    for (const Case& c : cases) {
        array<float, 2> b;
        array<int, 2> idx;
        b.set_size(1, 3);
        idx.set_size(1, 3);
        int nb = 3;
        for (int k = 0; k < 3; ++k) {
            b[k] = static_cast<float>(k + 1);
            idx[k] = k + 1;
        }
        // The new value carries position 9, which none of the old entries has, so idx shows where
        // it landed. For x = 0 the list {1, 2, 3} becomes {0, 1, 2} with positions {9, 1, 2}.
        ci::sortedInsertion(c.x, 9, b, nb, 3, idx);
        EXPECT_EQ(nb, 3);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(b[k], c.expected[k]) << "x = " << c.x << ", k = " << k;
            EXPECT_EQ(idx[k], c.expected_idx[k]) << "x = " << c.x << ", k = " << k;
        }
    }
    array<float, 2> b;
    array<int, 2> idx;
    b.set_size(1, 3);
    idx.set_size(1, 3);
    int nb = 1;
    b[0] = 1.0F;
    idx[0] = 1;
    ci::sortedInsertion(nan, 2, b, nb, 3, idx);  // appended while there is room
    EXPECT_EQ(nb, 2);
    EXPECT_TRUE(std::isnan(b[1]));
    // The new value goes to the front and shifts the rest, giving {0.5, 1, NaN}: the NaN stays
    // behind the numbers and fills the last free slot.
    ci::sortedInsertion(0.5F, 3, b, nb, 3, idx);
    EXPECT_EQ(nb, 3);
    EXPECT_EQ(b[0], 0.5F);
    EXPECT_EQ(idx[0], 3);
    EXPECT_TRUE(std::isnan(b[2]));
}

TEST(Introsort, OrdersByPrimaryThenSecondaryKey)
{
    ZD::anonymous_function cmp;
    cmp.a.set_size(3);
    cmp.b.set_size(3);
    // The key pairs are (2, 5), (1, 9) and (2, 3). Index 2 comes first by its primary key, then
    // the tie on 2 is settled by 3 before 5, so the order is 2, 3, 1.
    const int a[3] = {2, 1, 2}, b[3] = {5, 9, 3};
    for (int k = 0; k < 3; ++k) {
        cmp.a[k] = a[k];
        cmp.b[k] = b[k];
    }
    array<int, 1> x;
    x.set_size(3);
    for (int k = 0; k < 3; ++k) x[k] = k + 1;
    ci::introsort(x, 3, cmp);
    EXPECT_EQ(x[0], 2);
    EXPECT_EQ(x[1], 3);
    EXPECT_EQ(x[2], 1);
}

TEST(Introsort, SortsLongAndAdversarialKeyOrders)
{
    std::mt19937 rng(99);
    enum class Order { random, ascending, descending, equal, organ };
    for (int n : {0, 1, 2, 32, 33, 100, 1000, 2376}) {
        for (Order order : {Order::random, Order::ascending, Order::descending, Order::equal, Order::organ}) {
            ZD::b_anonymous_function cmp;
            cmp.a.set_size(n);
            for (int k = 0; k < n; ++k) {
                switch (order) {
                case Order::random: cmp.a[k] = static_cast<int>(rng() % 50); break;
                case Order::ascending: cmp.a[k] = k; break;
                case Order::descending: cmp.a[k] = n - k; break;
                case Order::equal: cmp.a[k] = 7; break;
                // Keys rise to the middle and fall again: for n = 100 they run 0 to 50 and then
                // back down to 1.
                case Order::organ: cmp.a[k] = k < n / 2 ? k : n - k; break;
                }
            }
            array<int, 1> x;
            x.set_size(n + 2);  // entries behind n stay untouched
            // The marker -5 can't be a valid index, so a write or swap beyond n shows up in the
            // two checks after the loop.
            for (int k = 0; k < n + 2; ++k) x[k] = k < n ? k + 1 : -5;
            ci::introsort(x, n, cmp);
            std::vector<bool> seen(static_cast<std::size_t>(n), false);
            for (int k = 0; k < n; ++k) {
                // The range checks come before the write to seen, which would otherwise index
                // outside the vector. Together with the later check that each flag is set, they
                // prove that x is still a permutation of 1 to n.
                ASSERT_GE(x[k], 1);
                ASSERT_LE(x[k], n);
                seen[static_cast<std::size_t>(x[k] - 1)] = true;
                if (k > 0) {
                    ASSERT_LE(cmp.a[x[k - 1] - 1], cmp.a[x[k] - 1]) << "n = " << n;
                }
            }
            EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](bool s) { return s; }));
            EXPECT_EQ(x[n], -5);
            EXPECT_EQ(x[n + 1], -5);
            if (n <= 32) {  // pure insertion sort: stable
                for (int k = 1; k < n; ++k) {
                    if (cmp.a[x[k - 1] - 1] == cmp.a[x[k] - 1]) {
                        // The indices started in ascending order, so a stable result keeps them
                        // ascending within a group of equal keys.
                        ASSERT_LT(x[k - 1], x[k]);
                    }
                }
            }
        }
    }
}

TEST(Introsort, FixedCountCopiesSortTheirWholeLength)
{
    // The parity-check builders sort (column, row) pairs that never repeat.
    const int n = 1890;
    ZD::anonymous_function cmp;
    cmp.a.set_size(n);
    cmp.b.set_size(n);
    std::mt19937 rng(3);
    std::vector<int> cells(static_cast<std::size_t>(n * 4));
    std::iota(cells.begin(), cells.end(), 0);
    std::shuffle(cells.begin(), cells.end(), rng);
    for (int k = 0; k < n; ++k) {
        // The cell numbers are distinct, and quotient and remainder by 97 identify a cell
        // uniquely, so no pair repeats: cell 200 becomes (2, 6).
        cmp.a[k] = cells[static_cast<std::size_t>(k)] / 97;
        cmp.b[k] = cells[static_cast<std::size_t>(k)] % 97;
    }
    array<int, 1> x;
    x.set_size(n);
    for (int k = 0; k < n; ++k) x[k] = k + 1;
    // No length is passed here, unlike in the introsort calls above, so x and both key arrays need
    // to have the n entries set up beforehand.
    ci::l_introsort(x, cmp);
    // Strict order between neighbours is enough: it carries over to the whole array, so no index
    // can occur twice either.
    for (int k = 1; k < n; ++k) ASSERT_TRUE(cmp.less(x[k - 1], x[k])) << k;
}

}  // namespace
