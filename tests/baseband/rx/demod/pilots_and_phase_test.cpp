// Received pilot estimates, common phase error and the data-recovery options.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <string>

#include "baseband/config/formats/config_text.h"
#include "baseband/rx/demod/common_phase_error.h"
#include "baseband/rx/demod/data_recovery_options.h"
#include "baseband/rx/demod/rx_pilots_estimate.h"

namespace {

using ZD::coder::array;

// Storage is column-major: element (k, s, r) is h[k + rows * (s + streams * r)]. The values grow
// with the linear index, so no two are equal and a mixed-up stream or antenna changes the result;
// h[1] is 0.75 - 0.125i. With zero streams the array is empty and the loop does not run.
array<creal32_T, 3> channel(int rows, int streams, int antennas)
{
    array<creal32_T, 3> h;
    h.set_size(rows, streams, antennas);
    for (int i = 0; i < h.numel(); ++i) h[i] = {0.5F + 0.25F * i, -0.125F * i};
    return h;
}

std::complex<float> c(creal32_T v) { return {v.re, v.im}; }

TEST(ReceivedPilots, SumOverStreamsOfReferenceTimesChannel)
{
    const auto h = channel(4, 3, 2);
    array<double, 3> pages;
    pages.set_size(4, 2, 4);  // one page more than there are streams: not read
    // A period of three divides neither the 4 rows nor the 8 elements of a page, so neighbouring
    // symbols and pages carry different sign patterns and cannot stand in for each other.
    for (int i = 0; i < pages.numel(); ++i) pages[i] = (i % 3 == 0) ? -1.0 : 1.0;
    array<creal32_T, 3> e;
    ZD::wlan::internal::rxPilotsEstimate(h, pages, e);
    ASSERT_EQ(e.size(0), 4);
    ASSERT_EQ(e.size(1), 2);
    ASSERT_EQ(e.size(2), 2);
    for (int r = 0; r < 2; ++r) {
        for (int n = 0; n < 2; ++n) {
            for (int k = 0; k < 4; ++k) {
                std::complex<float> want = 0;
                // The symbol n moves only through the pages and the antenna r only through the
                // channel; the stream s ties the two. For k = 1, n = 1, s = 2, r = 0 the term is
                // pages[21] = -1 times h[9] = 2.75 - 1.125i.
                for (int s = 0; s < 3; ++s) want += static_cast<float>(pages[k + 4 * (n + 2 * s)]) * c(h[k + 4 * (s + 3 * r)]);
                EXPECT_NEAR(std::abs(c(e[k + 4 * (n + 2 * r)]) - want), 0.0F, 1e-6F);
            }
        }
    }

    // A two-dimensional pattern serves every stream; the one-stream form reads
    // only the first.
    array<double, 2> pattern;
    pattern.set_size(4, 2);
    for (int i = 0; i < 8; ++i) pattern[i] = i % 2 ? 1.0 : -1.0;
    array<creal32_T, 3> all, first;
    ZD::wlan::internal::rxPilotsEstimate(h, pattern, all);
    ZD::wlan::internal::b_rxPilotsEstimate(h, pattern, first);
    // Pilot 1 of the three streams on antenna 0 adds up to 5.25 - 1.875i. The pattern is +1 there,
    // so the full form must give this sum and the one-stream form h[1] alone.
    const std::complex<float> sum = c(h[1]) + c(h[1 + 4]) + c(h[1 + 8]);
    EXPECT_NEAR(std::abs(c(all[1 + 4]) - static_cast<float>(pattern[1 + 4]) * sum), 0.0F, 1e-6F);
    EXPECT_NEAR(std::abs(c(first[1 + 4]) - static_cast<float>(pattern[1 + 4]) * c(h[1])), 0.0F, 1e-6F);

    // No stream: zeros.
    ZD::wlan::internal::rxPilotsEstimate(channel(4, 0, 2), pattern, all);
    // The output still holds the non-zero results of the earlier call and has 16 elements either
    // way, so the zeros must really be written.
    ASSERT_EQ(all.numel(), 16);
    for (const creal32_T& v : all) EXPECT_EQ(std::abs(c(v)), 0.0F);
}

TEST(ReceivedPilots, ProductFormsForCallersThatSumThemselves)
{
    array<creal32_T, 4> hp;
    hp.set_size(3, 1, 2, 1);
    for (int i = 0; i < hp.numel(); ++i) hp[i] = {1.0F + i, 0.5F};
    array<double, 2> two;
    two.set_size(3, 2);
    for (int i = 0; i < 6; ++i) two[i] = i < 3 ? 1.0 : -1.0;
    array<creal32_T, 4> t;
    // Stretches the single symbol column of hp over the two columns of the pattern. t[10] is row
    // 1, symbol 1, page 1: hp[4] = 5 + 0.5i times two[4] = -1.
    binary_expand_op_121(t, hp, two, 0);
    ASSERT_EQ(t.size(1), 2);
    ASSERT_EQ(t.size(2), 2);
    EXPECT_EQ(t[1 + 3 * (1 + 2 * 1)].re, -(1.0F + 4));

    array<double, 3> page;
    page.set_size(3, 1, 1);
    for (int i = 0; i < 3; ++i) page[i] = -1.0;
    // Works in place on hp, and the single page of signs serves both pages of hp.
    binary_expand_op_148(hp, page, 1);
    EXPECT_EQ(hp.size(2), 2);
    EXPECT_EQ(hp[4].re, -5.0F);

    // Correlations with the estimate of one symbol or of each symbol.
    array<creal32_T, 3> x, e, out;
    x.set_size(5, 2, 1);
    for (int i = 0; i < x.numel(); ++i) x[i] = {static_cast<float>(i), 1.0F};
    e.set_size(2, 1, 1);
    e[0] = {1.0F, 0.0F};
    e[1] = {0.0F, 1.0F};
    array<double, 1> idx;
    idx.set_size(2);
    // The row indices are one-based: 2 and 4 pick rows 1 and 3, which for symbol 1 are x[6] and
    // x[8].
    idx[0] = 2;
    idx[1] = 4;
    binary_expand_op_147(out, x, idx, e);
    ASSERT_EQ(out.size(1), 2);
    // symbol 1: x(2) = 6 + i times 1, plus x(4) = 8 + i times -i.
    EXPECT_EQ(out[1].re, 6.0F + 1.0F);
    EXPECT_EQ(out[1].im, 1.0F - 8.0F);
    binary_expand_op_170(out, x, idx, e);
    EXPECT_EQ(out[1].re, 7.0F);

    array<creal32_T, 2> phasor;
    phasor.set_size(1, 2);
    phasor[0] = {0.0F, 1.0F};
    phasor[1] = {1.0F, 0.0F};
    // Multiplies x in place by each symbol's phasor without conjugating it: x[0] = i times i is
    // -1, where the conjugate would give +1.
    binary_expand_op_146(x, phasor);
    EXPECT_EQ(x[0].re, -1.0F);
    EXPECT_EQ(x[5].re, 5.0F);
}

// Each symbol's pilots are turned by a known angle. Correlating them with the expected pilots
// leaves a sum of squared magnitudes times that one phasor, so its angle is the turn whatever the
// channel.
TEST(CommonPhaseError, AngleOfThePilotCorrelationOverEveryStreamAndAntenna)
{
    const auto h = channel(4, 2, 2);
    array<double, 2> reference;
    reference.set_size(4, 3);
    for (int i = 0; i < 12; ++i) reference[i] = i % 4 == 3 ? -1.0 : 1.0;
    array<creal32_T, 3> expected;
    ZD::wlan::internal::rxPilotsEstimate(h, reference, expected);
    // The turns lie between -pi and pi, since an angle is only known modulo 2 pi; -2 and 3 are
    // beyond a quarter turn, where the sign of the real part matters.
    const float turns[3] = {0.3F, -2.0F, 3.0F};
    array<creal32_T, 3> y = expected;
    for (int r = 0; r < 2; ++r) {
        for (int n = 0; n < 3; ++n) {
            for (int k = 0; k < 4; ++k) {
                const auto v = c(expected[k + 4 * (n + 3 * r)]) * std::polar(1.0F, turns[n]);
                y[k + 4 * (n + 3 * r)] = {v.real(), v.imag()};
            }
        }
    }
    array<float, 2> phases;
    ZD::wlan::internal::c_commonPhaseErrorEstimate(y, h, reference, phases);
    ASSERT_EQ(phases.numel(), 3);
    for (int n = 0; n < 3; ++n) EXPECT_NEAR(phases[n], turns[n], 1e-5F);

    array<creal32_T, 3> corrected;
    ZD::wlan::internal::commonPhaseErrorCorrect(y, phases, corrected);
    for (int i = 0; i < y.numel(); ++i) EXPECT_NEAR(std::abs(c(corrected[i]) - c(expected[i])), 0.0F, 1e-5F);

    // A correlation on the positive imaginary axis is exactly pi/2.
    array<creal32_T, 3> one;
    one.set_size(1, 1, 1);
    one[0] = {1.0F, 0.0F};
    array<creal32_T, 3> rotated = one;
    rotated[0] = {0.0F, 2.0F};
    array<double, 2> unit;
    unit.set_size(1, 1);
    unit[0] = 1.0;
    ZD::wlan::internal::d_commonPhaseErrorEstimate(rotated, one, unit, phases);
    EXPECT_EQ(phases[0], 1.5707964F);
    // A NaN pilot makes that symbol's phase NaN, and its correction NaN.
    rotated[0] = {NAN, 0.0F};
    ZD::wlan::internal::d_commonPhaseErrorEstimate(rotated, one, unit, phases);
    EXPECT_TRUE(std::isnan(phases[0]));
    // The samples passed here are finite, so the NaN can only come from the phase.
    ZD::wlan::internal::commonPhaseErrorCorrect(one, phases, corrected);
    EXPECT_TRUE(std::isnan(corrected[0].re));
}

TEST(CommonPhaseError, SinglePhaseOrSingleSymbolServesTheOtherSide)
{
    array<creal32_T, 3> x;
    x.set_size(2, 1, 1);
    x[0] = {1.0F, 0.0F};
    x[1] = {0.0F, 1.0F};
    array<float, 2> phases;
    phases.set_size(1, 3);
    phases[0] = 0.0F;
    phases[1] = 1.0F;
    phases[2] = -1.0F;
    array<creal32_T, 3> out;
    ZD::wlan::internal::commonPhaseErrorCorrect(x, phases, out);
    // The one symbol is repeated for each of the three phases. With two rows, out[2] is row 0 of
    // symbol 1: 1 turned by -1 rad, about 0.540 - 0.841i.
    ASSERT_EQ(out.size(1), 3);
    EXPECT_NEAR(out[2].re, std::cos(-1.0F), 1e-6F);
    EXPECT_NEAR(out[2].im, std::sin(-1.0F), 1e-6F);
    const float two[2] = {0.5F, -0.5F};
    ZD::wlan::internal::commonPhaseErrorCorrect(x, two, out);
    EXPECT_EQ(out.size(1), 2);
    EXPECT_NEAR(out[2].im, std::sin(0.5F), 1e-6F);
}

// Method names match regardless of letter case and from their leading letters, so "n" becomes
// norm-min-sum. An unknown name such as "turbo" gives a blank method and the parameter 0.5.
TEST(DataRecoveryOptions, CompletesTheMethodAndPicksItsMinSumParameter)
{
    const struct {
        const char* text;
        bool early;
        const char* method;
        double parameter;
        const char* termination;
    } cases[] = {{"NORM-MIN-SUM", false, "norm-min-sum", 0.75, "max"},
                 {"offset", true, "offset-min-sum", 0.5, "early"},
                 {"bp", false, "bp", 1.0, "max"},
                 {"b", false, "bp", 1.0, "max"},
                 {"Layered", true, "layered-bp", 1.0, "early"},
                 {"n", false, "norm-min-sum", 0.75, "max"},
                 {"turbo", false, "  ", 0.5, "max"},
                 {"", false, "  ", 0.5, "max"}};
    for (const auto& c : cases) {
        array<char, 2> method = ZD::config::makeText(c.text), completed, termination;
        char equaliser[4], tracking[5], option[4];
        double scaling = 0, offset = 0, iterations = 0, parameter = 0;
        bool flag = true;
        const double r = ZD::wlan::internal::parseOptionalInputs(method, 0.75, 0.5, 12, c.early, equaliser, tracking,
                                                                 option, completed, termination, scaling, offset,
                                                                 iterations, parameter, flag);
        EXPECT_EQ(r, 0.75);
        EXPECT_EQ(std::string(ZD::config::view(completed)), c.method) << c.text;
        EXPECT_EQ(parameter, c.parameter) << c.text;
        EXPECT_EQ(std::string(ZD::config::view(termination)), c.termination) << c.text;
        // The character buffers have no room for a terminator, so they are compared by length and
        // not as strings.
        EXPECT_EQ(std::memcmp(equaliser, "MMSE", 4), 0);
        EXPECT_EQ(std::memcmp(tracking, "PreEQ", 5), 0);
        EXPECT_EQ(iterations, 12);
        EXPECT_FALSE(flag);
    }
}

}  // namespace
