/*
 * Modulates small subcarrier grids and checks the time samples against closed-form tones, against
 * the other modulation forms, or byte by byte against a reference buffer. Grids are indexed
 * subcarrier, symbol, chain, with DC at row n / 2. Outputs hold one column per chain, where each
 * symbol's prefix and its n samples follow one another down the rows. The plain forms are checked
 * first against tones, and their output then serves as the reference for the oversampled and
 * scaled forms. Sizes are asserted before samples are compared, because the loops index by the
 * expected row counts.
 */
#include "baseband/tx/data/ofdm_modulate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "baseband/engine/zuvevuriru_zedudored.h"

namespace {

using ZD::coder::array;
using cd = std::complex<double>;

// Tests start from silence and set just the subcarriers they need. A zero symbol or chain count
// gives an empty grid, and the fill loop then does nothing.
array<creal_T, 3> zeroGrid(int n, int nsym, int ntx)
{
    array<creal_T, 3> g;
    g.set_size(n, nsym, ntx);
    for (creal_T& v : g) v = creal_T{0.0, 0.0};
    return g;
}

cd at(const array<creal_T, 2>& y, int row, int col)
{
    const creal_T v = y.at(row, col);
    return {v.re, v.im};
}

// The time samples of subcarrier k with amplitude a on an n-point symbol.
cd tone(int k, double a, int n, int t)
{
    // Dividing by n matches the inverse transform's normalisation, so an input of amplitude n
    // comes out with magnitude 1. Negative k works directly: k = -32 with n = 64 gives a factor of
    // exp(-i pi t), a sign that flips at every sample.
    return a / n * std::exp(cd(0.0, 2.0 * M_PI * k * t / n));
}

// Transforms of different batch shapes may round differently in the last bit.
void expectClose(cd a, cd b) { EXPECT_NEAR(std::abs(a - b), 0.0, 1e-15); }

class OfdmModulateTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so what one call leaves in the engine
    // can reach only later calls of the same test.
    ZuvevuriruZedudored engine;
};

// Each symbol and chain holds at most one nonzero subcarrier, so a mistake in bin order, symbol
// order or chain order shows up as a wrong tone or as energy in a column that should be silent.
TEST_F(OfdmModulateTest, DcAndFirstSubcarrierGiveTheirTonesWithCyclicPrefix)
{
    const int n = 64, cp = 16;
    array<creal_T, 3> grid = zeroGrid(n, 3, 2);
    grid.at(n / 2, 1, 0) = creal_T{1.0, 0.0};                          // DC, symbol 2, chain 1
    grid.at(n / 2 + 1, 2, 1) = creal_T{static_cast<double>(n), 0.0};   // +1, symbol 3, chain 2
    grid.at(0, 0, 0) = creal_T{0.0, 2.0};                              // -32, symbol 1, chain 1
    array<creal_T, 2> y;
    ZD::wlan::internal::b_wlanOFDMModulate(&engine, grid, cp, y);
    ASSERT_EQ(y.size(0), 3 * (n + cp));
    ASSERT_EQ(y.size(1), 2);
    for (int r = 0; r < n + cp; ++r) {
        // With n = 64 and cp = 16, row 0 maps to t = 48, row 15 to t = 63 and row 16 to t = 0.
        // Adding n before the remainder keeps the operand from going negative.
        const int t = (r - cp + n) % n;  // CP sample r is symbol sample n - cp + r
        EXPECT_NEAR(std::abs(at(y, r, 0) - tone(-32, 1.0, n, t) * cd(0, 2)), 0.0, 1e-12) << r;
        // A DC input of 1 becomes the constant 1 / 64 over the whole symbol, prefix included.
        EXPECT_NEAR(std::abs(at(y, (n + cp) + r, 0) - cd(1.0 / n, 0)), 0.0, 1e-12) << r;
        EXPECT_NEAR(std::abs(at(y, 2 * (n + cp) + r, 1) - tone(1, n, n, t)), 0.0, 1e-12) << r;
        // A chain with no input must be exactly zero, so no tolerance is given; either sign of
        // zero passes this comparison.
        EXPECT_EQ(at(y, r, 1), cd(0, 0));
        EXPECT_EQ(at(y, 2 * (n + cp) + r, 0), cd(0, 0));
    }
}

