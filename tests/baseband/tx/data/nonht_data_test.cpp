#include "baseband/tx/data/nonht_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <stdexcept>
#include <string>
#include <vector>

#include "baseband/config/formats/config_text.h"
#include "baseband/engine/zuvevuriru_zedudored.h"
#include "baseband/fec/bcc/bcc_encoder.h"
#include "baseband/fec/bcc/interleaver_bcc.h"
#include "baseband/tx/data/scramble.h"
#include "tests/baseband/tx/data/annex_g_tables.h"
#include "tests/baseband/tx/data/data_field_test_support.h"
#include "tests/baseband/tx/data/standard_sequences.h"

namespace {

using ZD::coder::array;
using cd = std::complex<double>;

using data_field_test::column;

template <int N>
std::vector<signed char> slice(const array<signed char, N>& a, int from, int count)
{
    return std::vector<signed char>(a.data() + from, a.data() + from + count);
}

std::vector<signed char> slice(const std::vector<signed char>& v, int from, int count)
{
    return std::vector<signed char>(v.begin() + from, v.begin() + from + count);
}

ZD::wlanNonHTConfig nonHT(double mcs, double octets, const char* bandwidth = "CBW20", double antennas = 1)
{
    ZD::wlanNonHTConfig cfg;
    cfg.init();
    cfg.MCS = mcs;
    cfg.PSDULength = octets;
    ZD::config::assign(cfg.ChannelBandwidth, bandwidth);
    cfg.NumTransmitAntennas = antennas;
    return cfg;
}

class NonHTDataTest : public ::testing::Test {
protected:
    ZuvevuriruZedudored engine;
    ZD::wlan::internal::DataFieldScratch scratch;
    ZD::wlan::internal::DataFieldContext ctx = ZD::wlan::internal::dataFieldContext(&engine, scratch);
    array<creal_T, 2> y;
};

// The standard's worked example: 36 Mbit/s, 100 octets, scrambler seed 93.
TEST_F(NonHTDataTest, WorkedExampleStagesMatchTheStandardsTables)
{
    const ZD::wlanNonHTConfig cfg = nonHT(5, 100);
    ZD::wlanNonHTData(ctx, column(annex_g::psduBits()), cfg, 93, y);
    ASSERT_EQ(y.size(0), 6 * 80);
    // The field holds the scrambled bits only; scrambling them again from
    // the same state gives back the data bits, but for the six tail bits
    // after the 16 + 800 SERVICE and PSDU bits, zeroed after scrambling.
    std::vector<signed char> scrambledBits = data_field_test::scrambledBits(scratch);
    ASSERT_EQ(scrambledBits.size(), 864U);
    std::vector<signed char> dataBits(scrambledBits.size());
    ZD::wlan::internal::scrambleBits(scrambledBits, ZD::wlan::internal::nonHTScramblerState(cfg, 93), dataBits);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(scrambledBits[816 + i], 0) << i;
    std::fill(dataBits.begin() + 816, dataBits.begin() + 822, static_cast<signed char>(0));

    EXPECT_EQ(slice(dataBits, 0, 144), annex_g::readBitTable("G13.txt"));
    EXPECT_EQ(slice(dataBits, 864 - 144, 144), annex_g::readBitTable("G14.txt"));
    EXPECT_EQ(slice(scrambledBits, 0, 144), annex_g::readBitTable("G16.txt"));
    EXPECT_EQ(slice(scrambledBits, 864 - 144, 144), annex_g::readBitTable("G17.txt"));
    // The points come from the scrambled bits through the symbol tables
    // (G.22 below checks them); the rate-3/4 code of those bits gives G.18,
    // and the interleaver's positions applied to it G.21.
    array<signed char, 2> scrambled;
    scrambled.set(scrambledBits.data(), static_cast<int>(scrambledBits.size()), 1);
    array<signed char, 2> coded;
    ZD::wlanBCCEncode(scrambled, 0.75, coded);
    EXPECT_EQ(slice(coded, 0, 192), annex_g::readBitTable("G18.txt"));
    array<signed char, 2> interleaved;
    ZD::wlan::internal::bccInterleaveCore(scratch.interleaverPositions, coded, 4.0, 192.0, 16.0, 12.0, 0.0,
                                          interleaved);
    EXPECT_EQ(slice(interleaved, 0, 192), annex_g::readBitTable("G21.txt"));

    // G.22 lists the first symbol in FFT order (bin 0, +1 .. +31, -32 .. -1);
    // one chain's grid is shifted by 0 samples as it is filled.
    const std::vector<cd> g22 = annex_g::readComplexTable("G22.txt");
    ASSERT_EQ(g22.size(), 64u);
    for (int bin = 0; bin < 64; ++bin) {
        const creal_T v = scratch.shifted.at((bin + 32) % 64, 0, 0);
        EXPECT_NEAR(v.re, g22[bin].real(), 0.0011) << bin;
        EXPECT_NEAR(v.im, g22[bin].imag(), 0.0011) << bin;
    }

    // The DATA field occupies samples 400 .. 879 of G.24; the first sample of
    // every symbol there overlaps its predecessor's window, the others stand
    // as they are.
    const std::vector<cd> g24 = annex_g::readComplexTable("G24.txt");
    ASSERT_EQ(g24.size(), 881u);
    const double scale = 64.0 / std::sqrt(52.0);
    for (int i = 0; i < 480; ++i) {
        if (i % 80 == 0) continue;
        EXPECT_NEAR(y.at(i, 0).re / scale, g24[400 + i].real(), 0.002) << i;
        EXPECT_NEAR(y.at(i, 0).im / scale, g24[400 + i].imag(), 0.002) << i;
    }
}

cd sample(const array<creal_T, 2>& y, int row, int col) { return {y.at(row, col).re, y.at(row, col).im}; }

std::vector<cd> spectrum(const array<creal_T, 2>& y, int m, int n, int cp)
{
    return data_field_test::demodulate(y, n, cp, 1.0)[m];
}

TEST_F(NonHTDataTest, RowsAndColumnsPerBandwidth)
{
    struct Case {
        double mcs, octets;
        const char* bandwidth;
        double antennas;
        int rows, columns;
    };
    const Case cases[] = {
        {0, 0, "CBW20", 1, 80, 1},        {7, 1000, "CBW20", 1, 3040, 1},
        {4, 100, "CBW40", 2, 9 * 160, 2}, {2, 50, "CBW80", 1, 9 * 320, 1},
        {0, 10, "CBW160", 3, 5 * 640, 3}, {1, 10, "CBW5", 4, 3 * 80, 1},
        {1, 10, "CBW10", 2, 3 * 80, 1},   {0, 10, "CBW320", 1, 5 * 1280, 1},
    };
    for (const Case& c : cases) {
        const std::vector<signed char> bits(static_cast<std::size_t>(8 * c.octets), 1);
        ZD::wlanNonHTData(ctx, column(bits), nonHT(c.mcs, c.octets, c.bandwidth, c.antennas), 1, y);
        EXPECT_EQ(y.size(0), c.rows) << c.bandwidth << " " << c.mcs;
        EXPECT_EQ(y.size(1), c.columns) << c.bandwidth;
        double power = 0;
        for (const creal_T& v : y) power += v.re * v.re + v.im * v.im;
        EXPECT_NEAR(power / y.size(0), 1.0, 0.1) << c.bandwidth;  // over all chains
    }
    EXPECT_EQ(data_field_test::scrambledBits(scratch).size(), 5U * 24);  // MCS 0: 16 + 80 + 6 bits and 18 pad bits
}

TEST_F(NonHTDataTest, BandwidthSignallingFixesTheFirstSevenSequenceBits)
{
    struct Case {
        const char* bandwidth;
        const char* operation;
        double seed;
        const char* state;
        const char* leading;
    };
    const Case cases[] = {
        {"CBW40", "Absent", 5, "1101111", "0010110"},
        {"CBW80", "Dynamic", 9, "1000001", "1001101"},
        {"CBW320", "Absent", 5, "0000101", nullptr},  // no signalling at 320 MHz
    };
    for (const Case& c : cases) {
        ZD::wlanNonHTConfig cfg = nonHT(0, 4, c.bandwidth);
        cfg.ReservedFlag = true;
        ZD::config::assign(cfg.BandwidthOperation, c.operation);
        const ZD::wlan::internal::ScramblerState state = ZD::wlan::internal::nonHTScramblerState(cfg, c.seed);
        for (int k = 0; k < 7; ++k) EXPECT_EQ(state[k], c.state[k] == '1') << c.bandwidth << " " << k;
        if (c.leading == nullptr) continue;
        ZD::wlanNonHTData(ctx, column(std::vector<signed char>(32, 0)), cfg, c.seed, y);
        for (int k = 0; k < 7; ++k) EXPECT_EQ(data_field_test::scrambledBits(scratch)[k], c.leading[k] - '0') << c.bandwidth << " " << k;
    }
}

TEST_F(NonHTDataTest, SecondChainIsTheFirstAdvancedByFourSamples)
{
    ZD::wlanNonHTData(ctx, column(std::vector<signed char>(80, 1)), nonHT(3, 10, "CBW20", 2), 17, y);
    ASSERT_EQ(y.size(1), 2);
    for (int m = 0; m < y.size(0) / 80; ++m) {
        for (int r = 0; r < 80; ++r) {
            const int n = (r + 48) % 64;  // sample index within the symbol (CP = last 16)
            EXPECT_NEAR(std::abs(sample(y, 80 * m + r, 1) - sample(y, 80 * m + 16 + (n + 4) % 64, 0)), 0.0, 1e-12);
        }
    }
}

TEST_F(NonHTDataTest, DuplicatedSubchannelsAndPilotPolarity)
{
    // 80 MHz: every subchannel carries the same values, rotated by 1, -1, -1, -1.
    ZD::wlanNonHTData(ctx, column(std::vector<signed char>(160, 0)), nonHT(2, 20, "CBW80"), 3, y);
    const double g = 256 / std::sqrt(208.0);
    const std::vector<cd> bins = spectrum(y, 1, 256, 64);
    const double rotation[4] = {1, -1, -1, -1};
    for (int k = -26; k <= 26; ++k) {
        const cd lowest = bins[128 - 96 + k] / (g * rotation[0]);
        for (int s = 1; s < 4; ++s) {
            EXPECT_NEAR(std::abs(bins[128 - 96 + 64 * s + k] / (g * rotation[s]) - lowest), 0.0, 1e-9) << s << " " << k;
        }
    }

    // Symbol n carries the pilots p, p, p, -p of p(n + 1): p1 = +1, p4 = -1, and
    // symbol 127 wraps to p0 (MCS 0: 130 symbols).
    ZD::wlanNonHTData(ctx, column(std::vector<signed char>(8 * 386, 1)), nonHT(0, 386), 5, y);
    ASSERT_GE(y.size(0) / 80, 128);
    const double scale = 64 / std::sqrt(52.0);
    for (int n : {0, 3, 126, 127}) {
        const std::vector<cd> s = spectrum(y, n, 64, 16);
        const double p = standard::pilotPolarity(n + 1);
        const int pilots[4] = {-21, -7, 7, 21};
        const double sign[4] = {1, 1, 1, -1};
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(s[32 + pilots[i]].real() / scale, sign[i] * p, 1e-9) << n;
    }
    EXPECT_EQ(standard::pilotPolarity(4), -1.0);
}

TEST_F(NonHTDataTest, RefusesSeedsThatLeaveTheScramblerAtZero)
{
    const array<signed char, 1> psdu = column(std::vector<signed char>(8, 0));
    EXPECT_THROW(ZD::wlanNonHTData(ctx, psdu, nonHT(0, 1), 128, y), std::invalid_argument);
    ZD::wlanNonHTConfig signalling = nonHT(0, 1);
    signalling.ReservedFlag = true;
    try {
        ZD::wlanNonHTData(ctx, psdu, signalling, 32, y);  // low five bits 0 at 20 MHz
        ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("32"), std::string::npos) << e.what();
    }
    EXPECT_THROW(ZD::wlanNonHTData(ctx, column(std::vector<signed char>(7, 0)), nonHT(0, 1), 1, y),
                 std::invalid_argument);
    // Nine chains have shifts (the eighth-chain table and the configured extra
    // one); ten have none. Every subchannel inactive leaves nothing to send.
    ZD::wlanNonHTData(ctx, psdu, nonHT(0, 1, "CBW20", 9), 1, y);
    EXPECT_EQ(y.size(1), 9);
    EXPECT_THROW(ZD::wlanNonHTData(ctx, psdu, nonHT(0, 1, "CBW20", 10), 1, y), std::invalid_argument);
    ZD::wlanNonHTConfig silent = nonHT(0, 1, "CBW80");
    silent.InactiveSubchannels = true;
    EXPECT_THROW(ZD::wlanNonHTData(ctx, psdu, silent, 1, y), std::invalid_argument);
}

}  // namespace
