#include "baseband/tx/data_he/he_sts_per_user.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "baseband/config/formats/config_hesu.h"
#include "baseband/config/formats/config_text.h"
#include "baseband/engine/zuvevuriru_zedudored.h"
#include "tests/baseband/config/config_test_util.h"

namespace {

using ZD::coder::array;
using ZD::wlan::internal::HeCodingParameters;
using ZD::wlan::internal::heSTSPerUser;
using zdtest::row;
using zdtest::text;

struct User {
    HeCodingParameters record;
    array<signed char, 1> psdu;
    array<signed char, 2> padBits;
};

// The coding record of an HE SU configuration, an alternating PSDU of its
// length and zero post-FEC pad bits.
User userOf(const ZD::wlanHESUConfig& cfg)
{
    User u;
    double nsymInit, mSTBC, a, aInit;
    bool extra;
    ZD::wlan::internal::heCodingParameters(&cfg, u.record, nsymInit, mSTBC, a, aInit, extra);
    u.psdu.set_size(static_cast<int>(u.record.PSDULength) * 8);
    for (int i = 0; i < u.psdu.numel(); ++i) u.psdu[i] = static_cast<signed char>((i / 3) & 1);
    u.padBits.set_size(static_cast<int>(u.record.NumPostFECPadBits), static_cast<int>(u.record.STBCFactor));
    for (signed char& b : u.padBits) b = 0;
    return u;
}

ZD::wlanHESUConfig heSU(const char* bandwidth, const char* coding, double mcs, double apep)
{
    ZD::wlanHESUConfig cfg;
    cfg.b_init(text(bandwidth), 3.2, text(coding), 4, 1, row({mcs}), row({1}), false, false, 10, text("Direct"),
               false);
    cfg.APEPLength = apep;
    return cfg;
}

array<unsigned char, 2> scramblerColumns(const std::vector<std::vector<int>>& columns)
{
    array<unsigned char, 2> init;
    init.set_size(static_cast<int>(columns.empty() ? 7 : columns[0].size()), static_cast<int>(columns.size()));
    for (std::size_t c = 0; c < columns.size(); ++c) {
        for (std::size_t r = 0; r < columns[c].size(); ++r) init.at(static_cast<int>(r), static_cast<int>(c)) =
            static_cast<unsigned char>(columns[c][r]);
    }
    return init;
}

// 93 as one 7-bit column, 1011101.
const std::vector<std::vector<int>> kSeed93 = {{1, 0, 1, 1, 1, 0, 1}};
// The same state as seven one-bit columns.
const std::vector<std::vector<int>> kSeed93Bits = {{0, 0, 0, 0, 0, 0, 1}, {0, 0, 0, 0, 0, 0, 0},
                                                   {0, 0, 0, 0, 0, 0, 1}, {0, 0, 0, 0, 0, 0, 1},
                                                   {0, 0, 0, 0, 0, 0, 1}, {0, 0, 0, 0, 0, 0, 0},
                                                   {0, 0, 0, 0, 0, 0, 1}};

// The register x^7 + x^4 + 1 started from all ones, added to `data` in place;
// returns the sequence.
std::vector<int> scrambleFromAllOnes(std::vector<int>& data)
{
    int x[8] = {0, 1, 1, 1, 1, 1, 1, 1};  // x[1] .. x[7]
    std::vector<int> sequence;
    for (int& bit : data) {
        const int out = x[7] ^ x[4];
        for (int k = 7; k > 1; --k) x[k] = x[k - 1];
        x[1] = out;
        sequence.push_back(out);
        bit ^= out;
    }
    return sequence;
}

// SERVICE field, PSDU and pre-FEC PHY pad bits of a user.
std::vector<int> dataBitsOf(const User& u)
{
    std::vector<int> data(16, 0);
    for (const signed char b : u.psdu) data.push_back(b);
    data.insert(data.end(), static_cast<int>(u.record.NumPHYPadBits), 0);
    return data;
}

class HeSTSPerUserTest : public ::testing::Test {
protected:
    ZuvevuriruZedudored engine;
    ZD::wlan::internal::DataFieldScratch scratch;
    ZD::wlan::internal::DataFieldContext ctx = ZD::wlan::internal::dataFieldContext(&engine, scratch);