TEST_F(OfdmModulateTest, PrefixLengthsZeroAndFull)
{
    const int n = 16;
    array<creal_T, 3> grid = zeroGrid(n, 2, 1);
    // The linear index runs through the subcarriers first, then the symbols. The values differ
    // from point to point, so swapped symbols or shifted rows cannot pass unnoticed.
    for (int i = 0; i < n * 2; ++i) grid[i] = creal_T{std::sin(i + 1.0), std::cos(3.0 * i)};
    array<creal_T, 2> bare, twice;
    ZD::wlan::internal::b_wlanOFDMModulate(&engine, grid, 0.0, bare);
    // A prefix as long as the symbol copies it whole, so each symbol takes 2 * n = 32 rows made of
    // two equal halves, both compared exactly with the prefix-free output.
    ZD::wlan::internal::c_wlanOFDMModulate(&engine, grid, n, twice);
    ASSERT_EQ(bare.size(0), 2 * n);
    ASSERT_EQ(twice.size(0), 4 * n);
    for (int s = 0; s < 2; ++s) {
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(at(twice, 2 * n * s + i, 0), at(bare, n * s + i, 0));
            EXPECT_EQ(at(twice, 2 * n * s + n + i, 0), at(bare, n * s + i, 0));
        }
    }
    // CP lengths are rounded half away from zero: 2.5 gives 3 samples.
    array<creal_T, 2> rounded;
    ZD::wlan::internal::b_wlanOFDMModulate(&engine, grid, 2.5, rounded);
    EXPECT_EQ(rounded.size(0), 2 * (n + 3));
}

// The overload without a length adds no prefix, and the one with a length puts that many rows in
// front, so sample t moves to row 16 + t.
TEST_F(OfdmModulateTest, OneSymbolFormsWithAndWithoutPrefix)
{
    const int n = 64;
    array<creal_T, 3> grid = zeroGrid(n, 1, 1);
    grid.at(n / 2 - 3, 0, 0) = creal_T{static_cast<double>(n), 0.0};  // subcarrier -3
    array<creal_T, 2> noCp, withCp;
    ZD::wlan::internal::wlanOFDMModulate(&engine, grid, noCp);
    ZD::wlan::internal::wlanOFDMModulate(&engine, grid, 16.0, withCp);
    ASSERT_EQ(noCp.size(0), n);
    ASSERT_EQ(withCp.size(0), n + 16);
    for (int t = 0; t < n; ++t) {
        EXPECT_NEAR(std::abs(at(noCp, t, 0) - tone(-3, n, n, t)), 0.0, 1e-12);
        expectClose(at(withCp, 16 + t, 0), at(noCp, t, 0));
    }
}

