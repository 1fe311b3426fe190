// HE cyclic shifts against the standard's per-stream shift table (0, -400,
// -200, -600, -350, -650, -100, -750 ns) over the HE FFT length of 256
// subcarriers per 20 MHz.
#include "baseband/tx/data_he_eht/he_cyclic_shift.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using ZD::wlan::internal::heCyclicShift;

constexpr double kPi = 3.14159265358979323846;

coder::array<double, 1> column(const std::vector<double>& v)
{
    coder::array<double, 1> c;
    c.set_size(static_cast<int>(v.size()));
    for (std::size_t i = 0; i < v.size(); ++i) c[static_cast<int>(i)] = v[i];
    return c;
}

// Distinct values per row and page so that a swapped row or page shows.
coder::array<creal_T, 3> grid(int rows, int pages)
{
    coder::array<creal_T, 3> x;
    x.set_size(rows, 1, pages);
    for (int p = 0; p < pages; ++p) {
        // The real part differs per row and the imaginary part per page, so row 2 of page 1 holds
        // 3 + 0j. No value is zero, so a wrong turn of an entry shows.
        for (int r = 0; r < rows; ++r) x.at(r, 0, p) = {1.0 + r, 0.5 * p - 0.25 * r};
    }
    return x;
}

// Turns a by angle radians, counter-clockwise when positive: 1 + 0j turned by kPi / 2 becomes 0 +
// 1j. The tests use it as their own reference for the products of heCyclicShift.
creal_T times(creal_T a, double angle)
{
    return {a.re * std::cos(angle) - a.im * std::sin(angle), a.re * std::sin(angle) + a.im * std::cos(angle)};
}

struct ShiftCase {
    const char* name;
    double bandwidth;
    std::vector<double> streams;
    // Expected advance in samples per page, and the HE FFT length.
    std::vector<double> advance;
    double fftLength;
};

TEST(HeCyclicShift, EveryPageTurnsByItsStreamsShift)
{
    // Both signs are needed to tell an advance from a delay: with 8 samples of 256, k = 2 turns by
    // +22.5 degrees and k = -2 by -22.5. Subcarrier 16 alone would not show it, as half a turn is
    // the same either way.
    const std::vector<double> k{-122, -16, -2, 2, 16, 100};
    // The advance is the stream's shift times the sample rate: 600 ns at 80 MHz is 48 samples, 750
    // ns at 160 MHz is 120. The last stream number stands for the stream count, so {8} on a single
    // page passes as stream 8 of 8.
    const ShiftCase cases[] = {
        {"one stream", 20, {1}, {0}, 256},
        {"stream 2 of 2 at 20 MHz: 8 samples", 20, {1, 2}, {0, 8}, 256},
        {"stream 4 of 4 at 80 MHz: 48 samples", 80, {1, 2, 3, 4}, {0, 32, 16, 48}, 1024},
        {"streams 3 and 4 of 4 at 20 MHz: 200 and 600 ns", 20, {3, 4}, {4, 12}, 256},
        {"stream 8 of 8 at 160 MHz", 160, {8}, {120}, 2048},
        {"stream 2 of 2 at 320 MHz", 320, {1, 2}, {0, 128}, 4096},
    };
    for (const ShiftCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto x = grid(static_cast<int>(k.size()), static_cast<int>(c.streams.size()));
        coder::array<creal_T, 3> y;
        heCyclicShift(x, c.bandwidth, column(k), column(c.streams), y);
        // The size checks are fatal because the loops below index y with the sizes of x.
        ASSERT_EQ(y.size(0), x.size(0));
        ASSERT_EQ(y.size(1), 1);
        ASSERT_EQ(y.size(2), x.size(2));
        for (int p = 0; p < x.size(2); ++p) {
            for (int r = 0; r < x.size(0); ++r) {
                // exp(-j 2 pi d k / N) with d = -advance.
                const creal_T want = times(x.at(r, 0, p), 2.0 * kPi * c.advance[p] * k[r] / c.fftLength);
                EXPECT_NEAR(y.at(r, 0, p).re, want.re, 1e-12) << "page " << p << " row " << r;
                EXPECT_NEAR(y.at(r, 0, p).im, want.im, 1e-12) << "page " << p << " row " << r;
            }
        }
    }
}

TEST(HeCyclicShift, OneStreamLeavesTheSymbolExactlyAndSecondOfTwoNegatesSubcarrier16)
{
    const auto x = grid(3, 1);
    coder::array<creal_T, 3> y;
    // Stream 1 has shift 0, so its factor is exactly 1 + 0j and the values are compared without a
    // tolerance.
    heCyclicShift(x, 40, column({-5, 7, 200}), column({1}), y);
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(y.at(r, 0, 0).re, x.at(r, 0, 0).re);
        EXPECT_EQ(y.at(r, 0, 0).im, x.at(r, 0, 0).im);
    }
    coder::array<creal_T, 3> one;
    one.set_size(1, 1, 2);
    one[0] = {1, 0};
    one[1] = {1, 0};
    // Page 1 turns by 8 * 16 / 256, half a turn, so 1 becomes -1. y still has the shape of the
    // previous call and must be resized to two pages.
    heCyclicShift(one, 20, column({16}), column({1, 2}), y);
    EXPECT_NEAR(y.at(0, 0, 1).re, -1.0, 1e-12);
    EXPECT_NEAR(y.at(0, 0, 1).im, 0.0, 1e-12);
}

