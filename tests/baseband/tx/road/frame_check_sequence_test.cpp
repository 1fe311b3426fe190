#include "baseband/tx/road/frame_check_sequence.h"

#include "baseband/tx/road/crc_objects.h"

#include <gtest/gtest.h>

#include "framing_test_support.h"

namespace {

using framing_test::bitsOf;
using framing_test::octetsOf;
using framing_test::textOctets;
using Octets = std::vector<std::uint8_t>;

struct FcsCase {
    Octets mpdu;
    Octets fcs;  // the IEEE 802.3 CRC-32, low octet first
};

TEST(FrameCheckSequence, AppendsTheCrc32OfTheOctetsLowOctetFirst)
{
    const FcsCase cases[] = {
        {textOctets("abc"), {0xC2, 0x41, 0x24, 0x35}},
        {textOctets("123456789"), {0x26, 0x39, 0xF4, 0xCB}},
        {{0x00}, {0x8D, 0xEF, 0x02, 0xD2}},
    };
    ZuvevuriruZedudored engine;
    for (const auto& c : cases) {
        ZD::coder::array<double, 2> out;
        append80211FCS(&engine, bitsOf(c.mpdu), out);
        const int n = static_cast<int>(c.mpdu.size()) * 8;
        ASSERT_EQ(out.size(0), n + 32);
        ASSERT_EQ(out.size(1), 1);
        EXPECT_EQ(octetsOf(out, 0, static_cast<int>(c.mpdu.size())), c.mpdu);
        EXPECT_EQ(octetsOf(out, n, 4), c.fcs);
    }
}

// The octet form: the worked examples, then lengths around the eight-octet
// steps and a full-size MPDU, each against the bit-serial form of the same octets.
TEST(FrameCheckSequence, OctetFormGivesTheBitSerialFcs)
{
    const FcsCase cases[] = {
        {textOctets("abc"), {0xC2, 0x41, 0x24, 0x35}},
        {textOctets("123456789"), {0x26, 0x39, 0xF4, 0xCB}},
        {{0x00}, {0x8D, 0xEF, 0x02, 0xD2}},
        {{}, {0x00, 0x00, 0x00, 0x00}},
    };
    MacFramingState state;
    for (const auto& c : cases) {
        std::uint8_t fcs[4];
        appendFCSOctets(state, c.mpdu, std::span<std::uint8_t, 4>(fcs));
        EXPECT_EQ(Octets(fcs, fcs + 4), c.fcs);
    }
    ZuvevuriruZedudored engine;
    for (const std::size_t n : {1u, 7u, 8u, 9u, 15u, 16u, 17u, 23u, 24u, 25u, 31u, 32u, 33u, 63u, 1500u, 4007u}) {
        Octets mpdu(n);
        for (std::size_t i = 0; i < n; ++i) mpdu[i] = static_cast<std::uint8_t>(i * 37 + 11 + (i >> 8));
        std::uint8_t fcs[4];
        appendFCSOctets(state, mpdu, std::span<std::uint8_t, 4>(fcs));
        ZD::coder::array<double, 2> serial;
        append80211FCS(&engine, bitsOf(mpdu), serial);
        EXPECT_EQ(Octets(fcs, fcs + 4), octetsOf(serial, static_cast<int>(n) * 8, 4)) << n << " octets";
    }
}

TEST(FrameCheckSequence, EmptyMpduGetsNoFcs)
{
    ZuvevuriruZedudored engine;
    ZD::coder::array<double, 1> none;
    ZD::coder::array<double, 2> out;
    append80211FCS(&engine, none, out);
    EXPECT_EQ(out.size(0), 0);
    EXPECT_EQ(out.size(1), 1);
}

TEST(FrameCheckSequence, OnlyTheLeastSignificantBitOfAnElementCounts)
{
    ZuvevuriruZedudored engine;
    auto bits = bitsOf(textOctets("abc"));
    for (int i = 0; i < bits.size(0); ++i) bits[i] += 2.0;  // 2 reads as 0, 3 as 1
    ZD::coder::array<double, 2> out;
    append80211FCS(&engine, bits, out);
    EXPECT_EQ(octetsOf(out, 24, 4), (Octets{0xC2, 0x41, 0x24, 0x35}));
    EXPECT_EQ(out[0], 1.0);  // 'a' = 0x61 starts with bit 1, written as 0/1
}

TEST(FrameCheckSequence, CheckAcceptsTheRightFcsAndRejectsEveryFlippedBit)
{
    ZuvevuriruZedudored engine;
    Octets mpdu = textOctets("123456789");
    mpdu.insert(mpdu.end(), {0x26, 0x39, 0xF4, 0xCB});
    auto bits = bitsOf(mpdu);
    EXPECT_EQ(checkFCS(&engine, bits), 0);
    for (int i = 0; i < bits.size(0); ++i) {
        bits[i] = 1.0 - bits[i];
        EXPECT_EQ(checkFCS(&engine, bits), -1) << "bit " << i;
        bits[i] = 1.0 - bits[i];
    }
    ZD::coder::array<signed char, 1> asInt8;
    asInt8.set_size(bits.size(0));
    for (int i = 0; i < bits.size(0); ++i) asInt8[i] = static_cast<signed char>(bits[i]);
    EXPECT_EQ(checkFCS(&engine, asInt8), 0);
    for (int i = 0; i < asInt8.size(0); ++i) {
        asInt8[i] = static_cast<signed char>(1 - asInt8[i]);
        EXPECT_EQ(checkFCS(&engine, asInt8), -1) << "int8 bit " << i;
        asInt8[i] = static_cast<signed char>(1 - asInt8[i]);
    }
}

// The octet-wise check of 0/1 bits takes MPDUs of any bit count, also those
// that end inside an octet, like the bit-serial FCS that closes them.
TEST(FrameCheckSequence, Int8CheckTakesBitCountsThatFillNoOctet)
{
    ZuvevuriruZedudored engine;
    for (const int n : {0, 1, 7, 9, 13, 64, 71, 200}) {
        ZD::coder::array<double, 1> bits;
        bits.set_size(n);
        for (int i = 0; i < n; ++i) bits[i] = static_cast<double>((i * 7 + i / 3) % 2);
        ZD::coder::array<double, 2> framed;
        append80211FCS(&engine, bits, framed);
        ZD::coder::array<signed char, 1> asInt8;
        asInt8.set_size(framed.numel());
        for (int i = 0; i < framed.numel(); ++i) asInt8[i] = static_cast<signed char>(framed[i]);
        if (n == 0) {
            EXPECT_EQ(checkFCS(&engine, asInt8), -1);  // nothing framed, nothing to check
            continue;
        }
        EXPECT_EQ(checkFCS(&engine, asInt8), 0) << n << " bits";
        asInt8[n / 2] = static_cast<signed char>(1 - asInt8[n / 2]);
        EXPECT_EQ(checkFCS(&engine, asInt8), -1) << n << " bits";
    }
}

// The int8 bit form against the bit-serial form of the same bits: lengths
// around its 64-bit runs, octets and single bits, with elements whose upper
// bits are set (only the lowest bit counts).
TEST(FrameCheckSequence, Int8BitFormGivesTheBitSerialFcs)
{
    for (const int n : {0, 1, 7, 8, 9, 63, 64, 65, 71, 72, 127, 128, 129, 200, 12032}) {
        std::vector<double> serial(static_cast<std::size_t>(n));
        std::vector<signed char> int8(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            const int bit = (i * 7 + i / 3 + i / 64) % 2;
            serial[static_cast<std::size_t>(i)] = bit;
            int8[static_cast<std::size_t>(i)] = static_cast<signed char>(bit + 2 * ((i * 29) % 128 - 64));
        }
        EXPECT_EQ(ZD::commcodegen::frameCheckSequence(std::span<const signed char>(int8)),
                  ZD::commcodegen::frameCheckSequence(std::span<const double>(serial)))
            << n << " bits";
    }
}

TEST(FrameCheckSequence, FewerThan32BitsNeverPassTheCheck)
{
    ZuvevuriruZedudored engine;
    EXPECT_EQ(checkFCS(&engine, bitsOf({0x00})), -1);
    EXPECT_EQ(checkFCS(&engine, ZD::coder::array<double, 1>{}), -1);
    ZD::coder::array<signed char, 1> short8;
    short8.set_size(31);
    for (int i = 0; i < 31; ++i) short8[i] = 1;
    EXPECT_EQ(checkFCS(&engine, short8), -1);
}

TEST(DelimiterCrc, DetectorAcceptsTheCrcOfTheHeaderAndRejectsADamagedOne)
{
    ZuvevuriruZedudored engine;
    ZD::coder::array<double, 1> header;
    EXPECT_EQ(checkDelimiterCRC(&engine, bitsOf({0x01, 0x00, 0x79}), header), 0.0);
    ASSERT_EQ(header.size(0), 16);
    EXPECT_EQ(octetsOf(header, 0, 2), (Octets{0x01, 0x00}));
    EXPECT_EQ(checkDelimiterCRC(&engine, bitsOf({0x40, 0x06, 0xA4}), header), 0.0);
    EXPECT_EQ(checkDelimiterCRC(&engine, bitsOf({0x01, 0x00, 0x78}), header), 1.0);
    EXPECT_EQ(checkDelimiterCRC(&engine, bitsOf({0x41, 0x00, 0x79}), header), 1.0);
}

}  // namespace
