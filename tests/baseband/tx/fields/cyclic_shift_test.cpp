/*
 * Checks the per-page cyclic shift of a grid of subcarriers by symbols by pages, in two ways. An
 * inverse DFT written out here shows that whole-sample shifts delay each symbol cyclically, and
 * bytewise comparisons hold the output to cyclicShiftFactors times the input through
 * complexProduct. Further tests pass explicit subcarrier numbers, change one argument at a time
 * between calls to catch stale kept factors, and ask for more pages than there are shifts. Random
 * grids come from fixed seeds, so a failure repeats.
 */
#include "baseband/tx/fields/cyclic_shift.h"

#include <gtest/gtest.h>

#include <complex>
#include <cstring>
#include <iterator>
#include <limits>
#include <random>
#include <stdexcept>
#include <vector>

namespace {

using ZD::coder::array;
using cd = std::complex<double>;

// The generator is local, so equal sizes and seed give the same grid however many grids were drawn
// before.
array<creal_T, 3> randomGrid(int rows, int symbols, int pages, unsigned seed)
{
    std::mt19937 rng(seed);
    std::normal_distribution<double> g;
    array<creal_T, 3> x;
    x.set_size(rows, symbols, pages);
    for (creal_T& v : x) v = {g(rng), g(rng)};
    return x;
}

array<double, 1> column(const std::vector<double>& v)
{
    array<double, 1> a;
    a.set_size(static_cast<int>(v.size()));
    for (std::size_t i = 0; i < v.size(); ++i) a[static_cast<int>(i)] = v[i];
    return a;
}

// Time samples of one centred-order column (row r is subcarrier r - N/2).
std::vector<cd> timeSamples(const array<creal_T, 3>& x, int symbol, int page)
{
    const int n = x.size(0);
    std::vector<cd> t(static_cast<std::size_t>(n));
    for (int s = 0; s < n; ++s) {
        cd acc = 0.0;
        for (int r = 0; r < n; ++r) {
            const creal_T v = x.at(r, symbol, page);
            // A direct inverse DFT, independent of any FFT code. Row r turns at r - n/2 cycles per
            // symbol, so row n/2 is constant over time, and the sum is divided by n below.
            acc += cd(v.re, v.im) * std::polar(1.0, 2.0 * M_PI * (r - n / 2) * s / n);
        }
        t[static_cast<std::size_t>(s)] = acc / static_cast<double>(n);
    }
    return t;
}

using Member = void (*)(const array<creal_T, 3>&, const array<double, 1>&, double, array<creal_T, 3>&);

// One shift function and the symbol count to try it with; name becomes the suffix of the test's
// name.
struct MemberCase {
    const char* name;
    Member member;
    int symbols;
};

class CyclicShiftMembers : public ::testing::TestWithParam<MemberCase> {};

// An integer shift c is a cyclic delay by c samples of every symbol of its page:
// with 802.11's negative shifts each symbol is advanced.
TEST_P(CyclicShiftMembers, IntegerShiftIsACyclicDelayOfEverySymbol)
{
    const MemberCase& c = GetParam();
    const int n = 64;
    // One shift for each of the four pages and one left over. Shift 0 on the first page is the
    // unchanged case compared exactly at the end.
    const std::vector<double> shifts = {0.0, -1.0, -4.0, -3.0, 99.0};  // the extra entry is ignored
    const array<creal_T, 3> x = randomGrid(n, c.symbols, 4, 7);
    array<creal_T, 3> y;
    c.member(x, column(shifts), n, y);
    ASSERT_EQ(y.size(0), n);
    ASSERT_EQ(y.size(1), c.symbols);
    ASSERT_EQ(y.size(2), 4);
    for (int p = 0; p < 4; ++p) {
        const int shift = static_cast<int>(shifts[static_cast<std::size_t>(p)]);
        for (int s = 0; s < c.symbols; ++s) {
            const std::vector<cd> before = timeSamples(x, s, p);
            const std::vector<cd> after = timeSamples(y, s, p);
            for (int t = 0; t < n; ++t) {
                // Output sample t is input sample t - shift, wrapped into 0..n-1. With shift -4,
                // sample 62 comes from 66 mod 64 = 2. The added n keeps the index from going
                // negative should a positive shift be listed.
                const cd want = before[static_cast<std::size_t>(((t - shift) % n + n) % n)];
                EXPECT_NEAR(std::abs(after[static_cast<std::size_t>(t)] - want), 0.0, 1e-12)
                    << p << " " << s << " " << t;
            }
        }
        // DC is never changed; shift 0 changes nothing.
        for (int s = 0; s < c.symbols; ++s) {
            // Subcarrier 0 has phase 0 whatever the shift, so its factor is exactly one and the
            // values compare without tolerance.
            EXPECT_EQ(y.at(n / 2, s, p).re, x.at(n / 2, s, p).re);
            EXPECT_EQ(y.at(n / 2, s, p).im, x.at(n / 2, s, p).im);
        }
    }
    // Storage runs over rows, then symbols, then pages, so the first n * symbols elements are the
    // whole first page.
    for (int i = 0; i < n * c.symbols; ++i) {
        EXPECT_EQ(y[i].re, x[i].re);
        EXPECT_EQ(y[i].im, x[i].im);
    }
}

// The three functions share one signature but are run with different symbol counts: one, three and
// two.
INSTANTIATE_TEST_SUITE_P(AllDefaultIndexMembers, CyclicShiftMembers,
                         ::testing::Values(MemberCase{"OneSymbol", ZD::wlan::internal::cyclicShift, 1},
                                           MemberCase{"AnyCount", ZD::wlan::internal::b_cyclicShift, 3},
                                           MemberCase{"TwoSymbols", ZD::wlan::internal::c_cyclicShift, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CyclicShift, FactorOfSubcarrierOneAtMinusFourSamples)
{
    array<creal_T, 3> x;
    x.set_size(64, 1, 1);
    // With ones as input the output is the factor itself. Row 33 is subcarrier 33 - 32 = 1, and
    // its angle is -2 pi * (-4) * 1 / 64 = pi / 8.
    for (creal_T& v : x) v = {1.0, 0.0};
    array<creal_T, 3> y;
    ZD::wlan::internal::cyclicShift(x, column({-4.0}), 64, y);
    EXPECT_NEAR(y.at(33, 0, 0).re, 0.9238795325, 1e-10);  // k = 1: exp(i pi / 8)
    EXPECT_NEAR(y.at(33, 0, 0).im, 0.3826834324, 1e-10);
}

// Every shifted value is the product of its row's factor and the value as
// complexProduct forms it, to the bit: signed zeros, infinities and the sign
// of a NaN included.
TEST(CyclicShift, EveryValueIsTheFactorTimesTheValueToTheBit)
{
    const int rows = 64;
    const int symbols = 3;
    const int pages = 2;
    array<creal_T, 3> x = randomGrid(rows, symbols, pages, 11);
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const creal_T edges[] = {{0.0, -0.0}, {-0.0, 0.0}, {-0.0, -0.0}, {inf, 1.0}, {1.0, -inf},
                             {nan, 1.0},  {1.0, nan},  {-nan, 0.5}, {0.5, -nan}, {std::numeric_limits<double>::denorm_min(), 2.0}};
    // Steps of seven put the ten special values at elements 1, 8, ..., 64, each on another row and
    // so met by another subcarrier's factor. All of them lie on the first page.
    for (std::size_t k = 0; k < std::size(edges); ++k) x[static_cast<int>(7 * k + 1)] = edges[k];
    // The second shift is not a whole number of samples, which the time domain test does not
    // cover.
    const std::vector<double> shifts = {-4.0, -1.5};
    array<creal_T, 3> y;
    ZD::wlan::internal::b_cyclicShift(x, column(shifts), rows, y);
    ASSERT_EQ(y.numel(), x.numel());
    for (int p = 0; p < pages; ++p) {
        std::vector<creal_T> phase(static_cast<std::size_t>(rows));
        ZD::wlan::internal::cyclicShiftFactors(shifts[static_cast<std::size_t>(p)], rows, rows, phase.data());
        for (int s = 0; s < symbols; ++s) {
            for (int r = 0; r < rows; ++r) {
                const creal_T want = ZD::wlan::internal::complexProduct(phase[static_cast<std::size_t>(r)], x.at(r, s, p));
                const creal_T got = y.at(r, s, p);
                // Bytes are compared because == would call 0.0 and -0.0 equal and a NaN unequal to
                // itself.
                EXPECT_EQ(std::memcmp(&got, &want, sizeof want), 0) << "row " << r << " symbol " << s << " page " << p;
            }
        }
    }
}

TEST(CyclicShift, ExplicitIndicesAndASingleIndexForEveryRow)
{
    const array<creal_T, 3> x = randomGrid(5, 2, 1, 3);
    array<creal_T, 3> y;
    ZD::wlan::internal::cyclicShift(x, column({-2.0}), 64, column({10.0}), y);
    // One subcarrier number serves all five rows, so every value gets the same factor, exp(-2 pi i
    // * shift * k / N) with shift -2, k = 10 and N = 64.
    const cd phi = std::polar(1.0, -2.0 * M_PI * -2.0 * 10.0 / 64.0);
    for (int i = 0; i < x.numel(); ++i) {
        const cd want = cd(x[i].re, x[i].im) * phi;
        EXPECT_NEAR(std::abs(cd(y[i].re, y[i].im) - want), 0.0, 1e-14);
    }
    // With one number per row, row r is subcarrier r + 1; the two minus signs cancel, which leaves
    // the positive angle in the expected value.
    ZD::wlan::internal::cyclicShift(x, column({-2.0}), 64, column({1.0, 2.0, 3.0, 4.0, 5.0}), y);
    for (int s = 0; s < 2; ++s) {
        for (int r = 0; r < 5; ++r) {
            const cd want = cd(x.at(r, s, 0).re, x.at(r, s, 0).im) * std::polar(1.0, 2.0 * M_PI * 2.0 * (r + 1) / 64.0);
            EXPECT_NEAR(std::abs(cd(y.at(r, s, 0).re, y.at(r, s, 0).im) - want), 0.0, 1e-14);
        }
    }
}

// The factors a thread keeps between calls follow every change of what they
// depend on: a list of subcarrier numbers differing in one entry, another
// shift, another FFT length, and runs asked for again after more others than
// are kept came between.
TEST(CyclicShift, KeptFactorsFollowEveryChangeOfShiftNumbersAndLength)
{
    using ZD::wlan::internal::complexProduct;
    using ZD::wlan::internal::cyclicShiftFactors;
    // The same input serves all calls, so a difference in the output can come only from the
    // factors.
    const array<creal_T, 3> x = randomGrid(6, 2, 1, 5);
    struct Call {
        double shift;
        double fftLength;
        std::vector<double> k;
    };
    std::vector<Call> calls;
    // Each of the first four calls changes one thing from the call before: the last subcarrier
    // number, then the shift, then the length. Twenty other shifts follow, and the second round
    // asks for everything again once they have come between.
    for (int round = 0; round < 2; ++round) {
        calls.push_back({-2.0, 64, {-3, -2, -1, 1, 2, 3}});
        calls.push_back({-2.0, 64, {-3, -2, -1, 1, 2, 4}});
        calls.push_back({-3.0, 64, {-3, -2, -1, 1, 2, 4}});
        calls.push_back({-3.0, 128, {-3, -2, -1, 1, 2, 4}});
        for (int i = 0; i < 20; ++i) calls.push_back({-0.25 * i, 256, {1, 2, 3, 4, 5, 6}});
    }
    for (const Call& c : calls) {
        array<creal_T, 3> y;
        ZD::wlan::internal::cyclicShift(x, column({c.shift}), c.fftLength, column(c.k), y);
        std::vector<creal_T> phase(c.k.size());
        // The expected factors are worked out for this call's own arguments, so factors left from
        // an earlier call would show as a mismatch.
        cyclicShiftFactors(c.shift, c.fftLength, c.k.data(), static_cast<int>(c.k.size()), phase.data());
        for (int s = 0; s < 2; ++s) {
            for (int r = 0; r < 6; ++r) {
                const creal_T want = complexProduct(phase[static_cast<std::size_t>(r)], x.at(r, s, 0));
                const creal_T got = y.at(r, s, 0);
                ASSERT_EQ(std::memcmp(&got, &want, sizeof want), 0)
                    << "shift " << c.shift << " length " << c.fftLength << " row " << r;
            }
        }
    }
    // The default numbers of two lengths with the same shift.
    for (const double n : {64.0, 128.0, 64.0}) {
        // The numbers follow from the length: row 0 is subcarrier -32 at length 64 and -64 at
        // length 128. Going back to 64 checks that the longer run has not replaced the shorter
        // one's factors.
        const array<creal_T, 3> g = randomGrid(static_cast<int>(n), 1, 1, 9);
        array<creal_T, 3> y;
        ZD::wlan::internal::b_cyclicShift(g, column({-4.0}), n, y);
        std::vector<creal_T> phase(static_cast<std::size_t>(n));
        cyclicShiftFactors(-4.0, n, static_cast<int>(n), phase.data());
        for (int r = 0; r < static_cast<int>(n); ++r) {
            const creal_T want = complexProduct(phase[static_cast<std::size_t>(r)], g[r]);
            ASSERT_EQ(std::memcmp(&y[r], &want, sizeof want), 0) << "length " << n << " row " << r;
        }
    }
}

// Ten pages with nine shifts must throw, whereas spare shifts are accepted. The message has to
// contain the page count, 10.
TEST(CyclicShift, MorePagesThanShiftsIsRefusedNamingTheCount)
{
    const array<creal_T, 3> x = randomGrid(64, 1, 10, 1);
    array<creal_T, 3> y;
    try {
        ZD::wlan::internal::cyclicShift(x, column(std::vector<double>(9, 0.0)), 64, y);
        // Reached only when nothing was thrown; an exception of another type passes the handler
        // and fails the test as well.
        FAIL() << "no refusal";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("10"), std::string::npos) << e.what();
    }
}

}  // namespace
