// DSSS PPDUs of 1 and 2 Mbit/s against the standard's layout written out here:
// Barker chips, the scrambler z^-7 + z^-4 + 1, DBPSK/DQPSK turns and the
// header CRC example (1 Mbit/s, 1000 octets: CRC 80B7).
#include "baseband/tx/dsss/dsss_fields.h"
#include "baseband/tx/dsss/dsss_info.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace wi = ZD::wlan::internal;

namespace {

// Gives a 1-by-N character row, so the linear index runs through the text in order.
ZD::coder::array<char, 2> text(const std::string& s)
{
    ZD::coder::array<char, 2> t;
    t.set_size(1, static_cast<int>(s.size()));
    for (int i = 0; i < t.numel(); ++i) t[i] = s[static_cast<std::size_t>(i)];
    return t;
}

// The copy takes five characters of rate, so it must hold at least that many, as "1Mbps" and
// "2Mbps" do. init() comes first so that it cannot overwrite the fields set after it.
ZD::wlanNonHTConfig dsssConfig(const std::string& rate, const std::string& preamble, double psduLength,
                               bool lockedClocks = true)
{
    ZD::wlanNonHTConfig cfg;
    cfg.init();
    for (int i = 0; i < 5; ++i) cfg.DataRate[static_cast<std::size_t>(i)] = rate[static_cast<std::size_t>(i)];
    cfg.Preamble = text(preamble);
    cfg.PSDULength = psduLength;
    cfg.LockedClocks = lockedClocks;
    return cfg;
}

std::string str(const ZD::coder::array<char, 2>& t) { return std::string(t.data(), t.data() + t.numel()); }

// Lowest bit first, the order in which every header field but the CRC is sent: bitsOf(10, 8) gives
// 0 1 0 1 0 0 0 0.
std::vector<int> bitsOf(unsigned value, int n)
{
    std::vector<int> b;
    for (int i = 0; i < n; ++i) b.push_back((value >> i) & 1u);
    return b;
}

// The whole PPDU as the standard describes it, in one pass: SYNC, SFD, header
// with CRC, data; scrambled from the preamble's seed; DBPSK at 1 Mbit/s, DQPSK
// at 2 Mbit/s; every symbol times the Barker sequence.
std::vector<std::complex<double>> referencePpdu(bool shortPreamble, bool twoMbps, const std::vector<int>& psdu,
                                                unsigned crcValue, unsigned lengthValue, bool locked)
{
    // SYNC is 56 zeros for the short preamble and 128 ones for the long one, before scrambling.
    std::vector<int> bits(shortPreamble ? 56 : 128, shortPreamble ? 0 : 1);
    // The two start frame delimiters are bit reversals of each other: 0xF3A0 sent lowest bit first
    // is the pattern 0x05CF read highest bit first.
    for (int b : bitsOf(shortPreamble ? 0x05CF : 0xF3A0, 16)) bits.push_back(b);
    // SIGNAL counts the rate in steps of 100 kbit/s, so 10 stands for 1 Mbit/s and 20 for 2
    // Mbit/s.
    for (int b : bitsOf(twoMbps ? 20 : 10, 8)) bits.push_back(b);
    // SERVICE has only bit 2 set, the locked clocks flag, when locked is true.
    for (int b : bitsOf(locked ? 4 : 0, 8)) bits.push_back(b);
    for (int b : bitsOf(lengthValue, 16)) bits.push_back(b);
    // The CRC alone goes out highest bit first, so bitsOf cannot be used here.
    for (int i = 15; i >= 0; --i) bits.push_back((crcValue >> i) & 1);
    const std::size_t headerEnd = bits.size();
    // The header is 8 + 8 + 16 + 16 = 48 bits; the two limits later choose the modulation of each
    // bit.
    const std::size_t preambleEnd = headerEnd - 48;
    bits.insert(bits.end(), psdu.begin(), psdu.end());

    // The scrambler feeds back its own output, s_4 and s_7 being bits 3 and 6 of reg. With the
    // long seed the first SYNC bit gives 1 ^ 1 ^ 0 = 0 and reg becomes 0b0110110. The register is
    // seeded once and runs on through header and data, so fields built one by one must carry its
    // state across their borders.
    int reg = shortPreamble ? 0b1101100 : 0b0011011;  // bit k-1 holds s_k
    for (int& b : bits) {
        const int o = b ^ ((reg >> 3) & 1) ^ ((reg >> 6) & 1);
        reg = ((reg << 1) | o) & 0x7F;
        b = o;
    }

    const double pi = std::acos(-1.0);
    std::vector<std::complex<double>> chips;
    const int barker[11] = {1, -1, 1, 1, -1, 1, 1, 1, -1, -1, -1};
    // The phase is not reset between fields: the first header symbol turns from the last preamble
    // symbol, and the first data symbol from the last header symbol.
    double phase = 0.0;
    for (std::size_t i = 0; i < bits.size();) {
        // The preamble is sent one bit per symbol in both formats. The header takes pairs only
        // after a short preamble, while the data follows the rate.
        const bool pairs = i >= headerEnd ? twoMbps : (i >= preambleEnd && shortPreamble);
        if (pairs) {
            // A last bit without a partner makes no symbol.
            if (i + 1 >= bits.size()) break;
            const int d0 = bits[i], d1 = bits[i + 1];
            // The earlier bit of the pair is d0. The turns are Gray coded: 00 gives 0, 01 a
            // quarter turn, 11 a half turn and 10 three quarters.
            phase += (d0 == 0 ? (d1 == 0 ? 0.0 : pi / 2) : (d1 == 1 ? pi : 3 * pi / 2));
            i += 2;
        } else {
            phase += bits[i] * pi;
            i += 1;
        }
        for (int c : barker) chips.push_back(std::polar(1.0, phase) * static_cast<double>(c));
    }
    return chips;
}

// Appends the fields in the order given, which must be the order on air for the result to compare
// with referencePpdu.
std::vector<std::complex<double>> join(std::initializer_list<const ZD::coder::array<creal_T, 1>*> parts)
{
    std::vector<std::complex<double>> all;
    for (const auto* p : parts) {
        for (int i = 0; i < p->numel(); ++i) all.emplace_back((*p)[i].re, (*p)[i].im);
    }
    return all;
}

}  // namespace