// The core takes one prefix length per symbol. Both symbols carry the same values, so the second
// continues the first periodically and one separately modulated symbol is enough as the reference.
TEST_F(OfdmModulateTest, TwoSymbolCoreGivesLongTrainingShapeAndLongPrefixes)
{
    const int n = 64;
    array<creal_T, 3> grid = zeroGrid(n, 2, 1);
    for (int i = 0; i < n; ++i) {
        grid.at(i, 0, 0) = creal_T{std::cos(0.3 * i), std::sin(0.7 * i)};
        grid.at(i, 1, 0) = grid.at(i, 0, 0);
    }
    array<creal_T, 2> one;
    array<creal_T, 3> first = zeroGrid(n, 1, 1);
    // Symbols are contiguous in the linear index, so the first n elements are symbol 1.
    for (int i = 0; i < n; ++i) first[i] = grid[i];
    ZD::wlan::internal::wlanOFDMModulate(&engine, first, one);

    // Prefixes of 32 and 0 give 32 + 64 + 0 + 64 = 160 rows: the symbol's second half, then two
    // whole copies.
    const double ltf[2] = {n / 2.0, 0.0};
    array<creal_T, 2> y;
    ZD::comm::internal::ofdm::modulate(&engine, grid, 2, 1, n, ltf, y);
    ASSERT_EQ(y.size(0), 2 * n + n / 2);
    for (int r = 0; r < n / 2; ++r) expectClose(at(y, r, 0), at(one, n / 2 + r, 0));
    for (int r = 0; r < 2 * n; ++r) expectClose(at(y, n / 2 + r, 0), at(one, r % n, 0));

    // A prefix of 160 is longer than the 64-sample symbol and has to wrap around it: half a
    // symbol, two whole copies, then the symbol itself. The second symbol therefore starts at row
    // 160 + 64 = 224, which is 7 * n / 2.
    const double longFirst[2] = {2.5 * n, 0.0};
    ZD::comm::internal::ofdm::modulate(&engine, grid, 2, 1, n, longFirst, y);
    ASSERT_EQ(y.size(0), 2 * n + 5 * n / 2);
    for (int r = 0; r < n / 2; ++r) expectClose(at(y, r, 0), at(one, n / 2 + r, 0));
    for (int r = 0; r < 3 * n; ++r) expectClose(at(y, n / 2 + r, 0), at(one, r % n, 0));
    for (int r = 0; r < n; ++r) expectClose(at(y, 7 * n / 2 + r, 0), at(one, r, 0));
}

TEST_F(OfdmModulateTest, OversampledFormsKeepTheAmplitudeAtCoincidingInstants)
{
    const int n = 64;
    array<creal_T, 3> grid = zeroGrid(n, 2, 1);
    for (int k = -26; k <= 26; ++k) {
        if (k == 0) continue;
        // For negative odd k the remainder is -1, which still counts as true, so odd subcarriers
        // get 1 and even ones -1 on both sides of DC.
        grid.at(k + n / 2, 0, 0) = creal_T{k % 2 ? 1.0 : -1.0, 0.0};
        grid.at(k + n / 2, 1, 0) = grid.at(k + n / 2, 0, 0);
    }
    const double cps[2] = {32.0, 0.0};
    array<creal_T, 2> plain, over;
    ZD::comm::internal::ofdm::modulate(&engine, grid, 2, 1, n, cps, plain);
    // Kept to show that the oversampling call below leaves the caller's grid as it was, unlike the
    // form that takes a factor.
    const array<creal_T, 3> before = grid;
    ZD::wlan::internal::wlanOFDMModulate(&engine, grid, cps, over);
    // Oversampling by 1.25 turns 64 points into 80 and the prefix of 32 into 40, so the rows are
    // 40 + 80 + 0 + 80 = 200 against 160 in the plain output.
    ASSERT_EQ(over.size(0), 200);
    for (int i = 0; i < grid.numel(); ++i) EXPECT_EQ(grid[i].re, before[i].re);
    // Every fourth plain sample coincides with every fifth oversampled one.
    for (int i = 0; i < 40; ++i) {
        EXPECT_NEAR(std::abs(at(over, 5 * i, 0) - at(plain, 4 * i, 0)), 0.0, 1e-12) << i;
    }

    // Not const, because the overload with a factor writes the scaled prefix lengths back. A
    // factor of 1 must leave lengths and grid size alone and reproduce the plain samples exactly.
    double factorCps[2] = {32.0, 0.0};
    array<creal_T, 2> same;
    ZD::wlan::internal::wlanOFDMModulate(&engine, grid, factorCps, 1.0, same);
    EXPECT_EQ(factorCps[0], 32.0);
    EXPECT_EQ(grid.size(0), n);
    ASSERT_EQ(same.size(0), plain.size(0));
    for (int i = 0; i < plain.numel(); ++i) EXPECT_EQ(at(same, i, 0), at(plain, i, 0));

    // This call changes its arguments: the prefix goes from 32 to 40 and the grid from 64 to 80
    // rows. Checks that need the 64-point grid have to come before it.
    ZD::wlan::internal::wlanOFDMModulate(&engine, grid, factorCps, 1.25, same);
    EXPECT_EQ(factorCps[0], 40.0);
    EXPECT_EQ(grid.size(0), 80);
    ASSERT_EQ(same.size(0), 200);
    for (int i = 0; i < 200; ++i) EXPECT_NEAR(std::abs(at(same, i, 0) - at(over, i, 0)), 0.0, 1e-12);
}

