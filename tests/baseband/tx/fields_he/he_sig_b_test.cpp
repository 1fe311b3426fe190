// HE-SIG-B: content-bit builders against the standard's layouts, the content
// channel streams and symbol counts, pilots, the data tones and the scale under
// puncturing.
#include "baseband/tx/fields_he/sig_a_he.h"
#include "baseband/tx/fields_he/sig_b_content_bits_he.h"
#include "baseband/tx/fields_he/sig_b_he.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/baseband/config/config_test_util.h"
#include "tests/baseband/tx/fields/field_test_support.h"
#include "tests/baseband/tx/fields_he/refusal_cases.h"

namespace {

using namespace field_test;
using zdtest::row;
using zdtest::text;

// Takes one allocation code per 20 MHz, so the number of codes sets the bandwidth: {192} is 20 MHz
// and four codes are 80 MHz. Compression is switched off because the tests below expect the
// allocation bits at the head of the content channel.
ZD::wlanHEMUConfig heMU(std::initializer_list<double> codes)
{
    ZD::wlanHEMUConfig cfg;
    cfg.init(row(codes), 3.2, 1, 4, 0);
    cfg.SIGBCompression = false;
    return cfg;
}

std::vector<int> bitsOf(const coder::array<double, 1>& a)
{
    return std::vector<int>(a.data(), a.data() + a.size(0));
}

// Copies the stream counts into the array type the builder takes and returns its four output bits
// as integers, so that a table of cases can compare them directly.
std::vector<int> spatial(std::initializer_list<double> streams)
{
    coder::array<double, 1> n;
    n.set_size(static_cast<int>(streams.size()));
    int i = 0;
    for (double s : streams) n[i++] = s;
    double out[4];
    ZD::wlan::internal::heSpatialConfigurationBits(n, out);
    return std::vector<int>(out, out + 4);
}

// Allocation codes are written least significant bit first, eight bits per code: 192 = 128 + 64
// becomes 0 0 0 0 0 0 1 1. From 80 MHz on, the centre bit follows the last code.
TEST(HeSIGBContentBits, CommonBlock)
{
    coder::array<double, 1> out;
    ZD::wlan::internal::heSIGBCommonBlockBits(row({0}), true, 20, out);
    EXPECT_EQ(bitsOf(out), std::vector<int>(8, 0));  // no centre bit below 80 MHz
    ZD::wlan::internal::heSIGBCommonBlockBits(row({192, 0}), true, 80, out);
    EXPECT_EQ(bitsOf(out), (std::vector<int>{0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
    // Four codes and the centre bit give 4 x 8 + 1 = 33 bits. The fourth code starts at index 24,
    // and its value 4 puts the single one at index 26.
    ZD::wlan::internal::heSIGBCommonBlockBits(row({1, 2, 3, 4}), false, 160, out);
    EXPECT_EQ(out.size(0), 33);
    EXPECT_EQ(out[24], 0);
    EXPECT_EQ(out[25], 0);
    EXPECT_EQ(out[26], 1);
    // At 40 MHz one code fills the block: the 7 is sent as 1 1 1 0 0 0 0 0 and the 9 leaves no
    // trace in the output.
    ZD::wlan::internal::heSIGBCommonBlockBits(row({7, 9}), false, 40, out);
    EXPECT_EQ(bitsOf(out), (std::vector<int>{1, 1, 1, 0, 0, 0, 0, 0}));
}

TEST(HeSIGBContentBits, SpatialConfiguration)
{
    struct Case {
        std::initializer_list<double> streams;
        std::vector<int> bits;
    };
    // The four bits are least significant first. One user with 3 streams gives 0 1 0 0, which is
    // 2; the counts {3, 3, 2} give 0 0 1 1, which is 12. With eight users the result stays zero
    // even when the first has 4 streams.
    const Case cases[] = {
        {{3}, {0, 1, 0, 0}},          {{2, 2}, {0, 0, 1, 0}},       {{1, 2}, {1, 1, 0, 0}},
        {{4, 4}, {1, 0, 0, 1}},       {{3, 3, 2}, {0, 0, 1, 1}},    {{2, 2, 2}, {1, 0, 0, 1}},
        {{3, 1, 1, 1}, {0, 1, 0, 0}}, {{2, 3, 1, 1}, {1, 1, 1, 0}}, {{1, 1, 1, 1, 1, 1, 1, 1}, {0, 0, 0, 0}},
        {{4, 1, 1, 1, 1, 1, 1, 1}, {0, 0, 0, 0}}};
    for (const Case& c : cases) EXPECT_EQ(spatial(c.streams), c.bits);
}

// Both forms are 21 bits long and start with an 11-bit STA-ID; the last flag of the call picks the
// form. With false, three stream bits and a beamforming bit follow, so the fourth entry of the
// array is not sent. With true, all four entries are sent and the beamforming flag has no bit.
TEST(HeSIGBContentBits, UserFieldForms)
{
    const double streams3[4] = {0, 1, 0, 0};
    coder::array<double, 1> out;
    ZD::wlan::internal::heSIGBUserFieldBits(5, streams3, true, 11, 1, true, false, out);
    EXPECT_EQ(bitsOf(out),
              (std::vector<int>{1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, /*nsts*/ 0, 1, 0, /*bf*/ 1, /*mcs*/ 1, 1, 0, 1, 1, 1}));
    const double config9[4] = {1, 0, 0, 1};
    ZD::wlan::internal::heSIGBUserFieldBits(2047, config9, true, 0, 0, false, true, out);
    EXPECT_EQ(bitsOf(out),
              (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, /*spatial*/ 1, 0, 0, 1, 0, 0, 0, 0, 0, 0}));
    // The rejected numbers lie one above what their bits can hold: 2047 for the 11-bit STA-ID, 15
    // for the 4-bit MCS and 255 for the 8-bit allocation code. Without a refusal they would wrap
    // into another valid value.
    he_field_test::expectRefusals({
        {"STA-ID 2048", [&] { ZD::wlan::internal::heSIGBUserFieldBits(2048, config9, false, 0, 0, false, false, out); },
         "STA-ID 2048"},
        {"MCS 16", [&] { ZD::wlan::internal::heSIGBUserFieldBits(1, config9, false, 16, 0, false, false, out); },
         "MCS 16"},
        {"code 256", [&] { ZD::wlan::internal::heSIGBCommonBlockBits(row({256}), false, 20, out); }, "code 256"},
    });
}

// Rows are bit positions and columns are content channels, so this cuts a run of bits out of one
// channel.
std::vector<int> column(const coder::array<signed char, 2>& bits, int c, int first, int count)
{
    std::vector<int> v;
    for (int i = first; i < first + count; ++i) v.push_back(bits.at(i, c));
    return v;
}

// The 4-bit check of HE-SIG-B is the leading half of the 8-bit CRC, so the shared CRC helper
// serves here too.
std::vector<int> crc4(const std::vector<int>& content)
{
    const Bits crc = crc8(content);
    return std::vector<int>(crc.begin(), crc.begin() + 4);
}

TEST(HeSIGBContentChannels, BitCountsAtMCS0)
{
    // One user on the 242-tone RU: 8 allocation + 4 CRC + 6 tail, one 31-bit
    // user block, 3 zeros: 52 bits, 2 symbols of 26.
    ZD::wlanHEMUConfig one = heMU({192});
    one.User[0].STAID = 5;
    coder::array<signed char, 2> bits;
    int used[2];
    EXPECT_EQ(ZD::wlan::internal::heSIGBContentChannelBits(one, bits, used), 2);
    EXPECT_EQ(bits.size(0), 52);
    // 18 bits of common block and 31 of user block (21 content, 4 CRC, 6 tail) are in use; the
    // matrix itself is padded to two full symbols, 52.
    EXPECT_EQ(used[0], 49);
    const std::vector<int> allocation = {0, 0, 0, 0, 0, 0, 1, 1};
    EXPECT_EQ(column(bits, 0, 0, 8), allocation);
    EXPECT_EQ(column(bits, 0, 8, 4), crc4(allocation));
    EXPECT_EQ(column(bits, 0, 12, 6), std::vector<int>(6, 0));
    const std::vector<int> user = column(bits, 0, 18, 21);
    EXPECT_EQ(std::vector<int>(user.begin(), user.begin() + 11), (std::vector<int>{1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(column(bits, 0, 39, 4), crc4(user));
    // Six tail bits and three padding zeros run together here, positions 43 to 51.
    EXPECT_EQ(column(bits, 0, 43, 9), std::vector<int>(9, 0));

    // Four users on four 52-tone RUs: 18 + 2 x 52 = 122 bits, 5 symbols.
    ZD::wlanHEMUConfig four = heMU({112});
    EXPECT_EQ(ZD::wlan::internal::heSIGBContentChannelBits(four, bits, used), 5);
    EXPECT_EQ(used[0], 122);
    EXPECT_EQ(bits.size(0), 130);
    // Two user fields share one CRC and one tail, 2 x 21 + 4 + 6 = 52 bits. The check at position
    // 60 must therefore cover all 42 content bits and not just the second user's.
    const std::vector<int> pair = column(bits, 0, 18, 42);
    EXPECT_EQ(column(bits, 0, 60, 4), crc4(pair));

    // 40 MHz: one channel per 20 MHz, both padded to the same length.
    ZD::wlanHEMUConfig wide = heMU({112, 192});
    // The fuller channel decides the symbol count: the first needs 122 bits and so 5 symbols,
    // while the second uses 49 and is filled up to the same 130.
    EXPECT_EQ(ZD::wlan::internal::heSIGBContentChannelBits(wide, bits, used), 5);
    EXPECT_EQ(bits.size(1), 2);
    EXPECT_EQ(used[1], 49);
}

TEST(HeSIGBField, PilotsSignsAndLength)
{
    ZuvevuriruZedudored engine;
    ZD::wlanHEMUConfig cfg = heMU({112});
    coder::array<creal_T, 2> y;
    ZD::wlan::internal::heSIGB(&engine, cfg, y);
    ASSERT_EQ(y.size(0), 5 * 80);
    // Spreads unit power over the 56 occupied tones of 20 MHz: a tone of value 1 demodulates to 64
    // / sqrt(56), about 8.55. Dividing by it brings the tones back to constellation points.
    const double scale = 64.0 / std::sqrt(56.0);
    const int pilotTones[4] = {-21, -7, 7, 21};
    const double base[4] = {1, 1, 1, -1};
    const double polarity[5] = {-1, -1, -1, 1, -1};  // p(4) .. p(8)
    for (int s = 0; s < 5; ++s) {
        // Symbols are 80 samples long; the window starts 16 samples in, behind the guard interval.
        // Tone k then stands at index k + 32, which puts the centre tone at 32.
        const std::vector<cd> x = demodulate(y, 0, 80 * s + 16, 64);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(std::abs(x[pilotTones[i] + 32] / scale - polarity[s] * base[i]), 0, 1e-12) << s;
        }
    }
}

TEST(HeSIGBField, DataTonesAreTheCodedStream)
{
    ZuvevuriruZedudored engine;
    ZD::wlanHEMUConfig cfg = heMU({192});
    cfg.User[0].STAID = 5;
    coder::array<signed char, 2> bits;
    int used[2];
    ZD::wlan::internal::heSIGBContentChannelBits(cfg, bits, used);
    // 52 information bits at rate 1/2 give 104 coded bits, which fill two symbols of 52 tones.
    const Bits info = column(bits, 0, 0, 52);
    // Rate 1/2, then the 13 x 4 interleaver of 52 BPSK tones per symbol.
    const Bits coded = convolve(info);
    coder::array<creal_T, 2> y;
    ZD::wlan::internal::heSIGB(&engine, cfg, y);
    ASSERT_EQ(y.size(0), 160);
    const double scale = 64.0 / std::sqrt(56.0);
    std::vector<int> tones;
    // Of the 57 positions from -28 to 28, the centre tone and the four pilots drop out, leaving 52
    // data tones in ascending order.
    for (int k = -28; k <= 28; ++k) {
        if (k != 0 && std::abs(k) != 7 && std::abs(k) != 21) tones.push_back(k);
    }
    for (int s = 0; s < 2; ++s) {
        // Interleaving works within one symbol, so the coded stream is cut into blocks of 52
        // before it.
        const Bits block(coded.begin() + 52 * s, coded.begin() + 52 * (s + 1));
        const Bits interleaved = interleaveBPSK(block, 13);
        const std::vector<cd> x = demodulate(y, 0, 80 * s + 16, 64);
        for (int i = 0; i < 52; ++i) {
            // No tone of the upper half changes sign.
            const double expected = 2.0 * interleaved[static_cast<std::size_t>(i)] - 1.0;
            EXPECT_NEAR(std::abs(x[tones[i] + 32] / scale - expected), 0, 1e-12) << s << " " << tones[i];
        }
    }
}

// Code 113 punctures the second of four subchannels. Both fields must scale by the tones that are
// really sent; dividing by those of all four subchannels would leave a power of 3/4.
TEST(HeSIGBField, PuncturingKeepsThePowerOfHESIGA)
{
    ZuvevuriruZedudored engine;
    const ZD::wlanHEMUConfig cfg = heMU({192, 113, 192, 192});
    coder::array<creal_T, 2> sigA;
    coder::array<creal_T, 2> sigB;
    ZD::wlan::internal::heSIGA(&engine, cfg, sigA);
    ZD::wlan::internal::heSIGB(&engine, cfg, sigB);
    const double pa = bodyPower(sigA, 256, 2);
    // At 80 MHz a symbol is 256 samples plus a guard interval of 64, so the field length over 320
    // is its symbol count.
    const double pb = bodyPower(sigB, 256, sigB.size(0) / 320);
    EXPECT_NEAR(pa, 1.0, 1e-9);
    EXPECT_NEAR(pb, pa, 1e-9);
}

// Here the bad values enter through the whole field generator, which shows that they are refused
// on that path as well as in the bit builders.
TEST(HeSIGBField, Refusals)
{
    ZuvevuriruZedudored engine;
    coder::array<creal_T, 2> y;
    he_field_test::expectRefusals({
        {"9 streams", [&] {
             auto c = heMU({192});
             c.User[0].NumSpaceTimeStreams = 9;
             ZD::wlan::internal::heSIGB(&engine, c, y);
         }, "9 space-time streams"},
        {"STA-ID 4095", [&] {
             auto c = heMU({192});
             c.User[0].STAID = 4095;
             ZD::wlan::internal::heSIGB(&engine, c, y);
         }, "STA-ID 4095"},
    });
}

}  // namespace
