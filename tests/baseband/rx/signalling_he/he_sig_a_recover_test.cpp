// HE-SIG-A: the 4-bit check values the standard's CRC gives for known inputs,
// hand-encoded SU and MU fields (subfields placed as the HE-SIG-A1/A2 tables
// of the HE PHY lay them out) through the bit recovery and the
// interpretation, and the extended-range four-symbol form.
#include "baseband/rx/signalling_he/he_sig_a_recover.h"
#include "baseband/rx/signalling_he/sig_check_bits.h"

#include <gtest/gtest.h>

#include "baseband/config/formats/recovery_config_he.h"
#include "baseband/config/formats/config_text.h"
#include "baseband/fec/bcc/crc8_sig.h"
#include "tests/baseband/rx/signalling_he/sig_reference_coding.h"

namespace {

using sig_ref::Bits;

struct CrcCase {
    int length;
    signed char value;
    const char* check;
};

TEST(SigCheckBits, KnownInputsGiveTheStandardsCheckValues)
{
    const CrcCase cases[] = {{8, 0, "0000"},  {16, 0, "0010"}, {22, 0, "1011"},
                             {42, 0, "0001"}, {44, 0, "0110"}, {42, 1, "1000"}};
    for (const CrcCase& c : cases) {
        const Bits in(static_cast<std::size_t>(c.length), c.value);
        coder::array<signed char, 1> a;
        a.set_size(c.length);
        for (int i = 0; i < c.length; ++i) a[i] = in[static_cast<std::size_t>(i)];
        signed char crc[8];
        ZD::wlan::internal::wlanCRCGenerate(a, crc);
        EXPECT_EQ(sig_ref::textOf(Bits(crc, crc + 4)), c.check) << c.length << " bits of " << int(c.value);
        const Bits check = sig_ref::bitsOf(c.check);
        EXPECT_FALSE(ZD::wlan::internal::sigCheckFails(in.data(), c.length, check.data()));
        Bits wrong = check;
        wrong[3] ^= 1;
        EXPECT_TRUE(ZD::wlan::internal::sigCheckFails(in.data(), c.length, wrong.data()));
    }
}

// HE SU: beam change 1, DL, MCS 7, DCM 0, BSS colour 37, spatial reuse 5,
// 80 MHz, GI+LTF 2 (2x LTF, 1.6 us), 2 streams, TXOP 20, LDPC, extra symbol
// segment 1, STBC 0, beamformed 0, pre-FEC padding 2, PE disambiguity 0,
// Doppler 0. Bits 0-41 written out, the check bits from the CRC, tail 0.
Bits suBits()
{
    Bits b = sig_ref::bitsOf(
        "1"        // 0 format: HE SU
        "1"        // 1 beam change
        "0"        // 2 UL/DL
        "1110"     // 3-6 MCS 7
        "0"        // 7 DCM
        "101001"   // 8-13 BSS colour 37
        "1"        // 14 reserved
        "1010"     // 15-18 spatial reuse 5
        "01"       // 19-20 bandwidth 2 (80 MHz)
        "01"       // 21-22 GI+LTF 2
        "100"      // 23-25 NSTS 1 (two streams)
        "0010100"  // 26-32 TXOP 20
        "1"        // 33 coding LDPC
        "1"        // 34 LDPC extra symbol segment
        "0"        // 35 STBC
        "0"        // 36 beamformed
        "01"       // 37-38 pre-FEC padding factor 2
        "0"        // 39 PE disambiguity
        "1"        // 40 reserved
        "0");      // 41 Doppler
    const Bits crc = sig_ref::crc4(b);
    b.insert(b.end(), crc.begin(), crc.end());
    b.resize(52, 0);
    return b;
}

// The two-symbol HE-SIG-A of `bits` on 52 tones, noise-free and unit channel.
coder::array<creal32_T, 2> encode(const Bits& bits)
{
    const Bits coded = sig_ref::interleave52(sig_ref::convolve(bits));
    const std::vector<creal32_T> points = sig_ref::bpsk(coded);
    coder::array<creal32_T, 2> y;
    y.set_size(52, 2);
    for (int i = 0; i < 104; ++i) y[i] = points[static_cast<std::size_t>(i)];
    return y;
}

TEST(HESIGABitRecover, HandEncodedSUFieldDecodesAndInterprets)
{
    const Bits bits = suBits();
    coder::array<signed char, 1> out;
    coder::array<bool, 1> failed;
    ZD::wlanHESIGABitRecover(encode(bits), 0.0f, out, failed);
    ASSERT_EQ(out.numel(), 52);
    ASSERT_EQ(failed.numel(), 1);
    EXPECT_FALSE(failed[0]);
    for (int i = 0; i < 52; ++i) EXPECT_EQ(out[i], bits[static_cast<std::size_t>(i)]) << "bit " << i;

    ZD::wlanHERecoveryConfig cfg;
    coder::array<char, 2> cbw;
    ZD::config::assign(cbw, "CBW80");
    cfg.init(cbw, 1000.0);
    ASSERT_FALSE(cfg.interpretHESIGABits(out));
    EXPECT_TRUE(ZD::config::equals(cfg.ChannelBandwidth, "CBW80"));
    EXPECT_EQ(cfg.MCS, 7.0);
    EXPECT_EQ(cfg.BSSColor, 37.0);
    EXPECT_EQ(cfg.SpatialReuse, 5.0);
    EXPECT_EQ(cfg.GuardInterval, 1.6);
    EXPECT_EQ(cfg.HELTFType, 2.0);
    EXPECT_EQ(cfg.NumSpaceTimeStreams, 2.0);
    EXPECT_EQ(cfg.NumHELTFSymbols, 2.0);
    EXPECT_EQ(cfg.TXOPDuration, 20.0);
    EXPECT_TRUE(ZD::config::equals(cfg.ChannelCoding, "LDPC"));
    EXPECT_EQ(cfg.LDPCExtraSymbol, 1.0);
    EXPECT_EQ(cfg.PreFECPaddingFactor, 2.0);
    EXPECT_EQ(cfg.RUSize, 996.0);
}

TEST(HESIGABitRecover, FlippedCheckBitSetsTheFlag)
{
    for (int bit = 42; bit < 46; ++bit) {
        Bits bits = suBits();
        bits[static_cast<std::size_t>(bit)] ^= 1;
        coder::array<signed char, 1> out;
        coder::array<bool, 1> failed;
        ZD::wlanHESIGABitRecover(encode(bits), 0.01f, out, failed);
        ASSERT_EQ(failed.numel(), 1);
        EXPECT_TRUE(failed[0]) << "check bit " << bit;
        EXPECT_EQ(out[bit], bits[static_cast<std::size_t>(bit)]);
    }
}

TEST(HESIGABitRecover, ExtendedRangeRepetitionsDecodeLikeTwoSymbols)
{
    const Bits bits = suBits();
    const Bits coded = sig_ref::convolve(bits);
    const Bits interleaved = sig_ref::interleave52(coded);
    // Symbol 1 interleaved A1, symbol 2 its QBPSK repetition in coded order,
    // symbols 3 and 4 likewise for A2 (BPSK).
    coder::array<creal32_T, 3> y;
    y.set_size(52, 4, 1);
    for (int s = 0; s < 4; ++s) {
        const Bits& src = (s % 2 == 0) ? interleaved : coded;
        const Bits block(src.begin() + 52 * (s / 2), src.begin() + 52 * (s / 2 + 1));
        const std::vector<creal32_T> p = sig_ref::bpsk(block, s == 1);
        // One weak copy: the repetition rescues it.
        for (int k = 0; k < 52; ++k) {
            creal32_T v = p[static_cast<std::size_t>(k)];
            if (s == 0 && k % 5 == 0) v = {-0.2f * v.re, -0.2f * v.im};
            y[k + 52 * s] = v;
        }
    }
    coder::array<signed char, 1> out;
    coder::array<bool, 1> failed;
    ZD::b_wlanHESIGABitRecover(y, 0.5f, out, failed);
    ASSERT_EQ(out.numel(), 52);
    EXPECT_FALSE(failed[0]);
    for (int i = 0; i < 52; ++i) EXPECT_EQ(out[i], bits[static_cast<std::size_t>(i)]) << "bit " << i;
}

TEST(HESIGABitRecover, NoRowsGiveEmptyOutputs)
{
    coder::array<creal32_T, 2> y;
    y.set_size(0, 2);
    coder::array<signed char, 1> out;
    coder::array<bool, 1> failed;
    ZD::wlanHESIGABitRecover(y, 1.0f, out, failed);
    EXPECT_EQ(out.numel(), 0);
    EXPECT_EQ(failed.numel(), 0);
}

// HE MU, SIG-B compressed at 80 MHz with v users - 1 in bits 18-21.
Bits muBits(int users)
{
    Bits b(42, 0);
    sig_ref::put(b, 1, 3, 0);                                  // SIG-B MCS 0
    sig_ref::put(b, 15, 3, 2);                                 // 80 MHz
    sig_ref::put(b, 18, 4, static_cast<unsigned>(users - 1));  // MU-MIMO users
    b[22] = 1;                                                 // SIG-B compression
    sig_ref::put(b, 23, 2, 1);                                 // 2x LTF, 0.8 us
    sig_ref::put(b, 34, 3, 1);                                 // 2 HE-LTF symbols
    const Bits crc = sig_ref::crc4(b);
    b.insert(b.end(), crc.begin(), crc.end());
    b.resize(52, 0);
    return b;
}

TEST(HESIGABitRecover, CompressedMUFieldAt80MHzGivesTheFullBandCode)
{
    struct Case {
        int users;
        double code;
        double cc1, cc2;
    };
    for (const Case& c : {Case{6, 213.0, 3.0, 3.0}, Case{5, 212.0, 3.0, 2.0}}) {
        coder::array<signed char, 1> out;
        coder::array<bool, 1> failed;
        ZD::wlanHESIGABitRecover(encode(muBits(c.users)), 0.0f, out, failed);
        ASSERT_FALSE(failed[0]);
        ZD::wlanHERecoveryConfig cfg;
        coder::array<char, 2> cbw;
        ZD::config::assign(cbw, "CBW80");
        cfg.b_init(cbw, 1000.0);
        ASSERT_FALSE(cfg.interpretHESIGABits(out)) << c.users;
        EXPECT_EQ(cfg.SIGBCompression, 1.0);
        EXPECT_EQ(cfg.NumSIGBSymbols, -1.0);
        ASSERT_EQ(cfg.AllocationIndex.numel(), 1);
        EXPECT_EQ(cfg.AllocationIndex[0], c.code);
        ASSERT_EQ(cfg.NumUsersPerContentChannel.numel(), 2);
        EXPECT_EQ(cfg.NumUsersPerContentChannel[0], c.cc1);
        EXPECT_EQ(cfg.NumUsersPerContentChannel[1], c.cc2);
        EXPECT_EQ(cfg.HELTFType, 2.0);
        EXPECT_EQ(cfg.NumHELTFSymbols, 2.0);
    }
}

}  // namespace