// A long preamble and header take 192 symbols of 11 chips, 2112 in all; the short form takes 72 +
// 24 symbols, 1056 chips. An octet adds 88 chips at 1 Mbit/s and 44 at 2 Mbit/s, so 1000 octets
// after the long form at 1 Mbit/s make 90112. The expected length is the PSDU's duration in
// microseconds, not its octets: 3 octets at 2 Mbit/s give 12.
TEST(DsssInfo, FieldsChipCountsAndPreambleFixup)
{
    struct Case {
        const char* rate;
        const char* preamble;
        double octets;
        const char* preambleAfter;
        double chips;
        unsigned length;
    };
    const Case cases[] = {
        {"1Mbps", "Long", 1000, "Long", 90112, 8000},
        {"2Mbps", "Short", 1000, "Short", 45056, 4000},
        {"2Mbps", "Long", 1000, "Long", 2112 + 44 * 1000, 4000},
        {"1Mbps", "Short", 1000, "Long", 90112, 8000},
        {"2Mbps", "Short", 3, "Short", 1056 + 44 * 3, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rate) + " " + c.preamble);
        auto cfg = dsssConfig(c.rate, c.preamble, c.octets);
        signed char state[7], sfd[16], signal[8], service[8], length[16];
        ZD::coder::array<signed char, 1> sync;
        double chips = 0, us = 0;
        wi::dsssInfo(cfg, state, sync, sfd, signal, service, length, chips, us);
        // dsssInfo writes to the configuration: a short preamble asked for at 1 Mbit/s comes back
        // as "Long", and the counts below belong to that corrected choice.
        EXPECT_EQ(str(cfg.Preamble), c.preambleAfter);
        EXPECT_EQ(chips, c.chips);
        // Eleven chips last one microsecond.
        EXPECT_EQ(us, c.chips / 11);
        unsigned lengthValue = 0;
        for (int i = 0; i < 16; ++i) lengthValue |= static_cast<unsigned>(length[i]) << i;
        EXPECT_EQ(lengthValue, c.length);
        const bool shortPreamble = std::string(c.preambleAfter) == "Short";
        EXPECT_EQ(sync.numel(), shortPreamble ? 56 : 128);
        unsigned sfdValue = 0, signalValue = 0;
        for (int i = 0; i < 16; ++i) sfdValue |= static_cast<unsigned>(sfd[i]) << i;
        for (int i = 0; i < 8; ++i) signalValue |= static_cast<unsigned>(signal[i]) << i;
        EXPECT_EQ(sfdValue, shortPreamble ? 0x05CFu : 0xF3A0u);
        EXPECT_EQ(signalValue, std::string(c.rate) == "2Mbps" ? 20u : 10u);
        EXPECT_EQ(service[2], 1);
    }
}

