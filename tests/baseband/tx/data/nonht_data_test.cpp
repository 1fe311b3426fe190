#include "baseband/tx/data/nonht_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <stdexcept>
#include <string>
#include <vector>

#include "baseband/config/formats/config_text.h"
#include "baseband/engine/zuvevuriru_zedudored.h"
#include "tests/baseband/tx/data/annex_g_tables.h"

namespace {

using ZD::coder::array;
using cd = std::complex<double>;

array<signed char, 1> column(const std::vector<signed char>& v)
{
    array<signed char, 1> a;
    a.set_size(static_cast<int>(v.size()));
    for (std::size_t i = 0; i < v.size(); ++i) a[static_cast<int>(i)] = v[i];
    return a;
}

template <int N>
std::vector<signed char> slice(const array<signed char, N>& a, int from, int count)
{
    return std::vector<signed char>(a.data() + from, a.data() + from + count);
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
    ASSERT_EQ(scratch.dataBits.size(0), 864);

    EXPECT_EQ(slice(scratch.dataBits, 0, 144), annex_g::readBitTable("G13.txt"));
    EXPECT_EQ(slice(scratch.dataBits, 864 - 144, 144), annex_g::readBitTable("G14.txt"));
    EXPECT_EQ(slice(scratch.scrambled, 0, 144), annex_g::readBitTable("G16.txt"));
    EXPECT_EQ(slice(scratch.scrambled, 864 - 144, 144), annex_g::readBitTable("G17.txt"));
    EXPECT_EQ(slice(scratch.coded, 0, 192), annex_g::readBitTable("G18.txt"));
    EXPECT_EQ(slice(scratch.interleaved, 0, 192), annex_g::readBitTable("G21.txt"));

    // G.22 lists the first symbol in FFT order (bin 0, +1 .. +31, -32 .. -1).
    const std::vector<cd> g22 = annex_g::readComplexTable("G22.txt");
    ASSERT_EQ(g22.size(), 64u);
    for (int bin = 0; bin < 64; ++bin) {
        const creal_T v = scratch.grid.at((bin + 32) % 64, 0, 0);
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

}  // namespace
