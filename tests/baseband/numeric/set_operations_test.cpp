/*
 * Runs set differences, intersections, membership tests, a fixed-range complement and a sortedness
 * test against simple loops and hand-worked cases. Inputs start as std::vector, are copied by
 * column or row into the array type for the call, and results return through values so that both
 * shapes compare with the same expected list. Positions are 1-based, and membership uses 0 for no
 * match. Output arrays are reused between calls, so a call has to resize and overwrite what an
 * earlier one left.
 */
#include "baseband/numeric/set_operations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <vector>

namespace {

using ZD::coder::array;
const double kNaN = std::numeric_limits<double>::quiet_NaN();

array<double, 1> column(const std::vector<double>& v)
{
    array<double, 1> a;
    a.set_size(static_cast<int>(v.size()));
    for (int k = 0; k < a.numel(); ++k) a[k] = v[static_cast<std::size_t>(k)];
    return a;
}

array<double, 2> row(const std::vector<double>& v)
{
    array<double, 2> a;
    a.set_size(1, static_cast<int>(v.size()));
    for (int k = 0; k < a.numel(); ++k) a[k] = v[static_cast<std::size_t>(k)];
    return a;
}

// Flattens a double array of any rank. Int position arrays need the separate overload below,
// because this template matches only double elements.
template <int N>
std::vector<double> values(const array<double, N>& a)
{
    return std::vector<double>(a.begin(), a.end());
}

std::vector<int> values(const array<int, 1>& a) { return std::vector<int>(a.begin(), a.end()); }

// Plain references on integral values (no NaN).
struct Expected {
    std::vector<double> c;
    std::vector<int> ia, ib;
};

// Keeps a value when b lacks it and the insert into taken succeeds, which happens only at its
// first occurrence. For a = {3, 1, 3, 2} and b = {2} this gives c = {3, 1} and ia = {1, 2}. NaN
// must stay out: the ordering of std::set would treat it as equivalent to every number.
Expected reference_difference(const std::vector<double>& a, const std::vector<double>& b)
{
    Expected e;
    std::set<double> in_b(b.begin(), b.end()), taken;
    for (std::size_t k = 0; k < a.size(); ++k) {
        if (!in_b.count(a[k]) && taken.insert(a[k]).second) {
            e.c.push_back(a[k]);
            e.ia.push_back(static_cast<int>(k) + 1);
        }
    }
    return e;
}

// Needs a sorted, because a repeat is recognised only by comparing it with its left neighbour. The
// scan of b stops at the first match, so ib holds the lowest position. For a = {1, 2, 2, 3} and b
// = {2, 2, 4} the result is c = {2}, ia = {2}, ib = {1}.
Expected reference_intersection(const std::vector<double>& a, const std::vector<double>& b)
{
    Expected e;
    for (std::size_t k = 0; k < a.size(); ++k) {
        if (k > 0 && a[k] == a[k - 1]) continue;
        const auto hit = std::find(b.begin(), b.end(), a[k]);
        if (hit != b.end()) {
            e.c.push_back(a[k]);
            e.ia.push_back(static_cast<int>(k) + 1);
            e.ib.push_back(static_cast<int>(hit - b.begin()) + 1);
        }
    }
    return e;
}

std::vector<double> random_integers(std::mt19937& rng, int n, int range)
{
    std::vector<double> v(static_cast<std::size_t>(n));
    // The remainder becomes int before the shift, so values below zero come out right instead of
    // wrapping around. A range of 30 gives -10 to 19, narrow enough for frequent repeats and
    // matches.
    for (double& x : v) x = static_cast<double>(static_cast<int>(rng() % static_cast<unsigned>(range)) - range / 3);
    return v;
}

TEST(SetOperations, AgreeWithPlainReferencesOnRandomSets)
{
    std::mt19937 rng(31);
    for (int trial = 0; trial < 300; ++trial) {
        // Lengths run from 0 to 39, so empty inputs are among the trials.
        std::vector<double> a = random_integers(rng, static_cast<int>(rng() % 40), 30);
        std::vector<double> b = random_integers(rng, static_cast<int>(rng() % 40), 30);

        // Difference in order of first occurrence (unsorted inputs).
        array<double, 1> c;
        array<int, 1> ia, ib;
        ZD::b_do_vectors(column(a), column(b), c, ia, ib);
        const Expected first_seen = reference_difference(a, b);
        EXPECT_EQ(values(c), first_seen.c);
        EXPECT_EQ(values(ia), first_seen.ia);
        EXPECT_EQ(ib.numel(), 0);

        // The checks below need ascending inputs; the unsorted difference above had to run first,
        // while a and b were still in random order.
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        // Sorted difference: ascending distinct values, first positions.
        ZD::do_vectors(column(a), column(b), c, ia, ib);
        const Expected diff = reference_difference(a, b);
        EXPECT_EQ(values(c), diff.c);
        EXPECT_EQ(values(ia), diff.ia);
        array<double, 2> crow;
        ZD::b_do_vectors(row(a), row(b), crow, ia, ib);
        EXPECT_EQ(values(crow), diff.c);

        const Expected inter = reference_intersection(a, b);
        ZD::c_do_vectors(column(a), column(b), c, ia, ib);
        EXPECT_EQ(values(c), inter.c);
        EXPECT_EQ(values(ia), inter.ia);
        EXPECT_EQ(values(ib), inter.ib);
        // Mixed and row shapes select other overloads, which must return the same values as the
        // column form.
        ZD::do_vectors(column(a), row(b), c, ia, ib);
        EXPECT_EQ(values(c), inter.c);
        ZD::do_vectors(row(a), row(b), crow, ia, ib);
        EXPECT_EQ(values(crow), inter.c);
        EXPECT_EQ(values(ib), inter.ib);
    }
}

TEST(SetOperations, MembershipAgreesWithALinearScanInBothModes)
{
    std::mt19937 rng(8);
    for (int trial = 0; trial < 300; ++trial) {
        std::vector<double> s = random_integers(rng, static_cast<int>(rng() % 30), 20);
        const std::vector<double> a = random_integers(rng, static_cast<int>(rng() % 40), 24);
        if (trial % 2 == 0) std::sort(s.begin(), s.end());
        // The NaN goes in after the sort, so in trials divisible by ten it can land in the middle
        // of ascending data. The empty check also prevents a remainder by zero.
        if (trial % 5 == 0 && !s.empty()) s[rng() % s.size()] = kNaN;
        array<bool, 1> tf;
        array<int, 1> loc;
        ZD::b_isMember(column(a), column(s), tf, loc);
        array<bool, 1> tf2;
        ZD::isMember(column(a), column(s), tf2);
        array<bool, 2> tf3;
        ZD::c_isMember(row(a), row(s), tf3);
        for (std::size_t k = 0; k < a.size(); ++k) {
            // std::find compares with ==, so a NaN in s matches nothing, and the first hit gives
            // the lowest position when s has repeats.
            const auto hit = std::find(s.begin(), s.end(), a[k]);
            const int expected = hit == s.end() ? 0 : static_cast<int>(hit - s.begin()) + 1;
            ASSERT_EQ(loc[static_cast<int>(k)], expected) << "trial " << trial;
            ASSERT_EQ(tf[static_cast<int>(k)], expected != 0);
            ASSERT_EQ(tf2[static_cast<int>(k)], expected != 0);
            ASSERT_EQ(tf3[static_cast<int>(k)], expected != 0);
        }
    }
}

TEST(SetOperations, NaNHandling)
{
    array<double, 1> c;
    array<int, 1> ia, ib;
    // NaN equals nothing, itself included, so neither NaN is removed by the one in b and the two
    // are not merged as duplicates: positions 1, 2 and 3 all stay.
    ZD::b_do_vectors(column({kNaN, 1, kNaN}), column({kNaN}), c, ia, ib);
    ASSERT_EQ(c.numel(), 3);
    EXPECT_TRUE(std::isnan(c[0]));
    EXPECT_EQ(c[1], 1.0);
    EXPECT_TRUE(std::isnan(c[2]));
    EXPECT_EQ(values(ia), (std::vector<int>{1, 2, 3}));

    ZD::c_do_vectors(column({kNaN}), column({kNaN}), c, ia, ib);
    EXPECT_EQ(c.numel(), 0);

    array<bool, 1> tf;
    array<int, 1> loc;
    // The set holds 9 at positions 1 and 8, and the lower one must be reported. The NaN query
    // stays a non-member although the set ends in NaN.
    ZD::b_isMember(column({kNaN, 9}), column({9, 8, 7, 6, 5, 4, 3, 9, kNaN}), tf, loc);
    EXPECT_FALSE(tf[0]);
    EXPECT_EQ(loc[1], 1);

    // The search mode through a sorted copy still reports the lowest position.
    ZD::b_isMember(column({9, 9, 9, 9, 9, 9, 9, 9}), column({9, 8, 7, 6, 5, 4, 3, 9}), tf, loc);
    for (int k = 0; k < 8; ++k) EXPECT_EQ(loc[k], 1);
}

TEST(SetOperations, DocumentedDifferencesAndIntersections)
{
    array<double, 1> c;
    array<int, 1> ia, ib;
    ZD::b_do_vectors(column({3, 1, 3, 2}), column({2}), c, ia, ib);
    EXPECT_EQ(values(c), (std::vector<double>{3, 1}));
    EXPECT_EQ(values(ia), (std::vector<int>{1, 2}));

    // Both copies of 1 go, which leaves 2 at position 3 and 5 at position 4; the 3 in b has no
    // partner and changes nothing.
    ZD::do_vectors(column({1, 1, 2, 5}), column({1, 3}), c, ia, ib);
    EXPECT_EQ(values(c), (std::vector<double>{2, 5}));
    EXPECT_EQ(values(ia), (std::vector<int>{3, 4}));

    ZD::c_do_vectors(column({1, 2, 2, 3}), column({2, 2, 4}), c, ia, ib);
    EXPECT_EQ(values(c), (std::vector<double>{2}));
    EXPECT_EQ(values(ia), (std::vector<int>{2}));
    EXPECT_EQ(values(ib), (std::vector<int>{1}));

    ZD::c_do_vectors(column({}), column({1, 2}), c, ia, ib);
    EXPECT_EQ(c.numel(), 0);
}

TEST(SetOperations, ComplementWithinTheFixedRange)
{
    struct Case {
        std::vector<double> b;
        std::size_t expected_count;
        double first;
        double last;
    };
    // The full range is 1 to 648. Removing 1, 2 and 648 leaves 645 values from 3 to 647, while an
    // empty set or a lone NaN removes nothing.
    const Case cases[] = {{{1, 2, 648}, 645, 3, 647}, {{}, 648, 1, 648}, {{kNaN}, 648, 1, 648}};
    for (const Case& k : cases) {
        array<double, 1> c;
        array<int, 1> ia, ib;
        ZD::b_do_vectors(column(k.b), c, ia, ib);
        ASSERT_EQ(static_cast<std::size_t>(c.numel()), k.expected_count);
        EXPECT_EQ(c[0], k.first);
        EXPECT_EQ(c[c.numel() - 1], k.last);
        // The range starts at 1, so a value and its 1-based position in the range are the same
        // number.
        EXPECT_EQ(ia[0], static_cast<int>(k.first));
        EXPECT_EQ(ib.numel(), 0);
    }
    array<double, 1> c;
    array<int, 1> ia, ib;
    ZD::l_do_vectors(column({}), c, ia, ib);
    EXPECT_EQ(c.numel(), 126);
}

TEST(SetOperations, SortednessTest)
{
    EXPECT_TRUE(ZD::issorted(column({})));
    // The braces pick the initializer-list constructor of std::vector, so this is one element of
    // value 7, not seven zeros.
    EXPECT_TRUE(ZD::issorted(column({7})));
    // NaN ranks after every number and ties with itself, so trailing NaNs keep a column ascending,
    // while a number behind a NaN breaks the order.
    EXPECT_TRUE(ZD::issorted(column({1, kNaN, kNaN})));
    EXPECT_FALSE(ZD::issorted(column({1, kNaN, 2})));
    EXPECT_FALSE(ZD::issorted(column({2, 1})));
}

}  // namespace