TEST(DsssInfo, LengthBeyondSixteenBitsIsRefused)
{
    // LENGTH holds microseconds in 16 bits, at most 65535. At 8 microseconds an octet, 8192 octets
    // are one too many, while 8191 need 65528 and fit.
    auto cfg = dsssConfig("1Mbps", "Long", 8192);  // 65536 microseconds
    signed char state[7], sfd[16], signal[8], service[8], length[16];
    ZD::coder::array<signed char, 1> sync;
    double chips = 0, us = 0;
    EXPECT_THROW(wi::dsssInfo(cfg, state, sync, sfd, signal, service, length, chips, us), std::invalid_argument);
    cfg.PSDULength = 8191;
    EXPECT_NO_THROW(wi::dsssInfo(cfg, state, sync, sfd, signal, service, length, chips, us));
}

TEST(DsssPsk, DifferentialTurnsFromPhaseZero)
{
    ZD::coder::array<signed char, 1> bits;
    bits.set_size(4);
    // A one turns the phase by pi and a zero keeps it, starting from phase zero: -1, 1, 1, -1.
    const signed char dbpsk[4] = {1, 1, 0, 1};
    for (int i = 0; i < 4; ++i) bits[i] = dbpsk[i];
    ZD::coder::array<creal_T, 1> s;
    wi::dsssPSKModulate(bits, s);
    ASSERT_EQ(s.numel(), 4);
    const double re[4] = {-1, 1, 1, -1};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(s[i].re, re[i], 1e-12);
        EXPECT_NEAR(s[i].im, 0, 1e-12);
    }

    bits.set_size(7);
    // The pairs 01, 11, 10 add pi/2, pi and 3 pi/2, so the phase runs through pi/2, 3 pi/2 and pi,
    // which are i, -i and -1.
    const signed char dqpsk[7] = {0, 1, 1, 1, 1, 0, 1};  // the seventh bit is not sent
    for (int i = 0; i < 7; ++i) bits[i] = dqpsk[i];
    wi::b_dsssPSKModulate(bits, s);
    ASSERT_EQ(s.numel(), 3);
    const std::complex<double> expected[3] = {{0, 1}, {0, -1}, {-1, 0}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(s[i].re, expected[i].real(), 1e-12);
        EXPECT_NEAR(s[i].im, expected[i].imag(), 1e-12);
    }
}

TEST(DsssFields, HeaderCrcOfTheStandardExample)
{
    // SIGNAL 10, SERVICE with locked clocks, and 8000 microseconds for 1000 octets, each lowest
    // bit first.
    std::vector<int> header = bitsOf(10, 8);
    for (int b : bitsOf(4, 8)) header.push_back(b);
    for (int b : bitsOf(8000, 16)) header.push_back(b);
    signed char in[32], crc[16];
    for (int i = 0; i < 32; ++i) in[i] = static_cast<signed char>(header[static_cast<std::size_t>(i)]);
    wi::dsssHeaderCRC(in, crc);
    const signed char expected[16] = {1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 1, 0, 1, 1, 1};  // 80B7
    for (int i = 0; i < 16; ++i) EXPECT_EQ(crc[i], expected[i]) << "bit " << i;
}