TEST(HeCyclicShift, OneSubcarrierNumberServesEveryRow)
{
    const auto x = grid(4, 2);
    coder::array<creal_T, 3> y;
    heCyclicShift(x, 20, column({10}), column({1, 2}), y);
    ASSERT_EQ(y.size(0), 4);
    for (int r = 0; r < 4; ++r) {
        // The turn is 8 * 10 / 256 = 0.3125 of a circle; the product starts with a double, so
        // nothing is divided as integers.
        const creal_T want = times(x.at(r, 0, 1), 2.0 * kPi * 8 * 10 / 256);
        EXPECT_NEAR(y.at(r, 0, 1).re, want.re, 1e-12);
        EXPECT_NEAR(y.at(r, 0, 1).im, want.im, 1e-12);
    }
}

TEST(HeCyclicShift, RefusesWhatWouldIndexOutsideTheShiftTable)
{
    struct Refusal {
        double bandwidth;
        std::vector<double> streams;
        int pages;
        const char* named;
    };
    // In {3, 2} the last entry makes the count 2, so stream 3 is refused although the shift table
    // has an entry for it.
    const Refusal cases[] = {
        {30, {1}, 1, "bandwidth 30"},
        {20, {}, 0, "no stream numbers"},
        {20, {1, 2}, 3, "2 stream numbers for 3"},
        {20, {1, 9}, 2, "stream count 9"},
        {20, {0, 2}, 2, "stream number 0"},
        {20, {3, 2}, 2, "stream number 3 outside 1..2"},
        {20, {1.5, 2}, 2, "stream number 1.5"},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.named);
        const auto x = grid(2, c.pages);
        coder::array<creal_T, 3> y;
        // Caught by hand because the message must name the offending value, which EXPECT_THROW
        // does not check.
        try {
            heCyclicShift(x, c.bandwidth, column({1, 2}), column(c.streams), y);
            ADD_FAILURE() << "not refused";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
        }
    }
}

}  // namespace

namespace {

// The kept factors give the products of the stateless form to the bit
// through a run of calls whose streams, bandwidth and subcarriers change and
// come back, in place as well; the refusals stay those of the stateless form.
TEST(HeCyclicShiftKept, KeptFactorsShiftAsAFreshCall)
{
    struct Call {
        double bandwidth;
        std::vector<double> streams;
        std::vector<double> subcarriers;
        int symbols;
    };
    // Call 1 changes only the symbol count, call 2 moves one subcarrier from 100 to 101, and call
    // 3 changes only the bandwidth. The last call repeats the first, so factors left over from the
    // calls between would show.
    const std::vector<Call> run = {
        {20, {1, 2}, {-122, -5, 7, 100}, 3},  {20, {1, 2}, {-122, -5, 7, 100}, 1},
        {20, {1, 2}, {-122, -5, 7, 101}, 2},  {80, {1, 2}, {-122, -5, 7, 101}, 2},
        {80, {1, 2, 3, 4}, {-500, -3, 3, 500}, 2}, {80, {3, 4}, {-500, -3, 3, 500}, 2},
        {20, {1, 2}, {-122, -5, 7, 100}, 3},
    };
    // Declared outside the loop so that each call meets the factors of the one before.
    ZD::wlan::internal::HeShiftFactors kept;
    for (std::size_t c = 0; c < run.size(); ++c) {
        SCOPED_TRACE("call " + std::to_string(c));
        const Call& call = run[c];
        const int rows = static_cast<int>(call.subcarriers.size());
        const int pages = static_cast<int>(call.streams.size());
        coder::array<creal_T, 3> x;
        x.set_size(rows, call.symbols, pages);
        for (int i = 0; i < x.numel(); ++i) x[i] = {0.25 * i - 1.5, 1.0 / (i + 1.0)};
        coder::array<creal_T, 3> fresh, kepty;
        heCyclicShift(x, call.bandwidth, column(call.subcarriers), column(call.streams), fresh);
        heCyclicShift(x, call.bandwidth, column(call.subcarriers), column(call.streams), kept, kepty);
        ASSERT_EQ(kepty.numel(), fresh.numel());
        for (int i = 0; i < fresh.numel(); ++i) {
            ASSERT_EQ(kepty[i].re, fresh[i].re) << i;
            ASSERT_EQ(kepty[i].im, fresh[i].im) << i;
        }
        coder::array<creal_T, 3> inPlace = x;
        // Input and output are the same array, and kept was last used with these same settings, so
        // this also covers a repeated call.
        heCyclicShift(inPlace, call.bandwidth, column(call.subcarriers), column(call.streams), kept, inPlace);
        for (int i = 0; i < fresh.numel(); ++i) ASSERT_EQ(inPlace[i].re, fresh[i].re) << i;
    }
    coder::array<creal_T, 3> y;
    // kept last served 20 MHz with streams {1, 2}; the bad bandwidth must be refused even though
    // the streams match.
    EXPECT_THROW(heCyclicShift(grid(4, 2), 30, column({1, 2, 3, 4}), column({1, 2}), kept, y), std::invalid_argument);
    EXPECT_THROW(heCyclicShift(grid(4, 2), 20, column({1, 2, 3, 4}), column({1, 9}), kept, y), std::invalid_argument);
}

}  // namespace