    array<creal_T, 3> run(const User& u, double ruSize, const std::vector<std::vector<int>>& seed = kSeed93)
    {
        array<creal_T, 3> sts;
        heSTSPerUser(ctx, u.psdu, scramblerColumns(seed), u.padBits, ruSize, u.record, sts);
        return sts;
    }
};

double meanPower(const array<creal_T, 3>& points)
{
    double sum = 0;
    for (const creal_T& p : points) sum += p.re * p.re + p.im * p.im;
    return sum / points.numel();
}

// BCC, MCS 0, APEP 100 on the 242-tone RU: 8 symbols of 234 BPSK points. The
// seven-bit and the one-value forms of the same scrambler state agree, another
// state gives other points.
TEST_F(HeSTSPerUserTest, BccBpskFillsEverySymbolAndReadsBothScramblerForms)
{
    const User u = userOf(heSU("CBW20", "BCC", 0, 100));
    ASSERT_EQ(u.record.NumDataSymbols, 8.0);
    const array<creal_T, 3> sts = run(u, 242);
    ASSERT_EQ(sts.size(0), 234);
    ASSERT_EQ(sts.size(1), 8);
    ASSERT_EQ(sts.size(2), 1);
    for (const creal_T& p : sts) {
        EXPECT_EQ(std::abs(p.re), 1.0);
        EXPECT_EQ(p.im, 0.0);
    }
    const array<creal_T, 3> bits = run(u, 242, kSeed93Bits);
    const array<creal_T, 3> other = run(u, 242, {{1, 1, 1, 1, 1, 1, 1}});
    int same = 0, differ = 0;
    for (int i = 0; i < sts.numel(); ++i) {
        same += sts[i].re == bits[i].re;
        differ += sts[i].re != other[i].re;
    }
    EXPECT_EQ(same, sts.numel());
    EXPECT_GT(differ, 0);
}

// The chain of MCS 0 on the 242-tone RU written out the standard's way: the
// register x^7 + x^4 + 1 from all ones (its sequence starts 00001110 11110010),
// the rate-1/2 code with generators 133 and 171 (octal) and six tail bits, the
// zero post-FEC pad bits behind the coded bits of the last symbol, per symbol
// the first interleaver permutation i = 9 (k mod 26) + floor(k / 26), and BPSK
// (0 -> -1, 1 -> +1).
TEST_F(HeSTSPerUserTest, BccChainMatchesTheStandardsStepsWrittenOut)
{
    const User u = userOf(heSU("CBW20", "BCC", 0, 100));
    std::vector<int> data = dataBitsOf(u);
    const std::vector<int> sequence = scrambleFromAllOnes(data);
    EXPECT_EQ(std::vector<int>(sequence.begin(), sequence.begin() + 16),
              (std::vector<int>{0, 0, 0, 0, 1, 1, 1, 0, 1, 1, 1, 1, 0, 0, 1, 0}));
    data.insert(data.end(), 6, 0);

    std::vector<int> coded;
    int reg = 0;  // the last six input bits, newest in bit 5
    for (const int bit : data) {
        const int window = (bit << 6) | reg;  // bit 6: the current input
        coded.push_back(__builtin_popcount(window & 0133) & 1);
        coded.push_back(__builtin_popcount(window & 0171) & 1);
        reg = window >> 1;
    }
    coded.insert(coded.end(), static_cast<int>(u.record.NumPostFECPadBits), 0);
    ASSERT_EQ(coded.size(), 8u * 234u);

    const array<creal_T, 3> sts = run(u, 242, {{1, 1, 1, 1, 1, 1, 1}});
    ASSERT_EQ(sts.numel(), 8 * 234);
    for (int n = 0; n < 8; ++n) {
        for (int k = 0; k < 234; ++k) {
            const int i = 9 * (k % 26) + k / 26;
            ASSERT_EQ(sts[n * 234 + i].re, coded[n * 234 + k] ? 1.0 : -1.0) << "symbol " << n << ", bit " << k;
        }
    }
}

// LDPC keeps the data bits at the head of the first codeword, so the first
// symbol of MCS 0 on the 242-tone RU carries the scrambled SERVICE and PSDU
// bits k = 0 .. 233 on the subcarriers the tone mapper of D_TM = 9 gives them:
// t(k) = 9 (k mod 26) + floor(9 k / 234).
TEST_F(HeSTSPerUserTest, LdpcPlacesTheFirstCodewordsDataBitsByTheToneMapper)
{
    const User u = userOf(heSU("CBW20", "LDPC", 0, 100));
    std::vector<int> data = dataBitsOf(u);
    scrambleFromAllOnes(data);
    const array<creal_T, 3> sts = run(u, 242, {{1, 1, 1, 1, 1, 1, 1}});
    ASSERT_EQ(sts.size(0), 234);
    for (int k = 0; k < 234; ++k) {
        const int t = 9 * (k % 26) + 9 * k / 234;
        ASSERT_EQ(sts[t].re, data[k] ? 1.0 : -1.0) << "bit " << k;
    }
}

// STBC with one spatial stream: space-time stream 2 carries -x*(2m+1) in
// symbol 2m and x*(2m) in symbol 2m+1 of stream 1's points x.
TEST_F(HeSTSPerUserTest, StbcAddsTheAlamoutiCompanionStream)
{
    ZD::wlanHESUConfig cfg = heSU("CBW20", "LDPC", 3, 300);
    cfg.STBC = true;
    cfg.NumSpaceTimeStreams = 2;
    const User u = userOf(cfg);
    ASSERT_EQ(u.record.STBCFactor, 2.0);
    const array<creal_T, 3> sts = run(u, 242);
    ASSERT_EQ(sts.size(2), 2);
    ASSERT_EQ(sts.size(1) % 2, 0);
    const int nsd = sts.size(0), nsym = sts.size(1);
    for (int m = 0; m + 1 < nsym; m += 2) {
        for (int k = 0; k < nsd; ++k) {
            const creal_T x0 = sts[k + nsd * m], x1 = sts[k + nsd * (m + 1)];
            const creal_T y0 = sts[k + nsd * (m + nsym)], y1 = sts[k + nsd * (m + 1 + nsym)];
            ASSERT_EQ(y0.re, -x1.re);
            ASSERT_EQ(y0.im, x1.im);
            ASSERT_EQ(y1.re, x0.re);
            ASSERT_EQ(y1.im, -x0.im);
        }
    }
}

// LDPC on the 242-tone RU and on the 2x996-tone RU of 160 MHz (two segments
// joined): every data subcarrier of every symbol at unit mean power.
TEST_F(HeSTSPerUserTest, LdpcFillsTheRuOfOneAndOfTwoSegments)
{
    struct Case {
        const char* bandwidth;
        double mcs, ruSize;
        int nsd;
    };
    for (const Case& c : {Case{"CBW20", 7, 242, 234}, Case{"CBW160", 11, 1992, 1960}}) {
        SCOPED_TRACE(c.bandwidth);
        const User u = userOf(heSU(c.bandwidth, "LDPC", c.mcs, 4000));
        const array<creal_T, 3> sts = run(u, c.ruSize);
        EXPECT_EQ(sts.size(0), c.nsd);
        EXPECT_EQ(sts.size(1), static_cast<int>(u.record.NumDataSymbols));
        EXPECT_NEAR(meanPower(sts), 1.0, 0.1);
    }
}

// DCM with BPSK on the 106-tone RU of an extended-range SU: 51 coded bits per
// symbol less the zero bit the interleaver adds, 102 points per symbol whose
// second half is the first times e^(j pi (k + 51)) (k counted from 0), also
// when the last symbol is a short one.
TEST_F(HeSTSPerUserTest, DcmBpskOn106TonesRepeatsTheFirstHalfWithAlternatingSign)
{
    for (double apep : {37.0, 100.0}) {
        SCOPED_TRACE(apep);
        ZD::wlanHESUConfig cfg;
        cfg.b_init(text("CBW20"), 3.2, text("BCC"), 4, 1, row({0}), row({1}), true, false, 10, text("Direct"), false);
        cfg.Upper106ToneRU = true;
        cfg.DCM = true;
        cfg.APEPLength = apep;
        const User u = userOf(cfg);
        ASSERT_EQ(u.record.CodedBitsPerSymbol, 51.0);
        const array<creal_T, 3> sts = run(u, 106);
        ASSERT_EQ(sts.size(0), 102);
        ASSERT_EQ(sts.size(1), static_cast<int>(u.record.NumDataSymbols));
        for (int n = 0; n < sts.size(1); ++n) {
            for (int k = 0; k < 51; ++k) {
                const double sign = (k + 51) % 2 == 0 ? 1.0 : -1.0;
                ASSERT_NEAR(sts[n * 102 + 51 + k].re, sign * sts[n * 102 + k].re, 1e-12) << n << " " << k;
                ASSERT_NEAR(sts[n * 102 + 51 + k].im, 0.0, 1e-12);
            }
        }
    }
}

TEST_F(HeSTSPerUserTest, RefusesInputsTheChainWouldReadPastOrLose)
{
    const User bcc = userOf(heSU("CBW20", "BCC", 0, 100));
    User shortPsdu = bcc;
    shortPsdu.psdu.set_size(bcc.psdu.numel() - 8);
    struct Case {
        const char* name;
        const User* user;
        double ruSize;
        std::vector<std::vector<int>> seed;
        const char* named;
    };
    const std::vector<Case> cases = {
        {"three scrambler columns", &bcc, 242, {{0, 0, 0, 0, 0, 0, 1}, {0, 0, 0, 0, 0, 0, 1}, {0, 0, 0, 0, 0, 0, 1}},
         "7 x 3"},
        {"a scrambler column of 6 rows", &bcc, 242, {{1, 0, 1, 1, 1, 0}}, "6 x 1"},
        {"BCC on the 2x996-tone RU", &bcc, 1992, kSeed93, "1992"},
        {"a PSDU one octet short", &shortPsdu, 242, kSeed93, "816"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            run(*c.user, c.ruSize, c.seed);
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
        }
    }
}

}  // namespace