// Each field is built by a call of its own, yet the joined chips must equal one pass over the
// whole PPDU. That holds only if scrambler state and phase continue across both borders.
TEST(DsssFields, ThreeFieldsJoinToOneModulationOfTheWholePpdu)
{
    struct Case {
        const char* rate;
        const char* preamble;
        int octets;
        std::size_t preambleChips, headerChips, dataChips;
    };
    const Case cases[] = {
        {"1Mbps", "Long", 1000, 1584, 528, 88000},
        {"2Mbps", "Long", 37, 1584, 528, 44 * 37},
        {"2Mbps", "Short", 37, 792, 264, 44 * 37},
        {"1Mbps", "Short", 1, 1584, 528, 88},  // the short preamble falls back to the long one
    };
    std::mt19937 rng(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rate) + " " + c.preamble + " " + std::to_string(c.octets));
        std::vector<int> psdu(static_cast<std::size_t>(8 * c.octets));
        for (int& b : psdu) b = static_cast<int>(rng() & 1u);
        ZD::coder::array<signed char, 1> psduBits;
        psduBits.set_size(static_cast<int>(psdu.size()));
        for (int i = 0; i < psduBits.numel(); ++i) psduBits[i] = static_cast<signed char>(psdu[static_cast<std::size_t>(i)]);

        auto cfg = dsssConfig(c.rate, c.preamble, c.octets);
        ZD::coder::array<creal_T, 1> preamble, header, data;
        wi::wlanDSSSPreamble(cfg, preamble);
        wi::wlanDSSSHeader(cfg, header);
        wi::wlanDSSSData(psduBits, cfg, data);
        EXPECT_EQ(static_cast<std::size_t>(preamble.numel()), c.preambleChips);
        EXPECT_EQ(static_cast<std::size_t>(header.numel()), c.headerChips);
        EXPECT_EQ(static_cast<std::size_t>(data.numel()), c.dataChips);

        // The header's CRC, computed from the fields as the standard lays them out.
        const bool shortPreamble = str(cfg.Preamble) == "Short";
        const bool twoMbps = std::string(c.rate) == "2Mbps";
        const unsigned lengthValue = twoMbps ? 4u * c.octets : 8u * c.octets;
        std::vector<int> headerBits = bitsOf(twoMbps ? 20 : 10, 8);
        for (int b : bitsOf(4, 8)) headerBits.push_back(b);
        for (int b : bitsOf(lengthValue, 16)) headerBits.push_back(b);
        // CRC-16 with polynomial 0x1021, started from all ones and fed in sending order; its ones'
        // complement is what the header carries.
        unsigned reg = 0xFFFF;
        for (int b : headerBits) {
            const unsigned top = (reg >> 15) & 1u;
            reg = (reg << 1) & 0xFFFF;
            if (top != static_cast<unsigned>(b)) reg ^= 0x1021;
        }
        const auto reference = referencePpdu(shortPreamble, twoMbps, psdu, ~reg & 0xFFFF, lengthValue, true);
        const auto joined = join({&preamble, &header, &data});
        ASSERT_EQ(joined.size(), reference.size());
        for (std::size_t i = 0; i < joined.size(); ++i) {
            // Stops at the first wrong chip, because one slip in scrambling or phase can spoil all
            // the chips after it.
            ASSERT_NEAR(std::abs(joined[i] - reference[i]), 0.0, 1e-9) << "chip " << i;
        }
    }
}

// The long seed scrambles the first SYNC bit, a one, to zero, so the first symbol has no turn and
// shows the bare chips.
TEST(DsssFields, LongPreambleStartsWithThePlainBarkerSequence)
{
    auto cfg = dsssConfig("1Mbps", "Long", 10);
    ZD::coder::array<creal_T, 1> preamble;
    wi::wlanDSSSPreamble(cfg, preamble);
    const double barker[11] = {1, -1, 1, 1, -1, 1, 1, 1, -1, -1, -1};
    for (int c = 0; c < 11; ++c) {
        EXPECT_NEAR(preamble[c].re, barker[c], 1e-12);
        EXPECT_NEAR(preamble[c].im, 0.0, 1e-12);
    }
}