TEST_F(OfdmModulateTest, EmptyGridsGiveEmptyOutputs)
{
    array<creal_T, 2> y;
    ZD::wlan::internal::b_wlanOFDMModulate(&engine, zeroGrid(64, 0, 1), 16, y);
    EXPECT_EQ(y.size(0), 0);
    ZD::wlan::internal::b_wlanOFDMModulate(&engine, zeroGrid(64, 3, 0), 16, y);
    // Without chains the row count is still worked out as 3 * (64 + 16) = 240; only the columns
    // vanish.
    EXPECT_EQ(y.size(0), 240);
    EXPECT_EQ(y.size(1), 0);
}

}  // namespace

namespace {

TEST(OfdmModulateRefusalTest, NegativeOrMissingPrefixLengthsAreRefused)
{
    ZuvevuriruZedudored engine;
    ZD::coder::array<creal_T, 3> grid;
    grid.set_size(64, 2, 1);
    for (creal_T& v : grid) v = creal_T{1.0, 0.0};
    ZD::coder::array<creal_T, 2> y;
    EXPECT_THROW(ZD::wlan::internal::b_wlanOFDMModulate(&engine, grid, -1.0, y), std::invalid_argument);
    // NaN compares false with everything, so a bare test for a negative length would let it
    // through.
    EXPECT_THROW(ZD::wlan::internal::c_wlanOFDMModulate(&engine, grid, std::nan(""), y), std::invalid_argument);
    const double cps[2] = {32.0, -4.0};
    EXPECT_THROW(ZD::comm::internal::ofdm::modulate(&engine, grid, 2, 1, 64, cps, y), std::invalid_argument);
    // These prefix lengths are valid, so the refusal must come from the length 60, which disagrees
    // with the grid's 64 rows.
    const double fine[2] = {32.0, 0.0};
    EXPECT_THROW(ZD::comm::internal::ofdm::modulate(&engine, grid, 2, 1, 60, fine, y), std::invalid_argument);
}

// Modulation with a gain gives the plain modulation's samples times the gain,
// bit for bit: a power-of-two length, an even and an odd other length, two
// chains, an empty grid, zeros of either sign and gains of either sign.
TEST_F(OfdmModulateTest, ScaledModulationIsThePlainOneTimesTheGain)
{
    struct Case {
        int n, nsym, ntx;
        double cp;
    };
    const Case cases[] = {{64, 3, 2, 16.0}, {12, 2, 1, 3.0}, {9, 2, 1, 2.0}, {64, 0, 1, 16.0}};
    for (const Case& c : cases) {
        array<creal_T, 3> grid = zeroGrid(c.n, c.nsym, c.ntx);
        for (int i = 0; i < grid.numel(); ++i) {
            // Index 0 gives the pair (-0.0, 0.0), and index 5 a nonzero real part with an
            // imaginary part of -0.0.
            grid[i] = i % 7 == 0 ? creal_T{-0.0, 0.0} : creal_T{std::sin(0.37 * i), i % 5 == 0 ? -0.0 : std::cos(1.3 * i)};
        }
        array<creal_T, 2> plain;
        ZD::wlan::internal::b_wlanOFDMModulate(&engine, grid, c.cp, plain);
        for (const double gain : {0.7310585786300049, -2.5}) {
            SCOPED_TRACE(::testing::Message() << "n " << c.n << ", " << c.nsym << " symbols, gain " << gain);
            array<creal_T, 2> scaled;
            ZD::wlan::internal::modulateScaled(*engine.getStackData()->pd, grid, c.cp, gain, scaled);
            ASSERT_EQ(scaled.size(0), plain.size(0));
            ASSERT_EQ(scaled.size(1), plain.size(1));
            for (int i = 0; i < plain.numel(); ++i) {
                const double re = plain[i].re * gain;
                const double im = plain[i].im * gain;
                // Compares bytes because == would accept +0.0 in place of -0.0.
                ASSERT_EQ(std::memcmp(&scaled[i].re, &re, sizeof re), 0) << i;
                ASSERT_EQ(std::memcmp(&scaled[i].im, &im, sizeof im), 0) << i;
            }
        }
    }
}

// Modulation in place into rows of a longer output (another column stride,
// other alignments of the chains) gives the samples of the modulation into an
// array of their own, bit for bit, for every transform length the data fields
// use and up to four chains; the rows around them are not touched. Rows or
// chains that do not match are refused with nothing written.
TEST_F(OfdmModulateTest, ScaledModulationInPlaceIsTheModulationIntoItsOwnArray)
{
    struct Case {
        int n, nsym, ntx;
        double cp;
    };
    const Case cases[] = {{64, 5, 1, 16.0}, {64, 4, 2, 8.0},    {128, 3, 3, 32.0}, {256, 6, 2, 64.0},
                          {256, 3, 4, 32.0}, {512, 2, 2, 128.0}, {512, 3, 1, 64.0}, {1024, 2, 2, 256.0},
                          {2048, 1, 2, 512.0}, {12, 2, 2, 3.0}};
    const double gain = 0.7310585786300049;
    // Grid points have magnitude at most sqrt(2), and normalisation by n and the gain keep samples
    // below about 1.04, so no modulated sample can be mistaken for the mark.
    const creal_T mark{123.0, -456.0};
    for (const Case& c : cases) {
        array<creal_T, 3> grid = zeroGrid(c.n, c.nsym, c.ntx);
        for (int i = 0; i < grid.numel(); ++i) grid[i] = creal_T{std::sin(0.37 * i + c.n), std::cos(1.3 * i - c.ntx)};
        array<creal_T, 2> own;
        ZD::wlan::internal::modulateScaled(*engine.getStackData()->pd, grid, c.cp, gain, own);
        const int rows = own.size(0);
        for (const int before : {0, 1, 7, 80}) {
            for (const int after : {0, 3, 64}) {
                SCOPED_TRACE(::testing::Message() << "n " << c.n << ", " << c.ntx << " chains, rows " << before
                                                  << " before and " << after << " after");
                // For 64 points, 4 symbols and a prefix of 8, rows is 288; with 7 before and 3
                // after, the stride is 298 and the second chain's samples start at element 305.
                const int stride = before + rows + after;
                std::vector<creal_T> out(static_cast<std::size_t>(stride * c.ntx), mark);
                ZD::wlan::internal::modulateScaled(*engine.getStackData()->pd, grid, c.cp, gain,
                                                   {out.data() + before, rows, c.ntx, stride});
                for (int t = 0; t < c.ntx; ++t) {
                    for (int r = 0; r < stride; ++r) {
                        const creal_T got = out[static_cast<std::size_t>(t * stride + r)];
                        const bool inside = r >= before && r < before + rows;
                        const creal_T expected = inside ? own.at(r - before, t) : mark;
                        ASSERT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << "chain " << t << " row " << r;
                    }
                }
            }
        }
    }
    array<creal_T, 3> grid = zeroGrid(64, 2, 2);
    std::vector<creal_T> out(400, mark);
    // The grid needs 2 * (64 + 16) = 160 rows and 2 chains. The entries break one condition each:
    // a row short, a chain short, a stride of 150 that would make the chains overlap, and a null
    // pointer.
    const ZD::wlan::internal::ChainRows wrong[] = {
        {out.data(), 159, 2, 200}, {out.data(), 160, 1, 200}, {out.data(), 160, 2, 150}, {nullptr, 160, 2, 200}};
    for (const ZD::wlan::internal::ChainRows& rows : wrong) {
        EXPECT_THROW(ZD::wlan::internal::modulateScaled(*engine.getStackData()->pd, grid, 16.0, gain, rows),
                     std::invalid_argument);
    }
    for (const creal_T& v : out) ASSERT_EQ(std::memcmp(&v, &mark, sizeof v), 0);
}

}  // namespace
