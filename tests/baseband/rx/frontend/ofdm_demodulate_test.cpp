/*
 * Checks the OFDM demodulator at two levels, using tones whose bins can be worked out by hand. The
 * `wlan` wrapper counts the whole symbols, picks the listed positions and scales the result, while
 * the `comm` functions take the symbol count and sampling offset from the caller and return
 * unscaled bins. Most expectations use centred order, with subcarrier 0 at index N / 2. The later
 * tests compare two calls with each other instead, for bin order and for blocks that end too
 * early.
 */
#include "baseband/rx/frontend/ofdm_demodulate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "baseband/engine/zuvevuriru_zedudored.h"
#include "tests/baseband/rx/frontend/frontend_test_support.h"

namespace {

using namespace rx_test;

// Symbols of N + L samples, each a tone at subcarrier k with its cyclic prefix.
std::vector<cf> toneSymbols(int symbols, int n, int l, int k, cf amplitude = 1.0F)
{
    std::vector<cf> x;
    for (int s = 0; s < symbols; ++s) {
        for (int t = -l; t < n; ++t) {
            // Time runs from -l, so the prefix equals the last l samples of the symbol and phase 0
            // falls on the first sample after it. The phase restarts with each symbol, so every
            // symbol gives the same bins.
            x.push_back(amplitude * std::polar(1.0F, static_cast<float>(2 * M_PI * k * t / n)));
        }
    }
    return x;
}

coder::array<double, 1> allPositions(int n)
{
    coder::array<double, 1> list;
    list.set_size(n);
    // Positions count from 1, so entry 33 of a 64-point list means index 32, which is subcarrier
    // 0.
    for (int i = 0; i < n; ++i) list[i] = i + 1;
    return list;
}

TEST(OfdmDemodulateTest, WholeSymbolsOnlyAndTheirCount)
{
    ZuvevuriruZedudored engine;
    const auto list = allPositions(64);
    // A symbol takes 64 + 16 = 80 samples. 239 samples hold two symbols and 79 left over, which
    // are dropped, and 79 alone hold none.
    for (auto [samples, symbols] : {std::pair{160, 2}, {161, 2}, {239, 2}, {79, 0}}) {
        auto x = toneSymbols(3, 64, 16, 5);
        x.resize(static_cast<std::size_t>(samples));
        coder::array<creal32_T, 3> out;
        ZD::wlan::internal::ofdmDemodulate(&engine, toArray(x), 64, 16, 64, list, out);
        EXPECT_EQ(out.size(1), symbols) << samples;
        EXPECT_EQ(out.size(0), 64);
    }
    coder::array<creal32_T, 2> empty;
    empty.set_size(0, 3);
    coder::array<creal32_T, 3> out;
    ZD::wlan::internal::ofdmDemodulate(&engine, empty, 64, 16, 52, list, out);
    // For an empty input the row count follows the tone count of 52, not the 64 entries of the
    // list, and the three columns are kept.
    EXPECT_EQ(out.size(0), 52);
    EXPECT_EQ(out.size(1), 0);
    EXPECT_EQ(out.size(2), 3);
}

TEST(OfdmDemodulateTest, TonesLandAtTheirCentredPositionsWithoutAnEarlyWindowRamp)
{
    ZuvevuriruZedudored engine;
    const auto x = toArray(toneSymbols(1, 64, 16, 5, 2.0F));
    // The offset says how far into the prefix the window starts. At 12 it starts 4 samples early,
    // which alone would turn subcarrier 5 by 5 * 4 / 64 of a turn, about 112 degrees. A real 128
    // (amplitude 2 times 64 samples) at every offset shows that this turn is taken out.
    for (double offset : {16.0, 12.0, 0.0}) {
        coder::array<creal32_T, 3> bins;
        ZD::comm::internal::ofdm::demodulate(&engine, x, 1, 64, 1, offset, 16, bins);
        ASSERT_EQ(bins.size(0), 64);
        for (int p = 0; p < 64; ++p) {
            const creal32_T v = bins[p];
            const float expected = p == 37 ? 128.0F : 0.0F;  // subcarrier 5 at position 37, unscaled
            EXPECT_NEAR(v.re, expected, 1e-3F) << "offset " << offset << " position " << p;
            EXPECT_NEAR(v.im, 0.0F, 1e-3F) << "offset " << offset << " position " << p;
        }
    }
    coder::array<creal32_T, 3> minusOne;
    ZD::comm::internal::ofdm::demodulate(&engine, toArray(toneSymbols(1, 64, 16, -1)), 1, 64, 1, 16, 16, minusOne);
    // Negative subcarriers lie below the centre: -1 is at 32 - 1 = 31.
    EXPECT_NEAR(minusOne[31].re, 64.0F, 1e-3F);
}

TEST(OfdmDemodulateTest, WrapperScalesBySqrtTonesOverN)
{
    ZuvevuriruZedudored engine;
    const auto x = toArray(std::vector<cf>(80, cf(1, 0)));
    coder::array<double, 1> dc;
    dc.set_size(1);
    dc[0] = 33;
    coder::array<creal32_T, 3> out;
    ZD::wlan::internal::ofdmDemodulate(&engine, x, 64, 16, 52, dc, out);
    // The 64 ones in the window sum to 64, and the scale sqrt(52) / 64 leaves sqrt(52), about
    // 7.21. The 52 is the tone count passed in, although only one position is listed.
    EXPECT_NEAR(out[0].re, std::sqrt(52.0F), 1e-5F);
    EXPECT_EQ(out[0].im, 0.0F);
}

TEST(OfdmDemodulateTest, AntennasAndTheSingleSymbolForm)
{
    ZuvevuriruZedudored engine;
    // Two antennas with a partial last symbol: each column keeps its own symbols.
    auto a = toneSymbols(2, 64, 16, 3);
    auto b = toneSymbols(2, 64, 16, -7);
    // 170 samples are two symbols and 10 left over. The second column therefore starts 170 samples
    // on, not 160, and a wrong stride would shift its windows.
    a.resize(170);
    b.resize(170);
    coder::array<creal32_T, 3> out;
    ZD::wlan::internal::ofdmDemodulate(&engine, toArray({a, b}), 64, 16, 64, allPositions(64), out);
    ASSERT_EQ(out.size(1), 2);
    ASSERT_EQ(out.size(2), 2);
    EXPECT_NEAR(out.at(35, 1, 0).re, 8.0F, 1e-3F);  // 64 sqrt(64) / 64
    EXPECT_NEAR(out.at(25, 1, 1).re, 8.0F, 1e-3F);
    EXPECT_NEAR(out.at(35, 1, 1).re, 0.0F, 1e-3F);
    // Single-symbol form: one symbol per column.
    coder::array<creal32_T, 3> single;
    // This form takes no symbol count. Offset 12 starts the windows inside the prefix, so the real
    // 64 expected below again needs the phase turn removed.
    ZD::comm::internal::ofdm::demodulate(&engine, toArray({toneSymbols(1, 64, 16, 3), toneSymbols(1, 64, 16, -7)}),
                                         2, 64, 12, 16, single);
    ASSERT_EQ(single.size(2), 2);
    EXPECT_NEAR(single.at(35, 0, 0).re, 64.0F, 1e-3F);
    EXPECT_NEAR(single.at(25, 0, 1).re, 64.0F, 1e-3F);
    // No columns still gives 64 rows, and the third dimension drops from the 2 left by the
    // previous call to 0.
    coder::array<creal32_T, 2> none;
    none.set_size(80, 0);
    ZD::comm::internal::ofdm::demodulate(&engine, none, 0, 64, 12, 16, single);
    EXPECT_EQ(single.size(0), 64);
    EXPECT_EQ(single.size(2), 0);
}

// The single-symbol form in the transform's order holds the centred form's
// bins to the bit, centred bin m at (m + N - floor(N / 2)) mod N, for even and
// odd transform lengths.
TEST(OfdmDemodulateTest, TransformOrderHoldsTheCentredBins)
{
    ZuvevuriruZedudored engine;
    auto& plans = *engine.getStackData()->pd;
    for (const int n : {64, 63, 7}) {
        // The lengths 64, 63 and 7 get prefixes of 16, 15 and 1 and offsets of 8, 7 and 0, so the
        // window starts early in each case and both forms have a phase turn to handle.
        const int l = n / 4;
        std::vector<cf> a, b;
        for (int i = 0; i < n + l; ++i) {
            // These frequencies do not sit on the bin spacing, so energy spreads over the bins and
            // a misplaced bin shows up.
            a.emplace_back(std::sin(0.7F * i), std::cos(1.3F * i));
            b.emplace_back(std::cos(0.4F * i + 1.0F), std::sin(2.1F * i));
        }
        coder::array<creal32_T, 3> window, centred, inOrder;
        ZD::comm::internal::ofdm::demodulate(plans, toArray({a, b}), 2, n, l / 2, l, window, centred);
        ZD::comm::internal::ofdm::demodulateInTransformOrder(plans, toArray({a, b}), 2, n, l / 2, l, window, inOrder);
        ASSERT_EQ(inOrder.size(0), n);
        ASSERT_EQ(inOrder.size(2), 2);
        for (int c = 0; c < 2; ++c) {
            for (int m = 0; m < n; ++m) {
                const creal32_T want = centred[m + n * c];
                // For N = 7, floor(N / 2) is 3: centred bin 0 is at 4, bin 3 (subcarrier 0) at 0
                // and bin 6 at 3. The modulo covers only the bin, and the column offset is added
                // afterwards.
                const creal32_T got = inOrder[(m + n - n / 2) % n + n * c];
                // Comparing bytes also tells -0 from +0, which a float comparison would let pass.
                ASSERT_EQ(std::memcmp(&want, &got, sizeof want), 0) << "N " << n << " bin " << m << " column " << c;
            }
        }
    }
}

// Windows that run past the samples read zeros there: asking for more
// symbols than a block holds, ending inside the prefix or inside the window,
// at every sampling offset, gives the bins of the block padded with zeros.
TEST(OfdmDemodulateTest, WindowsPastTheBlockReadZeros)
{
    ZuvevuriruZedudored engine;
    std::vector<cf> noise;
    for (int i = 0; i < 3 * 80; ++i) noise.emplace_back(std::sin(0.7F * i), std::cos(1.3F * i + 0.2F * (i % 5)));
    // A symbol is 80 samples, so 80 ends on a boundary, 90 ends in the second prefix, and 150 and
    // 200 end inside the second and third windows. With 90 samples, offset 16 starts the second
    // window at 96, where only zeros are read, while offset 4 starts it at 84 and still gets 6
    // real samples.
    for (int samples : {80, 90, 150, 200}) {
        for (double offset : {16.0, 12.0, 4.0, 0.0}) {
            std::vector<cf> shortBlock(noise.begin(), noise.begin() + samples);
            std::vector<cf> padded = shortBlock;
            padded.resize(noise.size(), cf(0.0F, 0.0F));
            coder::array<creal32_T, 3> fromShort, fromPadded;
            ZD::comm::internal::ofdm::demodulate(&engine, toArray(shortBlock), 1, 64, 3, offset, 16, fromShort);
            ZD::comm::internal::ofdm::demodulate(&engine, toArray(padded), 1, 64, 3, offset, 16, fromPadded);
            // All three symbols asked for are returned, even from 80 samples that hold just one.
            // The caller sets the count here, unlike in the wrapper.
            ASSERT_EQ(fromShort.numel(), 3 * 64);
            for (int i = 0; i < fromShort.numel(); ++i) {
                ASSERT_EQ(fromShort[i].re, fromPadded[i].re) << samples << " " << offset << " " << i;
                ASSERT_EQ(fromShort[i].im, fromPadded[i].im) << samples << " " << offset << " " << i;
            }
        }
    }
}

}  // namespace
