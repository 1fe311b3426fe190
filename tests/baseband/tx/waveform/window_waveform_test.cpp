// Symbol-edge windowing against its overlap-add definition: every entry,
// extended cyclically by W samples on either side, is weighted by a window
// that rises over its first M - 1 samples and falls over its last, and the
// weighted extensions are added on the cyclic time axis of the waveform.
#include "baseband/tx/waveform/waveform_frame.h"
#include "baseband/tx/waveform/window_waveform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <vector>

namespace {

using ZD::coder::array;

struct Layout {
    std::vector<int> lengths;
    std::vector<int> prefixes;
    std::vector<int> appended;
};

array<double, 2> row(const std::vector<int>& v)
{
    array<double, 2> r;
    r.set_size(1, static_cast<int>(v.size()));
    for (int i = 0; i < r.numel(); ++i) r[i] = v[static_cast<std::size_t>(i)];
    return r;
}

array<creal_T, 2> pseudoRandomWaveform(int rows, int cols)
{
    array<creal_T, 2> x;
    x.set_size(rows, cols);
    unsigned s = 12345;
    for (int i = 0; i < x.numel(); ++i) {
        s = s * 1103515245u + 12345u;
        const double a = static_cast<double>((s >> 8) % 2001) / 1000.0 - 1.0;
        s = s * 1103515245u + 12345u;
        const double b = static_cast<double>((s >> 8) % 2001) / 1000.0 - 1.0;
        x[i] = {a, b};
    }
    return x;
}

double riseOf(double t, double m)
{
    const double s = std::sin(M_PI / 2.0 * (0.5 + t / m));
    return s * s;
}

// The definition: sum over entries of window x cyclic extension, mod N.
array<creal_T, 2> overlapAdd(const array<creal_T, 2>& x, const Layout& lay, int m, int idle)
{
    std::vector<int> len = lay.lengths, cp = lay.prefixes, ap = lay.appended;
    if (idle != 0) {
        len.push_back(idle);
        cp.push_back(0);
        ap.push_back(0);
    }
    const int n = x.size(0);
    const int w = m / 2 - 1;
    array<creal_T, 2> y;
    y.set_size(n, x.size(1));
    for (int a = 0; a < x.size(1); ++a) {
        int start = 0;
        for (std::size_t i = 0; i < len.size(); ++i) {
            const int l = len[i];
            const int periodicEnd = start + l - ap[i];          // first sample after the periodic part
            const int periodicStart = start + cp[i];
            const int period = periodicEnd - periodicStart;
            for (int tau = -w; tau < l + w + 1; ++tau) {
                // Cyclic extension of the entry's periodic part, appended part included.
                int src;
                if (tau < 0) {
                    src = periodicEnd - cp[i] + tau;
                } else if (tau < l) {
                    src = start + tau;
                } else {
                    src = periodicStart + ap[i] + (tau - l);
                }
                (void)period;
                double win = 1.0;
                if (tau <= w) win = riseOf(tau, m);
                if (tau >= l - w) win = riseOf(-(tau - l), m);
                if (tau > w && tau < l - w) win = 1.0;
                const int at = ((start + tau) % n + n) % n;
                const creal_T v = x.at(src, a);
                y.at(at, a).re += win * v.re;
                y.at(at, a).im += win * v.im;
            }
            start += l;
        }
    }
    return y;
}

void expectNear(const array<creal_T, 2>& a, const array<creal_T, 2>& b, double tol)
{
    ASSERT_EQ(a.size(0), b.size(0));
    ASSERT_EQ(a.size(1), b.size(1));
    for (int i = 0; i < a.numel(); ++i) {
        ASSERT_NEAR(a[i].re, b[i].re, tol) << "element " << i;
        ASSERT_NEAR(a[i].im, b[i].im, tol) << "element " << i;
    }
}

struct WindowCase {
    const char* name;
    Layout layout;
    int windowLength;
    int idle;
    int antennas;
};

class WindowDefinition : public ::testing::TestWithParam<WindowCase> {};

TEST_P(WindowDefinition, EqualsOverlapAddOfWindowedCyclicExtensions)
{
    const WindowCase& c = GetParam();
    int total = c.idle;
    for (int l : c.layout.lengths) total += l;
    array<creal_T, 2> x = pseudoRandomWaveform(total, c.antennas);
    for (int a = 0; a < c.antennas; ++a) {
        for (int r = total - c.idle; r < total; ++r) x.at(r, a) = {0.0, 0.0};
    }
    const array<creal_T, 2> expected = overlapAdd(x, c.layout, c.windowLength, c.idle);
    array<double, 2> lengths = row(c.layout.lengths);
    array<double, 2> prefixes = row(c.layout.prefixes);
    const array<double, 2> appended = row(c.layout.appended);
    ZD::wlan::internal::windowWaveform(x, lengths, prefixes, appended, c.windowLength, c.idle);
    expectNear(x, expected, 1e-12);
    const int entries = static_cast<int>(c.layout.lengths.size()) + (c.idle != 0 ? 1 : 0);
    EXPECT_EQ(lengths.numel(), entries);
    EXPECT_EQ(prefixes.numel(), entries);
    EXPECT_EQ(appended.numel(), static_cast<int>(c.layout.appended.size()));
}

const WindowCase kWindowCases[] = {
        // Non-HT at 20 MHz: L-STF, L-LTF, L-SIG and three data symbols.
        WindowCase{"nonht20", {{160, 160, 80, 80, 80, 80}, {0, 32, 16, 16, 16, 16}, {0, 0, 0, 0, 0, 0}}, 2, 0, 1},
        WindowCase{"nonht20_idle", {{160, 160, 80, 80}, {0, 32, 16, 16}, {0, 0, 0, 0}}, 2, 20, 2},
        // 40 MHz and 80 MHz ramps over several antennas, with idle samples.
        WindowCase{"ht40", {{320, 320, 160, 160, 160}, {0, 64, 32, 32, 32}, {0, 0, 0, 0, 0}}, 4, 0, 3},
        WindowCase{"vht80_idle", {{640, 640, 320, 320, 288}, {0, 128, 64, 64, 32}, {0, 0, 0, 0, 0}}, 8, 40, 2},
        // A packet extension on the last symbol.
        WindowCase{"extension", {{64, 80, 96}, {0, 16, 16}, {0, 0, 16}}, 4, 0, 1},
        WindowCase{"extension_idle", {{64, 80, 96}, {0, 16, 16}, {0, 0, 16}}, 8, 8, 2},
        WindowCase{"single_entry", {{50}, {10}, {0}}, 8, 0, 2},
};

INSTANTIATE_TEST_SUITE_P(Layouts, WindowDefinition, ::testing::ValuesIn(kWindowCases),
                         [](const auto& info) { return info.param.name; });

// One workspace carried from packet to packet (more entries, then fewer; longer
// windows, then shorter; more antennas, then fewer) leaves nothing of the last
// packet in the next: every packet is windowed to the bit as with a workspace
// of its own.
TEST(WindowWaveform, AKeptWorkspaceGivesTheSamplesOfAFreshOne)
{
    ZD::wlan::internal::WindowWorkspace kept;
    std::vector<const WindowCase*> order;
    for (const WindowCase& c : kWindowCases) order.push_back(&c);
    for (auto it = std::rbegin(kWindowCases); it != std::rend(kWindowCases); ++it) order.push_back(&*it);
    for (const WindowCase* c : order) {
        int total = c->idle;
        for (int l : c->layout.lengths) total += l;
        array<creal_T, 2> fresh = pseudoRandomWaveform(total, c->antennas);
        array<creal_T, 2> reused = fresh;
        array<double, 2> freshLengths = row(c->layout.lengths), freshPrefixes = row(c->layout.prefixes);
        array<double, 2> keptLengths = freshLengths, keptPrefixes = freshPrefixes;
        const array<double, 2> appended = row(c->layout.appended);
        ZD::wlan::internal::windowWaveform(fresh, freshLengths, freshPrefixes, appended, c->windowLength, c->idle);
        ZD::wlan::internal::windowWaveform(reused, keptLengths, keptPrefixes, appended, c->windowLength, c->idle,
                                           kept);
        ASSERT_EQ(reused.numel(), fresh.numel()) << c->name;
        for (int i = 0; i < fresh.numel(); ++i) {
            ASSERT_EQ(reused[i].re, fresh[i].re) << c->name << " element " << i;
            ASSERT_EQ(reused[i].im, fresh[i].im) << c->name << " element " << i;
        }
        for (int i = 0; i < freshLengths.numel(); ++i) EXPECT_EQ(keptLengths[i], freshLengths[i]) << c->name;
        EXPECT_EQ(keptLengths.numel(), freshLengths.numel()) << c->name;
        EXPECT_EQ(keptPrefixes.numel(), freshPrefixes.numel()) << c->name;
    }
}

TEST(WindowWaveform, TwoSampleWindowBlendsOnlyTheFirstSampleOfEachEntry)
{
    array<creal_T, 2> x = pseudoRandomWaveform(160 + 160 + 80, 1);
    const array<creal_T, 2> before = x;
    array<double, 2> lengths = row({160, 160, 80});
    array<double, 2> prefixes = row({0, 32, 16});
    ZD::wlan::internal::windowWaveform(x, lengths, prefixes, row({0}), 2.0, 0.0);
    for (int r = 0; r < x.numel(); ++r) {
        creal_T want = before[r];
        if (r == 160) want = {0.5 * before[160].re + 0.5 * before[0].re, 0.5 * before[160].im + 0.5 * before[0].im};
        if (r == 320) want = {0.5 * before[320].re + 0.5 * before[192].re, 0.5 * before[320].im + 0.5 * before[192].im};
        // The first sample: half of itself plus half the postfix of the last entry.
        if (r == 0) want = {0.5 * before[0].re + 0.5 * before[336].re, 0.5 * before[0].im + 0.5 * before[336].im};
        EXPECT_NEAR(x[r].re, want.re, 1e-15) << r;
        EXPECT_NEAR(x[r].im, want.im, 1e-15) << r;
    }
}

TEST(WindowWaveform, ConstantWaveformComesBackUnchanged)
{
    array<creal_T, 2> x;
    x.set_size(400, 2);
    for (int i = 0; i < x.numel(); ++i) x[i] = {0.25, -0.5};
    array<double, 2> lengths = row({160, 160, 80});
    array<double, 2> prefixes = row({0, 32, 16});
    ZD::wlan::internal::windowWaveform(x, lengths, prefixes, row({0}), 8.0, 0.0);
    for (int i = 0; i < x.numel(); ++i) {
        EXPECT_NEAR(x[i].re, 0.25, 1e-15);
        EXPECT_NEAR(x[i].im, -0.5, 1e-15);
    }
}

TEST(WindowWaveform, RampValuesOfFourAndEightSampleWindows)
{
    // An impulse-free check of the window table: a unit entry followed by zeros.
    const double want4[] = {0.1464466, 0.5, 0.8535534};
    const double want8[] = {0.0380602, 0.1464466, 0.3086583, 0.5, 0.6913417, 0.8535534, 0.9619398};
    for (int m : {4, 8}) {
        const int w = m / 2 - 1;
        array<creal_T, 2> x;
        x.set_size(64 + 64, 1);
        for (int r = 64; r < 128; ++r) x[r] = {1.0, 0.0};
        array<double, 2> lengths = row({64, 64});
        array<double, 2> prefixes = row({0, 0});
        ZD::wlan::internal::windowWaveform(x, lengths, prefixes, row({0}), m, 0.0);
        // Around row 64 the ones of the second entry rise out of the zeros of the first.
        for (int t = -w; t <= w; ++t) {
            EXPECT_NEAR(x[64 + t].re, m == 4 ? want4[t + w] : want8[t + w], 5e-8) << "M " << m << " t " << t;
        }
    }
}

TEST(WindowWaveform, RefusesWhatItCannotWindowWithinTheWaveform)
{
    auto call = [](int idle, double m, std::vector<int> len, std::vector<int> cp) {
        int total = idle;
        for (int l : len) total += l;
        array<creal_T, 2> x = pseudoRandomWaveform(total, 1);
        array<double, 2> lengths = row(len);
        array<double, 2> prefixes = row(cp);
        ZD::wlan::internal::windowWaveform(x, lengths, prefixes, row({0}), m, idle);
    };
    // An idle tail of 1 sample cannot hold a 4-sample window's ramp.
    EXPECT_THROW(call(1, 4.0, {80, 80}, {16, 16}), std::invalid_argument);
    EXPECT_THROW(call(0, 3.0, {80, 80}, {16, 16}), std::invalid_argument);  // odd window
    EXPECT_THROW(call(0, 0.0, {80, 80}, {16, 16}), std::invalid_argument);
    EXPECT_THROW(call(0, 8.0, {80, 6}, {16, 3}), std::invalid_argument);  // periodic part 3 < 4
    EXPECT_THROW(call(0, 2.0, {80, 80}, {16}), std::invalid_argument);    // unequal lists
    array<creal_T, 2> x = pseudoRandomWaveform(100, 1);
    array<double, 2> lengths = row({80});
    array<double, 2> prefixes = row({16});
    EXPECT_THROW(ZD::wlan::internal::windowWaveform(x, lengths, prefixes, row({0}), 2.0, 0.0),
                 std::invalid_argument);  // 80 samples described for 100 rows
}

// Entry lengths, prefixes and appended counts must be whole and not negative;
// the second entry's prefix or appended count takes each value of the table.
TEST(WindowWaveform, EntryCountsThatAreNotWholeAndNonNegativeAreRefused)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double value;
        bool refused;
    } cases[] = {{16.5, true},  {-16.0, true}, {-0.5, true},  {nan, true},    {inf, true},
                 {-inf, true},  {1e-300, true}, {15.999999999999998, true}, {1e300, true},
                 {16.0, false}, {0.0, false}};
    for (const auto& c : cases) {
        for (const bool inPrefixes : {true, false}) {
            array<creal_T, 2> x = pseudoRandomWaveform(160, 1);
            array<double, 2> lengths = row({80, 80});
            array<double, 2> prefixes = row({16, 16});
            array<double, 2> appended = row({0, 0});
            (inPrefixes ? prefixes : appended)[1] = c.value;
            bool threw = false;
            try {
                ZD::wlan::internal::windowWaveform(x, lengths, prefixes, appended, 2.0, 0.0);
            } catch (const std::invalid_argument&) {
                threw = true;
            }
            EXPECT_EQ(threw, c.refused) << c.value << (inPrefixes ? " as a prefix" : " appended");
        }
    }
    // A length of 80.5 samples (the other entry 79.5, the total kept).
    array<creal_T, 2> x = pseudoRandomWaveform(160, 1);
    array<double, 2> lengths = row({80, 80});
    lengths[0] = 80.5;
    lengths[1] = 79.5;
    array<double, 2> prefixes = row({16, 16});
    EXPECT_THROW(ZD::wlan::internal::windowWaveform(x, lengths, prefixes, row({0}), 2.0, 0.0), std::invalid_argument);
}

