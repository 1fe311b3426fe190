/*
 * Checks the HT and VHT data fields end to end: a PSDU goes through the transmitter, and a
 * receiver built here takes it back to bits that must match. The way back is a DFT per symbol,
 * removal of tone rotation and cyclic shift, hard decisions, deinterleaving or LDPC tone
 * demapping, decoding and descrambling. Other tests check the size and power of the output, the
 * refusal messages, and relations between antennas. The fixture's context works on one scratch
 * that later calls in the same test use again, and one test compares its output with that of fresh
 * scratches.
 */
#include "baseband/tx/data/ht_data.h"
#include "baseband/tx/data/nonht_data.h"
#include "baseband/tx/data/vht_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "baseband/config/formats/config_text.h"
#include "baseband/engine/zuvevuriru_zedudored.h"
#include "baseband/fec/bcc/bcc_decode.h"
#include "baseband/fec/bcc/interleaver_bcc_deinterleave.h"
#include "baseband/fec/ldpc/ldpc_ppdu_coding.h"
#include "baseband/config/parameters/ldpc_parameters.h"
#include "baseband/tx/data/scramble.h"
#include "tests/baseband/tx/data/data_field_test_support.h"
#include "tests/baseband/tx/data/standard_sequences.h"

namespace {

using ZD::coder::array;
using cd = std::complex<double>;

using data_field_test::column;
using data_field_test::demodulate;
using data_field_test::randomBits;

bool isPilot(int k, const std::vector<int>& pilots)
{
    for (int p : pilots) if (p == k) return true;
    return false;
}

// Descrambles the decoded bits with the transmit seed.
std::vector<signed char> descramble(const array<signed char, 1>& decoded, double seed)
{
    // Scrambling is an exclusive-or with a sequence fixed by the seed, so running the transmit
    // scrambler again from the same seed restores the original bits. A different seed would give
    // noise instead of the PSDU.
    const ZD::wlan::internal::ScramblerState s = ZD::wlan::internal::scramblerStateFromSeed(seed);
    unsigned char state[7];
    for (int k = 0; k < 7; ++k) state[k] = s[k] ? 1 : 0;
    array<signed char, 1> out;
    ZD::wlanScramble(decoded, state, out);
    return {out.begin(), out.end()};
}

// Viterbi-decodes rate-1/2 hard bits (0/1) in encoder order and descrambles.
std::vector<signed char> decodeAndDescramble(const array<float, 1>& coded, double seed)
{
    // The decoder returns one bit for two coded ones, SERVICE, tail and pad included, so callers
    // pick out the ranges they need by position.
    array<signed char, 1> decoded;
    ZD::wlanBCCDecode(coded, 0.5, decoded);
    return descramble(decoded, seed);
}

// The values of any array as one column.
template <int N>
array<float, 1> flat(const array<float, N>& a)
{
    // Copies in storage order, column after column. That is the encoder's order for a single
    // column; with two streams or segments it would put one whole column after the other, so those
    // tests interleave the columns themselves.
    array<float, 1> c;
    c.set_size(a.numel());
    for (int i = 0; i < a.numel(); ++i) c[i] = a[i];
    return c;
}

// One user's VHT-SIG-B bits: LENGTH = ceil(APEP / 4) in `lengthBits` bits,
// least significant first, then the given bits.
std::vector<signed char> sigBBits(int apepLength, int lengthBits, const std::vector<signed char>& rest)
{
    std::vector<signed char> bits;
    // Adding 3 before the integer division rounds up: an APEP length of 100 gives 25, binary
    // 11001, which goes out as 1, 0, 0, 1, 1 and then zeros up to `lengthBits`.
    const int length = (apepLength + 3) / 4;
    for (int i = 0; i < lengthBits; ++i) bits.push_back(static_cast<signed char>((length >> i) & 1));
    bits.insert(bits.end(), rest.begin(), rest.end());
    return bits;
}

// Google Test builds a new fixture for each test, so no scratch passes from one test to another,
// while calls inside one test share it. The context is initialised from `engine` and `scratch`, so
// both must be declared before it.
class DataFieldTest : public ::testing::Test {
protected:
    ZuvevuriruZedudored engine;
    ZD::wlan::internal::DataFieldScratch scratch;
    ZD::wlan::internal::DataFieldContext ctx = ZD::wlan::internal::dataFieldContext(&engine, scratch);
    array<creal_T, 2> y;
};

// Sets the members most tests vary and leaves the rest as `init` put them. The tests rely on those
// values being 20 MHz, long guard interval and one stream, hence 80 samples per symbol.
ZD::wlanHTConfig ht(double mcs, double octets, const char* coding = "BCC")
{
    ZD::wlanHTConfig cfg;
    cfg.init();
    cfg.MCS = mcs;
    cfg.PSDULength = octets;
    ZD::config::assign(cfg.ChannelCoding, coding);
    return cfg;
}

// HT 20 MHz, QPSK 1/2: back through the standard's tone plan and pilots, a
// plain QPSK demapper, the receive deinterleaver and Viterbi decoder.
TEST_F(DataFieldTest, HtFieldDecodesBackToServiceAndPsdu)
{
    // MCS 1 carries 52 data bits per symbol: 52 data tones, two coded bits on each, rate 1/2.
    // Seven symbols therefore hold 364 bits: 16 SERVICE, 320 PSDU, 6 tail and 22 pad.
    const ZD::wlanHTConfig cfg = ht(1, 40);
    const std::vector<signed char> psdu = randomBits(320, 3);
    ZD::wlanHTData(ctx, column(psdu), cfg, 71, y);
    const int nsym = 7;  // ceil((320 + 16 + 6) / 52)
    ASSERT_EQ(y.size(0), nsym * 80);
    // With 56 occupied tones sharing unit mean power, a tone of magnitude 1 comes out of the
    // unnormalised 64-point sum as 64 / sqrt(56). Dividing by that brings pilots and data back to
    // magnitude 1.
    const auto symbols = demodulate(y, 64, 16, 64 / std::sqrt(56.0));
    const std::vector<int> pilots = {-21, -7, 7, 21};
    // The pilot pattern moves on by one place per symbol, so tone i of symbol n takes psi[(n + i)
    // % 4]; symbol 1 has its -1 at i = 2, tone 7. The polarity index starts at 3 because the
    // signalling symbols before the data use the first three values.
    const double psi[4] = {1, 1, 1, -1};
    array<float, 2> soft;
    soft.set_size(nsym * 104, 1);
    int bit = 0;
    for (int n = 0; n < nsym; ++n) {
        for (int i = 0; i < 4; ++i) {
            const cd v = symbols[n][pilots[i] + 32];
            EXPECT_NEAR(v.real(), psi[(n + i) % 4] * standard::pilotPolarity(n + 3), 1e-9) << n << " " << i;
            EXPECT_NEAR(v.imag(), 0.0, 1e-9);
        }
        // Tones are read in ascending order because the deinterleaver takes its input that way. Of
        // the 57 positions, DC and four pilots drop out, and the other 52 give two bits each,
        // first the real part and then the imaginary one, which fills the 104 rows per symbol.
        for (int k = -28; k <= 28; ++k) {
            if (k == 0 || isPilot(k, pilots)) continue;
            const cd v = symbols[n][k + 32];
            EXPECT_NEAR(std::abs(v), 1.0, 1e-9);
            soft[bit++] = v.real() > 0 ? 1.0F : 0.0F;
            soft[bit++] = v.imag() > 0 ? 1.0F : 0.0F;
        }
    }
    // Looks at both band edges, the first tone outside each side of the occupied range, and DC:
    // nothing may be sent there.
    for (int k : {-32, -29, 0, 29, 31}) EXPECT_NEAR(std::abs(symbols[0][k + 32]), 0.0, 1e-9);
    array<float, 2> deinterleaved;
    ZD::wlanBCCDeinterleave(soft, 104, "CBW20", deinterleaved);
    const std::vector<signed char> bits = decodeAndDescramble(flat(deinterleaved), 71);
    ASSERT_EQ(bits.size(), 364u);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(bits[i], 0) << i;
    // The PSDU follows the 16 SERVICE bits and takes 320 places, so it ends at 336, where the tail
    // begins.
    EXPECT_EQ(std::vector<signed char>(bits.begin() + 16, bits.begin() + 336), psdu);
    // The tail follows the PSDU as zeros on the air; the pad bits stay scrambled.
    const std::vector<signed char> scrambledBits = data_field_test::scrambledBits(scratch);
    ASSERT_EQ(scrambledBits.size(), 364u);
    // The tail has to be checked before descrambling. It is zeroed after scrambling, to bring the
    // encoder back to state zero, so descrambling these six places would show the scrambling
    // sequence instead of zeros.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(scrambledBits[336 + i], 0);
    EXPECT_EQ(std::vector<signed char>(bits.begin() + 342, bits.end()), std::vector<signed char>(22, 0));
}

// The members that hold one value per user are resized to one element first, which makes this a
// single-user configuration. Tests with more users resize them again.
ZD::wlanVHTConfig vht(const char* bandwidth, double mcs, double apep, const char* coding = "BCC")
{
    ZD::wlanVHTConfig cfg;
    cfg.init();
    ZD::config::assign(cfg.ChannelBandwidth, bandwidth);
    cfg.MCS.set_size(1, 1);
    cfg.MCS[0] = mcs;
    cfg.APEPLength.set_size(1, 1);
    cfg.APEPLength[0] = apep;
    cfg.ChannelCoding.set_size(1, 1);
    ZD::config::assign(cfg.ChannelCoding[0].f1, coding);
    return cfg;
}

// PSDU lengths come from the configuration and not from the APEP length, since a VHT PSDU is
// filled up to the symbols available. Streams, STBC and MCS must therefore be final before this is
// called. User u gets random bits from `seed + u`, so a mix-up of users shows in the comparison.
array<ZD::cell_wrap_10, 2> psdusOf(const ZD::wlanVHTConfig& cfg, unsigned seed)
{
    array<double, 2> lengths;
    cfg.get_PSDULength(lengths);
    array<ZD::cell_wrap_10, 2> psdus;
    psdus.set_size(1, lengths.numel());
    for (int u = 0; u < lengths.numel(); ++u) {
        psdus[u].f1 = column(randomBits(static_cast<int>(8 * lengths[u]), seed + u));
    }
    return psdus;
}

// One scrambler seed per user, as a row in user order.
array<double, 2> seeds(std::vector<double> values)
{
    array<double, 2> s;
    s.set_size(1, static_cast<int>(values.size()));
    for (std::size_t i = 0; i < values.size(); ++i) s[static_cast<int>(i)] = values[i];
    return s;
}

// VHT 80 MHz BPSK: rotation 1, -1, -1, -1 of the four subchannels, the 80 MHz
// pilots, and a SERVICE field whose bits 8..15 carry the CRC of VHT-SIG-B.
TEST_F(DataFieldTest, VhtFieldCarriesTheSigBCrcInItsServiceField)
{
    const ZD::wlanVHTConfig cfg = vht("CBW80", 0, 100);
    const array<ZD::cell_wrap_10, 2> psdus = psdusOf(cfg, 11);
    ZD::wlanVHTData(ctx, psdus, cfg, seeds({35}), y);
    const int nsym = 8;  // ceil((8 * 100 + 16 + 6) / 117)
    ASSERT_EQ(y.size(0), nsym * 320);
    // 242 tones are occupied at 80 MHz, which sets the scale as 56 did at 20 MHz.
    const auto symbols = demodulate(y, 256, 64, 256 / std::sqrt(242.0));
    const std::vector<int> pilots = {-103, -75, -39, -11, 11, 39, 75, 103};
    const double psi[8] = {1, 1, 1, -1, -1, 1, 1, 1};
    array<float, 3> soft;
    soft.set_size(nsym * 234, 1, 1);
    int bit = 0;
    for (int n = 0; n < nsym; ++n) {
        // The 245 positions from -122 to 122 lose three around DC and eight pilots, which leaves
        // 234 data tones, one BPSK bit each.
        for (int k = -122; k <= 122; ++k) {
            if (k >= -1 && k <= 1) continue;
            // The lowest 20 MHz subchannel, below -64, keeps its sign and the other three are
            // inverted. Taking this off before any comparison matters for the bits too: BPSK
            // decisions in three quarters of the band would otherwise be reversed.
            const double rotation = k < -64 ? 1.0 : -1.0;
            const cd v = symbols[n][k + 128] / rotation;
            const auto p = std::find(pilots.begin(), pilots.end(), k);
            if (p != pilots.end()) {
                const int i = static_cast<int>(p - pilots.begin());
                // The pilot index counts tones in ascending order, and the pattern has period 8
                // here. The polarity starts at 4, one later than in HT, because VHT-SIG-B takes
                // one more symbol ahead of the data.
                EXPECT_NEAR(v.real(), psi[(n + i) % 8] * standard::pilotPolarity(n + 4), 1e-9) << n << " " << k;
                continue;
            }
            // BPSK has no imaginary part, so anything left here would mean a wrong rotation,
            // timing or leakage between tones.
            EXPECT_NEAR(std::abs(v.imag()), 0.0, 1e-9);
            soft[bit++] = v.real() > 0 ? 1.0F : 0.0F;
        }
    }
    ASSERT_EQ(bit, nsym * 234);
    array<float, 3> deinterleaved;
    ZD::wlanBCCDeinterleave(soft, 234, ZD::config::makeText("CBW80"), deinterleaved);
    const std::vector<signed char> bits = decodeAndDescramble(flat(deinterleaved), 35);

    // VHT-SIG-B of one user at 80 MHz: LENGTH in 21 bits, then 1, 1.
    const std::vector<signed char> crc = standard::crc8(sigBBits(100, 21, {1, 1}));
    // The first eight SERVICE bits are zero and the next eight are the CRC over the 23 signalling
    // bits: LENGTH 25 from 100 octets, and the two reserved ones.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(bits[i], 0) << i;
    for (int i = 0; i < 8; ++i) EXPECT_EQ(bits[8 + i], crc[i]) << i;
    const std::vector<signed char> psdu(psdus[0].f1.begin(), psdus[0].f1.end());
    // The comparison covers as many bits as the PSDU has. Padding and tail behind it are not
    // looked at.
    EXPECT_EQ(std::vector<signed char>(bits.begin() + 16, bits.begin() + 16 + psdu.size()), psdu);
}

// Rows of the data field: symbols from the standard's BCC formula, or from
// the configuration's symbol count with LDPC, times (N + CP).
TEST_F(DataFieldTest, EveryFieldHasTheRowsOfItsSymbolCount)
{
    // `rows` is a row count worked out by hand, or -1 where the configuration's own symbol count
    // is the one reference.
    struct HtCase {
        double mcs, octets, sts, antennas;
        const char* bandwidth;
        const char* gi;
        const char* coding;
        int rows;
    };
    // The first case has 8 + 22 = 30 bits at 26 per symbol, so 2 symbols: 160 samples with the
    // long guard interval, 144 with the short one. The third has 8022 bits at 1080 per symbol, so
    // 8 symbols. The fourth has 822 at 260, so 4, which is already even as STBC needs.
    const HtCase htCases[] = {
        {0, 1, 1, 1, "CBW20", "Long", "BCC", 160},
        {0, 1, 1, 1, "CBW20", "Short", "BCC", 144},
        {15, 1000, 2, 2, "CBW40", "Long", "BCC", 8 * 160},
        {7, 100, 2, 2, "CBW20", "Long", "BCC", 4 * 80},     // STBC: whole symbol pairs
        {31, 1500, 4, 4, "CBW40", "Short", "BCC", -1},
        {0, 100, 1, 1, "CBW20", "Long", "LDPC", -1},
        {12, 700, 2, 3, "CBW40", "Long", "LDPC", -1},
    };
    for (const HtCase& c : htCases) {
        ZD::wlanHTConfig cfg = ht(c.mcs, c.octets, c.coding);
        ZD::config::assign(cfg.ChannelBandwidth, c.bandwidth);
        cfg.NumSpaceTimeStreams = c.sts;
        cfg.NumTransmitAntennas = c.antennas;
        // Direct mapping ties one stream to one antenna, so the case with two streams on three
        // antennas needs a mapping matrix.
        if (c.antennas != c.sts) ZD::config::assign(cfg.SpatialMapping, "Hadamard");
        ZD::config::assign(cfg.GuardInterval, c.gi);
        ZD::wlanHTData(ctx, column(randomBits(static_cast<int>(8 * c.octets), 5)), cfg, 1, y);
        double pad, samples, txTime, length;
        // The return value is the symbol count; the four outputs are needed for the call but not
        // used.
        const int nsym = static_cast<int>(cfg.validateMCSLengthTxTime(pad, samples, txTime, length));
        // The fourth character of the bandwidth text tells 40 MHz from 20. A 64-point symbol then
        // takes 64 + 16 = 80 samples, or 64 + 8 = 72 with the short guard interval.
        const int n = c.bandwidth[3] == '4' ? 128 : 64;
        const int perSymbol = n + (std::string(c.gi) == "Long" ? n / 4 : n / 8);
        // A hand-worked count is compared here and the configuration's count below, so where
        // `rows` is given the two must also agree with each other.
        EXPECT_EQ(y.size(0), c.rows >= 0 ? c.rows : nsym * perSymbol) << c.mcs << " " << c.coding;
        EXPECT_EQ(y.size(0), nsym * perSymbol);
        EXPECT_EQ(y.size(1), c.antennas);
    }

    struct VhtCase {
        const char* bandwidth;
        double mcs, apep, sts;
        bool stbc;
        const char* coding;
        int rows;
    };
    // First case: 108 * 8 + 22 = 886 bits at 26 per symbol make 34.08, so 35 symbols of 80
    // samples.
    const VhtCase vhtCases[] = {
        {"CBW20", 0, 108, 1, false, "BCC", 35 * 80},
        {"CBW40", 7, 1000, 2, false, "BCC", -1},
        {"CBW80", 9, 8000, 2, false, "LDPC", -1},
        {"CBW160", 4, 4000, 3, false, "BCC", -1},
        {"CBW160", 8, 3000, 8, false, "LDPC", -1},
        {"CBW80", 3, 500, 4, true, "BCC", -1},
        {"CBW20", 5, 300, 2, true, "LDPC", -1},
    };
    for (const VhtCase& c : vhtCases) {
        ZD::wlanVHTConfig cfg = vht(c.bandwidth, c.mcs, c.apep, c.coding);
        cfg.NumSpaceTimeStreams[0] = c.sts;
        cfg.NumTransmitAntennas = c.sts;
        cfg.STBC = c.stbc;
        // The PSDUs are drawn after streams and STBC are set, because both change the symbol count
        // and with it the length the configuration reports.
        ZD::wlanVHTData(ctx, psdusOf(cfg, 9), cfg, seeds({5}), y);
        array<double, 2> pad, length;
        double txTime, extra;
        const int nsym = static_cast<int>(cfg.validateMCSLengthTxTime(pad, length, txTime, extra));
        // "CBW160" has '1' as its fourth character and falls through to the last choice, 8 * 64 =
        // 512 points.
        const int n = 64 * (c.bandwidth[3] == '2' ? 1 : c.bandwidth[3] == '4' ? 2 : c.bandwidth[3] == '8' ? 4 : 8);
        EXPECT_EQ(y.size(0), c.rows >= 0 ? c.rows : nsym * (n + n / 4)) << c.bandwidth << " " << c.mcs;
        EXPECT_EQ(y.size(0), nsym * (n + n / 4));
        EXPECT_EQ(y.size(1), c.sts);
        // The sum runs over all antennas but is divided by the rows of one, so it is the total
        // transmitted power. It must be 1 however many streams there are, within 5 percent because
        // random data makes it vary.
        double power = 0.0;
        for (const creal_T& v : y) power += v.re * v.re + v.im * v.im;
        EXPECT_NEAR(power / y.size(0), 1.0, 0.05) << c.bandwidth << " " << c.mcs;
    }
}

TEST_F(DataFieldTest, RefusalsNameTheValue)
{
    // Runs a call and returns the text of its refusal, or "accepted" if nothing was thrown.
    // Exceptions of other types are not caught and fail the test.
    auto message = [](const auto& f) {
        try {
            f();
        } catch (const std::invalid_argument& e) {
            return std::string(e.what());
        }
        return std::string("accepted");
    };
    // 80 bits match the 10 octets of the configurations below, so the length gives no cause for
    // refusal and the one altered value has to be the reason.
    const array<signed char, 1> psdu = column(randomBits(80, 1));
    EXPECT_NE(message([&] { ZD::wlanHTData(ctx, psdu, ht(0, 10, "bcc"), 1, y); }).find("\"bcc\""),
              std::string::npos);
    // The scrambler seed has seven bits, so 128 is the first value above its range.
    EXPECT_NE(message([&] { ZD::wlanHTData(ctx, psdu, ht(0, 10), 128, y); }).find("128"), std::string::npos);
    EXPECT_NE(message([&] { ZD::wlanHTData(ctx, psdu, ht(33, 10), 1, y); }).find("MCS 33"), std::string::npos);

    // Two users, the second without data. The PSDU cells are left empty and one seed is given, yet
    // the test expects the APEP length to be named.
    ZD::wlanVHTConfig mu = vht("CBW80", 0, 100);
    mu.NumUsers = 2;
    mu.APEPLength.set_size(1, 2);
    mu.APEPLength[0] = 100;
    mu.APEPLength[1] = 0;
    mu.NumSpaceTimeStreams.set_size(1, 2);
    mu.NumSpaceTimeStreams[0] = mu.NumSpaceTimeStreams[1] = 1;
    mu.NumTransmitAntennas = 2;
    array<ZD::cell_wrap_10, 2> two;
    two.set_size(1, 2);
    EXPECT_NE(message([&] { ZD::wlanVHTData(ctx, two, mu, seeds({1}), y); }).find("APEPLength 0"),
              std::string::npos);
    // Mending the APEP length first lets the next refusal show: two users, but a stream count for
    // one.
    mu.APEPLength[1] = 100;
    mu.NumSpaceTimeStreams.set_size(1, 1);
    EXPECT_NE(message([&] { ZD::wlanVHTData(ctx, two, mu, seeds({1}), y); }).find("NumSpaceTimeStreams has 1"),
              std::string::npos);
    ZD::wlanVHTConfig coding = vht("CBW20", 0, 100, "Turbo");
    // The PSDUs are drawn from a BCC configuration of the same size, so that working out their
    // length does not meet the unknown coding name and the refusal comes from the field itself.
    EXPECT_NE(message([&] { ZD::wlanVHTData(ctx, psdusOf(vht("CBW20", 0, 100), 1), coding, seeds({1}), y); })
                  .find("\"Turbo\""),
              std::string::npos);

    // Without data: an empty HT PSDU and the single-user VHT sounding PPDU.
    ZD::wlanHTData(ctx, column(std::vector<signed char>{}), ht(0, 0), 1, y);
    EXPECT_EQ(y.size(0), 0);
    ZD::wlanVHTConfig ndp = vht("CBW40", 0, 0);
    array<ZD::cell_wrap_10, 2> empty;
    empty.set_size(1, 1);
    // A sounding PPDU has no data symbols, but the result still has one column per antenna, so it
    // is 0 by 1.
    ZD::wlanVHTData(ctx, empty, ndp, seeds({1}), y);
    EXPECT_EQ(y.size(0), 0);
    EXPECT_EQ(y.size(1), 1);
}

// Two users at 80 MHz with 2 and 1 space-time streams: user 2 takes stream 3
// (antenna 3 under direct mapping) with the third cyclic shift, -200 ns, and
// its SERVICE field carries the CRC of the multi-user VHT-SIG-B layout.
TEST_F(DataFieldTest, SecondMultiUserUserTakesTheThirdStreamAndItsShift)
{
    // Stream counts are per user and add up to the three antennas: user 1 has streams 1 and 2,
    // user 2 has stream 3.
    ZD::wlanVHTConfig cfg = vht("CBW80", 0, 100);
    cfg.NumUsers = 2;
    cfg.NumTransmitAntennas = 3;
    cfg.NumSpaceTimeStreams.set_size(1, 2);
    cfg.NumSpaceTimeStreams[0] = 2;
    cfg.NumSpaceTimeStreams[1] = 1;
    cfg.MCS.set_size(1, 2);
    cfg.MCS[0] = 3;
    cfg.MCS[1] = 0;
    cfg.APEPLength.set_size(1, 2);
    cfg.APEPLength[0] = 300;
    cfg.APEPLength[1] = 100;
    const array<ZD::cell_wrap_10, 2> psdus = psdusOf(cfg, 21);
    ZD::wlanVHTData(ctx, psdus, cfg, seeds({35, 99}), y);
    ASSERT_EQ(y.size(1), 3);
    // The longest user sets the symbol count: user 1 needs 2422 bits at 936 per symbol, 3 symbols,
    // and user 2 needs 822 at 117, 8 symbols. The PSDUs from `psdusOf` are sized for the common
    // length.
    const int nsym = y.size(0) / 320;
    // Three streams share the unit power, hence the factor 3 under the root. Chain 2 is the third
    // antenna, counted from zero.
    const auto symbols = demodulate(y, 256, 64, 256 / std::sqrt(242.0 * 3), 2);
    const std::vector<int> pilots = {-103, -75, -39, -11, 11, 39, 75, 103};
    array<float, 3> soft;
    soft.set_size(nsym * 234, 1, 1);
    int bit = 0;
    for (int n = 0; n < nsym; ++n) {
        for (int k = -122; k <= 122; ++k) {
            if ((k >= -1 && k <= 1) || std::find(pilots.begin(), pilots.end(), k) != pilots.end()) continue;
            const double rotation = k < -64 ? 1.0 : -1.0;
            // 200 ns is 16 samples at 80 MHz, and a shift of -16 turns tone k by +2 pi 16 k / 256.
            // Tone 4 is turned by a quarter circle, which would move its BPSK point onto the
            // imaginary axis.
            const cd shift = std::exp(cd(0, -2 * M_PI * k * -16.0 / 256));
            const cd v = symbols[n][k + 128] / (rotation * shift);
            // User 1 sends 16-QAM, so a zero imaginary part also shows that none of its signal
            // reaches this antenna.
            EXPECT_NEAR(v.imag(), 0.0, 1e-9) << n << " " << k;
            soft[bit++] = v.real() > 0 ? 1.0F : 0.0F;
        }
    }
    array<float, 3> deinterleaved;
    ZD::wlanBCCDeinterleave(soft, 234, ZD::config::makeText("CBW80"), deinterleaved);
    // Descrambled with 99, the second seed. The first user's seed would not give back this PSDU.
    const std::vector<signed char> bits = decodeAndDescramble(flat(deinterleaved), 99);
    // A multi-user VHT-SIG-B at 80 MHz: LENGTH in 19 bits, then MCS 0 in 4.
    const std::vector<signed char> crc = standard::crc8(sigBBits(100, 19, {0, 0, 0, 0}));
    for (int i = 0; i < 8; ++i) EXPECT_EQ(bits[8 + i], crc[i]) << i;
    const std::vector<signed char> psdu(psdus[1].f1.begin(), psdus[1].f1.end());
    EXPECT_EQ(std::vector<signed char>(bits.begin() + 16, bits.begin() + 16 + psdu.size()), psdu);
}

// 160 MHz BPSK: the two 80 MHz segments each carry every other coded bit
// of a symbol (segment 1 the even ones, below the centre), interleaved on
// their own.
TEST_F(DataFieldTest, VhtAt160MHzSplitsEverySymbolIntoTwoSegments)
{
    const ZD::wlanVHTConfig cfg = vht("CBW160", 0, 200);
    const array<ZD::cell_wrap_10, 2> psdus = psdusOf(cfg, 31);
    ZD::wlanVHTData(ctx, psdus, cfg, seeds({77}), y);
    const int nsym = y.size(0) / 640;
    ASSERT_EQ(nsym, 7);  // ceil((1600 + 22) / 234)
    // Two segments of 242 tones make 484 occupied tones.
    const auto symbols = demodulate(y, 512, 128, 512 / std::sqrt(484.0));
    const std::vector<int> pilots = {-231, -203, -167, -139, -117, -89, -53, -25, 25, 53, 89, 117, 139, 167, 203, 231};
    // One sign per 20 MHz subchannel from the lowest up, the 80 MHz pattern twice. Tone k uses
    // entry (k + 256) / 64: -250 gives 0, -192 gives 1 and 6 gives 4.
    const double rotation[8] = {1, -1, -1, -1, 1, -1, -1, -1};
    array<float, 3> soft;
    soft.set_size(nsym * 234, 1, 2);
    int filled[2] = {0, 0};
    for (int n = 0; n < nsym; ++n) {
        for (int k = -250; k <= 250; ++k) {
            const int a = k < 0 ? -k : k;
            // Skips the gap from -5 to 5 at the centre and 127 to 129 on either side, the DC gaps
            // of the two segments. Each half keeps 121 + 121 tones, less eight pilots, so 234 data
            // tones.
            if (a < 6 || (a > 126 && a < 130) || std::find(pilots.begin(), pilots.end(), k) != pilots.end()) continue;
            const cd v = symbols[n][k + 256] / rotation[(k + 256) / 64];
            EXPECT_NEAR(v.imag(), 0.0, 1e-9) << n << " " << k;
            const int segment = k < 0 ? 0 : 1;
            // Each segment has its own write position, since the lower half of a symbol is read
            // completely before the upper half starts. The third index keeps the two apart for the
            // deinterleaver.
            soft.at(filled[segment]++, 0, segment) = v.real() > 0 ? 1.0F : 0.0F;
        }
    }
    ASSERT_EQ(filled[0], nsym * 234);
    ASSERT_EQ(filled[1], nsym * 234);
    array<float, 3> deinterleaved;
    ZD::wlanBCCDeinterleave(soft, 234, ZD::config::makeText("CBW160"), deinterleaved);
    array<float, 1> coded;
    coded.set_size(nsym * 468);
    for (int n = 0; n < nsym; ++n) {
        for (int k = 0; k < 234; ++k) {
            // Undoes the segment parser: within a symbol, bit k of the lower segment goes to place
            // 2k and bit k of the upper one to 2k + 1. This has to follow deinterleaving, because
            // the transmitter splits the bits first and interleaves each part afterwards.
            coded[n * 468 + 2 * k] = deinterleaved.at(n * 234 + k, 0, 0);
            coded[n * 468 + 2 * k + 1] = deinterleaved.at(n * 234 + k, 0, 1);
        }
    }
    const std::vector<signed char> bits = decodeAndDescramble(coded, 77);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(bits[i], 0) << i;
    const std::vector<signed char> psdu(psdus[0].f1.begin(), psdus[0].f1.end());
    EXPECT_EQ(std::vector<signed char>(bits.begin() + 16, bits.begin() + 16 + psdu.size()), psdu);
}

// Spatial mapping is linear and comes after the cyclic shifts, so a field
// mapped with the Fourier matrix W (W(s, t) = exp(-2 pi j s t / Ntx) / sqrt(Ntx))
// is, sample by sample, W applied to the directly mapped field: LDPC at 80 and
// 20 MHz, where the tone map is applied on the two different ways through.
TEST_F(DataFieldTest, FourierMappedFieldIsTheMatrixTimesTheDirectField)
{
    for (const char* bandwidth : {"CBW80", "CBW20"}) {
        ZD::wlanVHTConfig direct = vht(bandwidth, 5, 900, "LDPC");
        direct.NumSpaceTimeStreams[0] = 2;
        direct.NumTransmitAntennas = 2;
        ZD::wlanVHTConfig fourier = direct;
        ZD::config::assign(fourier.SpatialMapping, "Fourier");
        // One PSDU serves both fields, so the spatial mapping is the sole difference between them.
        const array<ZD::cell_wrap_10, 2> psdu = psdusOf(direct, 8);
        array<creal_T, 2> d, f;
        ZD::wlanVHTData(ctx, psdu, direct, seeds({3}), d);
        ZD::wlanVHTData(ctx, psdu, fourier, seeds({3}), f);
        ASSERT_EQ(d.size(0), f.size(0)) << bandwidth;
        ASSERT_EQ(f.size(1), 2) << bandwidth;
        const int n = d.size(0);
        for (int t = 0; t < 2; ++t) {
            for (int i = 0; i < n; ++i) {
                std::complex<double> want = 0.0;
                for (int st = 0; st < 2; ++st) {
                    // For two antennas the exponent -2 pi s t / 2 is -pi s t. Antenna 0 therefore
                    // gets (d0 + d1) / sqrt(2) and antenna 1 gets (d0 - d1) / sqrt(2).
                    const std::complex<double> w = std::polar(1.0 / std::sqrt(2.0), -M_PI * st * t);
                    want += w * std::complex<double>(d[st * n + i].re, d[st * n + i].im);
                }
                // Stops at the first sample that differs, which avoids thousands of messages. The
                // tolerance leaves room for rounding, as the two fields are computed in a
                // different order.
                ASSERT_NEAR(std::abs(std::complex<double>(f[t * n + i].re, f[t * n + i].im) - want), 0.0, 1e-12)
                    << bandwidth << " antenna " << t << " sample " << i;
            }
        }
    }
}

// One scratch serving every format in turn gives what a fresh one gives: no
// stage reads what an earlier PPDU left in a buffer.
TEST_F(DataFieldTest, ReusedScratchGivesWhatAFreshOneGives)
{
    // Uses two BCC encoders, so it leaves the scratch filled differently from the single-encoder
    // fields that follow.
    ZD::wlanHTConfig twoEncoders = ht(31, 1500);  // 40 MHz, four streams, Nes 2
    ZD::config::assign(twoEncoders.ChannelBandwidth, "CBW40");
    twoEncoders.NumSpaceTimeStreams = 4;
    twoEncoders.NumTransmitAntennas = 4;
    ZD::wlanHTConfig ldpc = ht(3, 200, "LDPC");
    ZD::wlanVHTConfig wide = vht("CBW160", 7, 2000);
    wide.NumSpaceTimeStreams[0] = 3;
    wide.NumTransmitAntennas = 3;
    ZD::wlanVHTConfig small = vht("CBW20", 2, 40, "LDPC");
    ZD::wlanVHTConfig twoStreams = vht("CBW80", 4, 600, "LDPC");  // another LDPC tone map, shifted streams
    twoStreams.NumSpaceTimeStreams[0] = 2;
    twoStreams.NumTransmitAntennas = 2;
    // The same but for one member each: guard interval, length (symbols) and streams.
    ZD::wlanVHTConfig shortGI = twoStreams;
    ZD::config::assign(shortGI.GuardInterval, "Short");
    ZD::wlanVHTConfig longer = twoStreams;
    longer.APEPLength[0] = 1400;
    ZD::wlanVHTConfig oneStream = twoStreams;
    oneStream.NumSpaceTimeStreams[0] = 1;
    oneStream.NumTransmitAntennas = 1;
    // HT fields that differ from the one before in one of symbol count (44,
    // 47, 44), streams and bandwidth, each of which changes the pilots.
    ZD::wlanHTConfig htOne = ht(7, 1500);
    ZD::wlanHTConfig htFewerSymbols = ht(7, 1400);
    // 22422 bits at 520 per symbol give 44 symbols, the same as 11222 at 260 for `htFewerSymbols`,
    // so between these two the symbol count does not change while the streams do.
    ZD::wlanHTConfig htTwoStreams = ht(15, 2800);
    htTwoStreams.NumSpaceTimeStreams = 2;
    htTwoStreams.NumTransmitAntennas = 2;
    // At 40 MHz, 23222 bits at 540 per symbol give just over 43 and so again 44 symbols; here the
    // bandwidth is what changes.
    ZD::wlanHTConfig htWide = ht(7, 2900);
    ZD::config::assign(htWide.ChannelBandwidth, "CBW40");
    ZD::wlanNonHTConfig legacy;
    legacy.init();
    legacy.MCS = 6;
    legacy.PSDULength = 300;
    // Then more symbols, then the same on two subchannels.
    ZD::wlanNonHTConfig legacyLonger = legacy;
    legacyLonger.PSDULength = 600;
    ZD::wlanNonHTConfig legacyWide = legacyLonger;
    legacyWide.set_ChannelBandwidth("CBW40");
    // The vectors hold eight bits per octet of the configuration they go with. These 12000 bits
    // serve both HT fields of 1500 octets.
    const array<signed char, 1> htBits = column(randomBits(12000, 1));
    const array<signed char, 1> htFewerBits = column(randomBits(11200, 4));
    const array<signed char, 1> htTwoStreamBits = column(randomBits(22400, 5));
    const array<signed char, 1> htWideBits = column(randomBits(23200, 6));
    const array<signed char, 1> ldpcBits = column(randomBits(1600, 2));
    const array<signed char, 1> legacyBits = column(randomBits(2400, 3));
    const array<signed char, 1> legacyLongerBits = column(randomBits(4800, 7));
    const array<ZD::cell_wrap_10, 2> widePsdu = psdusOf(wide, 4), smallPsdu = psdusOf(small, 5),
                                     twoStreamPsdu = psdusOf(twoStreams, 6), shortGIPsdu = psdusOf(shortGI, 7),
                                     longerPsdu = psdusOf(longer, 8), oneStreamPsdu = psdusOf(oneStream, 9);

    // The order is part of the test, since each run meets what the one before it left. Several
    // configurations return after a different one, so a change is tried in both directions, for
    // example from fewer symbols to more and back. The lambdas capture by reference and must not
    // outlive these locals.
    const std::vector<std::function<void(ZD::wlan::internal::DataFieldContext&, array<creal_T, 2>&)>> runs = {
        [&](auto& c, auto& out) { ZD::wlanVHTData(c, widePsdu, wide, seeds({9}), out); },
        [&](auto& c, auto& out) { ZD::wlanHTData(c, htBits, twoEncoders, 3, out); },
        [&](auto& c, auto& out) { ZD::wlanNonHTData(c, legacyBits, legacy, 44, out); },
        [&](auto& c, auto& out) { ZD::wlanNonHTData(c, legacyLongerBits, legacyLonger, 44, out); },
        [&](auto& c, auto& out) { ZD::wlanNonHTData(c, legacyLongerBits, legacyWide, 44, out); },
        [&](auto& c, auto& out) { ZD::wlanNonHTData(c, legacyLongerBits, legacyLonger, 44, out); },
        [&](auto& c, auto& out) { ZD::wlanVHTData(c, smallPsdu, small, seeds({2}), out); },
        [&](auto& c, auto& out) { ZD::wlanVHTData(c, twoStreamPsdu, twoStreams, seeds({7}), out); },
        [&](auto& c, auto& out) { ZD::wlanVHTData(c, shortGIPsdu, shortGI, seeds({7}), out); },
        [&](auto& c, auto& out) { ZD::wlanVHTData(c, longerPsdu, longer, seeds({7}), out); },
        [&](auto& c, auto& out) { ZD::wlanVHTData(c, oneStreamPsdu, oneStream, seeds({7}), out); },
        [&](auto& c, auto& out) { ZD::wlanVHTData(c, twoStreamPsdu, twoStreams, seeds({7}), out); },
        [&](auto& c, auto& out) { ZD::wlanVHTData(c, smallPsdu, small, seeds({2}), out); },
        [&](auto& c, auto& out) { ZD::wlanHTData(c, ldpcBits, ldpc, 5, out); },
        [&](auto& c, auto& out) { ZD::wlanHTData(c, htBits, twoEncoders, 3, out); },
        [&](auto& c, auto& out) { ZD::wlanHTData(c, htFewerBits, htFewerSymbols, 3, out); },
        [&](auto& c, auto& out) { ZD::wlanHTData(c, htBits, htOne, 3, out); },
        [&](auto& c, auto& out) { ZD::wlanHTData(c, htFewerBits, htFewerSymbols, 3, out); },
        [&](auto& c, auto& out) { ZD::wlanHTData(c, htTwoStreamBits, htTwoStreams, 3, out); },
        [&](auto& c, auto& out) { ZD::wlanHTData(c, htFewerBits, htFewerSymbols, 3, out); },
        [&](auto& c, auto& out) { ZD::wlanHTData(c, htWideBits, htWide, 3, out); },
        [&](auto& c, auto& out) { ZD::wlanHTData(c, htFewerBits, htFewerSymbols, 3, out); },
    };
    for (std::size_t i = 0; i < runs.size(); ++i) {
        array<creal_T, 2> reused, fresh;
        runs[i](ctx, reused);
        // A new scratch in each pass gives the reference result; the engine is the same for both.
        ZD::wlan::internal::DataFieldScratch own;
        ZD::wlan::internal::DataFieldContext freshCtx = ZD::wlan::internal::dataFieldContext(&engine, own);
        runs[i](freshCtx, fresh);
        ASSERT_EQ(reused.numel(), fresh.numel()) << i;
        for (int k = 0; k < fresh.numel(); ++k) {
            // Exact equality, without a tolerance: both runs must do the same arithmetic on the
            // same input, so even a difference in the last digit points to a value carried over.
            ASSERT_EQ(reused[k].re, fresh[k].re) << i << " " << k;
            ASSERT_EQ(reused[k].im, fresh[k].im) << i << " " << k;
        }
    }
}

// BPSK data tones of a 20 MHz HT/VHT field, ascending, as LLRs (bit 1 is +1).
std::vector<float> bpskLlrs(const array<creal_T, 2>& y, double scale)
{
    std::vector<float> llrs;
    for (const std::vector<cd>& symbol : demodulate(y, 64, 16, scale)) {
        for (int k = -28; k <= 28; ++k) {
            if (k == 0 || k == 7 || k == -7 || k == 21 || k == -21) continue;
            // The decoder takes a negative value as bit 1, while bit 1 is sent as +1, hence the
            // minus sign. The factor 10 makes the values confident, as there is no noise.
            llrs.push_back(static_cast<float>(-10.0 * symbol[k + 32].real()));
        }
    }
    return llrs;
}

// Works out the codeword layout (shortened, punctured and repeated bits) from the same parameters
// as the transmitter and decodes with it. A positive `nsymFixed` states the symbol count, as the
// VHT test does; zero lets it follow from the payload length, as for HT.
array<signed char, 1> ldpcDecode(ZD::wlan::internal::LdpcCodecCache& cache, const std::vector<float>& llrs,
                                 double ndbps, double npld, double nsymFixed)
{
    array<double, 2> payload, shortening, punctured, repeated;
    double ncbps, ncw, lldpc, nsym, avbits;
    const double rate = 0.5;
    if (nsymFixed > 0) {
        ZD::wlan::internal::getLDPCparameters(ndbps, rate, 1, npld, nsymFixed, payload, shortening, punctured,
                                              repeated, ncbps, ncw, lldpc, nsym, avbits);
    } else {
        ZD::wlan::internal::getLDPCparameters(ndbps, rate, 1, npld, payload, shortening, punctured, repeated,
                                              ncbps, ncw, lldpc, nsym, avbits);
    }
    // Checks that as many values were received as the layout expects. It is not an ASSERT because
    // those need a function that returns void.
    EXPECT_EQ(static_cast<double>(llrs.size()), avbits);
    array<signed char, 1> decoded;
    ZD::wlan::internal::wlanLDPCDecode(cache, llrs.data(), static_cast<int>(llrs.size()), payload, rate, ncw,
                                       lldpc, shortening, punctured, repeated, "bp", 1.0, 12, "early", decoded);
    return decoded;
}

// LDPC fields carry their codewords without interleaving (HT) or spread by
// the LDPC tone mapper of the standard (VHT, 20 MHz: D_TM = 4).
TEST_F(DataFieldTest, LdpcFieldsDecodeBackToServiceAndPsdu)
{
    const std::vector<signed char> psdu = randomBits(480, 8);
    // 480 PSDU bits and 16 SERVICE bits make a payload of 496. LDPC needs no tail, so the decoded
    // bits end with the PSDU.
    ZD::wlanHTData(ctx, column(psdu), ht(0, 60, "LDPC"), 45, y);
    array<signed char, 1> decoded =
        ldpcDecode(ctx.ldpc, bpskLlrs(y, 64 / std::sqrt(56.0)), 26, 8 * 60 + 16, 0);
    std::vector<signed char> bits = descramble(decoded, 45);
    ASSERT_EQ(bits.size(), 496u);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(bits[i], 0) << i;
    EXPECT_EQ(std::vector<signed char>(bits.begin() + 16, bits.end()), psdu);

    const ZD::wlanVHTConfig cfg = vht("CBW20", 0, 60, "LDPC");
    const array<ZD::cell_wrap_10, 2> psdus = psdusOf(cfg, 12);
    ZD::wlanVHTData(ctx, psdus, cfg, seeds({61}), y);
    const std::vector<float> received = bpskLlrs(y, 64 / std::sqrt(56.0));
    std::vector<float> llrs(received.size());
    for (std::size_t n = 0; n < received.size() / 52; ++n) {
        // Puts the tones back in codeword order. With distance 4, coded bit k was sent on data
        // tone 4 * (k % 13) + k / 13: bit 0 on tone 0, bit 1 on tone 4, bit 13 on tone 1 and bit
        // 51 on tone 51.
        for (int k = 0; k < 52; ++k) llrs[52 * n + k] = received[52 * n + 4 * (k % 13) + (4 * k) / 52];
    }
    array<double, 2> pad, length;
    double txTime, extra;
    const double nsym = cfg.validateMCSLengthTxTime(pad, length, txTime, extra);
    // The payload fills the symbols before any extra LDPC symbol, so that one is taken off for the
    // length, while the layout gets the full count.
    decoded = ldpcDecode(ctx.ldpc, llrs, 26, 26 * (nsym - extra), nsym);
    bits = descramble(decoded, 61);
    // One user at 20 MHz: LENGTH in 17 bits, then 1, 1, 1.
    const std::vector<signed char> crc = standard::crc8(sigBBits(60, 17, {1, 1, 1}));
    for (int i = 0; i < 8; ++i) EXPECT_EQ(bits[i], 0) << i;
    for (int i = 0; i < 8; ++i) EXPECT_EQ(bits[8 + i], crc[i]) << i;
    const std::vector<signed char> expected(psdus[0].f1.begin(), psdus[0].f1.end());
    EXPECT_EQ(std::vector<signed char>(bits.begin() + 16, bits.begin() + 16 + expected.size()), expected);
}


// Two streams (MCS 9, QPSK 1/2) on two antennas: stream 2 carries the odd
// coded bits, is interleaved with its frequency rotation, has the HT pilots of
// its stream and the cyclic shift of -400 ns (-8 samples).
TEST_F(DataFieldTest, HtTwoStreamsDecodeBackThroughBothAntennas)
{
    // The stream and antenna counts have to be raised to two by hand, because MCS 9 has two
    // spatial streams and `ht` leaves the counts at one.
    ZD::wlanHTConfig cfg = ht(9, 60);
    cfg.NumSpaceTimeStreams = 2;
    cfg.NumTransmitAntennas = 2;
    const std::vector<signed char> psdu = randomBits(480, 13);
    ZD::wlanHTData(ctx, column(psdu), cfg, 19, y);
    const int nsym = 5;  // ceil((480 + 16 + 6) / 104)
    ASSERT_EQ(y.size(0), nsym * 80);
    const std::vector<int> pilots = {-21, -7, 7, 21};
    // Each stream has its own pilot signs, so a swap of the two antennas would show here before
    // any decoding.
    const double psi[2][4] = {{1, 1, -1, -1}, {1, -1, -1, 1}};
    const double shift[2] = {0.0, -8.0};
    array<float, 2> soft;
    soft.set_size(nsym * 104, 2);
    for (int t = 0; t < 2; ++t) {
        const auto symbols = demodulate(y, 64, 16, 64 / std::sqrt(56.0 * 2), t);
        int bit = 0;
        for (int n = 0; n < nsym; ++n) {
            for (int k = -28; k <= 28; ++k) {
                if (k == 0) continue;
                // Removes the cyclic shift from pilots and data alike. For the second antenna tone
                // 4 is turned by half a circle, so its bits would all be inverted without this;
                // for the first the factor is 1.
                const cd v = symbols[n][k + 32] / std::exp(cd(0, -2 * M_PI * k * shift[t] / 64));
                const auto p = std::find(pilots.begin(), pilots.end(), k);
                if (p != pilots.end()) {
                    const int i = static_cast<int>(p - pilots.begin());
                    EXPECT_NEAR(v.real(), psi[t][(n + i) % 4] * standard::pilotPolarity(n + 3), 1e-9) << t << n;
                    continue;
                }
                soft.at(bit++, t) = v.real() > 0 ? 1.0F : 0.0F;
                soft.at(bit++, t) = v.imag() > 0 ? 1.0F : 0.0F;
            }
        }
    }
    array<float, 2> deinterleaved;
    // Column t is deinterleaved as stream t, which is how the second one gets its frequency
    // rotation undone.
    ZD::wlanBCCDeinterleave(soft, 104, "CBW20", deinterleaved);
    array<float, 1> coded;  // s = 1: coded bits alternate between the streams
    coded.set_size(2 * nsym * 104);
    for (int i = 0; i < nsym * 104; ++i) {
        coded[2 * i] = deinterleaved.at(i, 0);
        coded[2 * i + 1] = deinterleaved.at(i, 1);
    }
    const std::vector<signed char> bits = decodeAndDescramble(coded, 19);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(bits[i], 0) << i;
    // 5 symbols of 104 bits give 520; the PSDU takes places 16 to 495, and tail and pad follow.
    EXPECT_EQ(std::vector<signed char>(bits.begin() + 16, bits.begin() + 496), psdu);
}

// STBC with one spatial stream: antenna 1 carries the stream itself, antenna
// 2 its Alamouti companion (-conj of the next symbol, conj of the previous).
TEST_F(DataFieldTest, HtStbcSecondAntennaCarriesTheAlamoutiCompanion)
{
    // MCS 3 has one spatial stream, so two space-time streams turn STBC on.
    ZD::wlanHTConfig cfg = ht(3, 50);
    cfg.NumSpaceTimeStreams = 2;
    cfg.NumTransmitAntennas = 2;
    ZD::wlanHTData(ctx, column(randomBits(400, 17)), cfg, 23, y);
    const int nsym = y.size(0) / 80;
    // STBC works on pairs of symbols: 422 bits at 104 per symbol would need 5, which becomes 6.
    // The loop below reads symbol m + 1 and relies on the even count.
    ASSERT_EQ(nsym % 2, 0);
    const double scale = 64 / std::sqrt(56.0 * 2);
    const auto first = demodulate(y, 64, 16, scale, 0);
    const auto second = demodulate(y, 64, 16, scale, 1);
    for (int m = 0; m < nsym; m += 2) {
        for (int k = -28; k <= 28; ++k) {
            // Pilots are left out because the pairing applies to data tones; they follow their own
            // pattern on each stream.
            if (k == 0 || k == 7 || k == -7 || k == 21 || k == -21) continue;
            // The second antenna also carries the shift of -8 samples, which has to come off
            // before its tones can be compared with those of the first.
            const cd csd = std::exp(cd(0, -2 * M_PI * k * -8.0 / 64));
            // Within a pair the second antenna sends -conj of the later symbol first, so this sum
            // vanishes, and then conj of the earlier one, so the difference below does.
            EXPECT_NEAR(std::abs(second[m][k + 32] / csd + std::conj(first[m + 1][k + 32])), 0.0, 1e-9);
            EXPECT_NEAR(std::abs(second[m + 1][k + 32] / csd - std::conj(first[m][k + 32])), 0.0, 1e-9);
        }
    }
}

}  // namespace