TEST(WaveformFrame, IdleSamplesBelowTheWindowLengthAreRoundedUpToIt)
{
    using ZD::wlan::internal::idleSamplesOfTime;
    using ZD::wlan::internal::windowLengthOfRate;
    struct Case {
        double rateMHz;
        double windowLength;
        double samples;
        double expected;
    };
    for (const Case& c : {Case{5, 2, 0, 0}, Case{20, 2, 1, 2}, Case{20, 2, 20, 20}, Case{40, 4, 1, 4},
                          Case{40, 4, 3, 4}, Case{40, 4, 4, 4}, Case{80, 8, 5, 8}, Case{160, 16, 17, 17},
                          Case{320, 32, 31, 32}}) {
        EXPECT_EQ(windowLengthOfRate(c.rateMHz * 1e6), c.windowLength) << c.rateMHz;
        EXPECT_EQ(idleSamplesOfTime(c.rateMHz * 1e6, c.samples / (c.rateMHz * 1e6), c.windowLength), c.expected)
            << c.rateMHz << " MHz, " << c.samples << " samples";
    }
    EXPECT_EQ(windowLengthOfRate(10e6), 2.0);
    EXPECT_THROW(idleSamplesOfTime(20e6, -1e-6, 2.0), std::invalid_argument);
    EXPECT_THROW(idleSamplesOfTime(20e6, NAN, 2.0), std::invalid_argument);
}

}  // namespace
