#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "baseband/engine/zuvevuriru_zedudored.h"
#include "baseband/rx/aggregation/ampdu_deaggregate.h"

namespace {

using Octets = std::vector<std::uint8_t>;

// Delimiters written out as the aggregation layout gives them (EOF b0,
// length b2..b15, CRC-8 b16..b23, signature 0x4E).
const Octets kHT100 = {0x40, 0x06, 0xA4, 0x4E};      // length 100
const Octets kVHT100EOF = {0x41, 0x06, 0xC9, 0x4E};  // length 100, EOF
const Octets kEOFPadding = {0x01, 0x00, 0x79, 0x4E};
const Octets kZeroLength = {0x00, 0x00, 0x14, 0x4E};

Octets payload(std::size_t n, std::uint8_t first)
{
    Octets o(n);
    for (std::size_t i = 0; i < n; ++i) o[i] = static_cast<std::uint8_t>((first + i) % 0x4D);  // never 0x4E
    return o;
}

Octets cat(std::initializer_list<Octets> parts)
{
    Octets o;
    for (const Octets& p : parts) o.insert(o.end(), p.begin(), p.end());
    return o;
}

// A delimiter announcing `length` octets (the CRC is the one the walk checks).
Octets delimiter(std::size_t length, bool eof)
{
    Octets d = {static_cast<std::uint8_t>((length & 15) << 4 | ((length >> 12) & 3) << 2 | (eof ? 1 : 0)),
                static_cast<std::uint8_t>((length >> 4) & 0xFF), 0, 0x4E};
    // CRC-8 of the 16 header bits, x^8 + x^2 + x + 1, ones' complement, sent MSB first.
    unsigned c = 0xFF;
    for (int k = 0; k < 16; ++k) {
        const unsigned bit = (d[k / 8] >> (k % 8)) & 1U;
        const unsigned top = ((c >> 7) & 1U) ^ bit;
        c = ((c << 1) & 0xFF) ^ (top ? 0x07 : 0);
    }
    c = ~c & 0xFF;
    unsigned r = 0;
    for (int j = 0; j < 8; ++j) r |= ((c >> (7 - j)) & 1U) << j;
    d[2] = static_cast<std::uint8_t>(r);
    return d;
}

struct Found {
    ZD::wlanMACDecodeStatus status;
    std::vector<MPDUExtent> mpdus;
};

Found walk(const Octets& o, DelimiterVariant v)
{
    ZuvevuriruZedudored engine;
    Found f;
    f.status = deaggregateAMPDU(macFramingState(&engine), o, v, f.mpdus);
    return f;
}

TEST(AMPDUDeaggregate, CRCOfWrittenDelimitersMatchesTheStandardExamples)
{
    EXPECT_EQ(delimiter(100, false), kHT100);
    EXPECT_EQ(delimiter(100, true), kVHT100EOF);
    EXPECT_EQ(delimiter(0, true), kEOFPadding);
    EXPECT_EQ(delimiter(0, false), kZeroLength);
}

struct Case {
    const char* name;
    Octets psdu;
    DelimiterVariant variant;
    ZD::wlanMACDecodeStatus status;
    std::vector<MPDUExtent> mpdus;  // offset, length, flagged
};

TEST(AMPDUDeaggregate, Walks)
{
    const Octets damaged = {0x40, 0x06, 0xA5, 0x4E};  // CRC octet changed
    const Octets p20 = payload(20, 1);
    const Octets p100 = payload(100, 3);
    const Octets ht2 = cat({kHT100, p100, delimiter(20, false), p20});
    const std::vector<Case> cases = {
        {"17 octets", Octets(17, 0), DelimiterVariant::HT, kPSDUTooShort, {}},
        {"18 zeros", Octets(18, 0), DelimiterVariant::HT, kNoMPDUFound, {}},
        {"one HT MPDU", cat({kHT100, p100}), DelimiterVariant::HT, 0, {{4, 100, false}}},
        {"two HT MPDUs", ht2, DelimiterVariant::HT, 0, {{4, 100, false}, {108, 20, false}}},
        {"VHT stops after a single EOF MPDU", cat({kVHT100EOF, p100, kHT100, p100}), DelimiterVariant::VHT, 0,
         {{4, 100, false}}},
        {"HE goes on to the EOF padding", cat({kVHT100EOF, p100, delimiter(20, true), p20, kEOFPadding, kHT100, p100}),
         DelimiterVariant::HEEHT, 0, {{4, 100, false}, {108, 20, false}}},
        {"zero-length delimiters are skipped", cat({kZeroLength, kZeroLength, kHT100, p100}), DelimiterVariant::HT, 0,
         {{12, 100, false}}},
        {"zero-length with EOF stops the 14-bit walk", cat({kEOFPadding, kHT100, p100}), DelimiterVariant::VHT,
         kNoMPDUFound, {}},
        {"HT skips a zero-length EOF delimiter", cat({kEOFPadding, kHT100, p100}), DelimiterVariant::HT, 0,
         {{8, 100, false}}},
        {"damaged delimiter salvaged before an intact one", cat({damaged, p20, delimiter(20, false), p20}),
         DelimiterVariant::HT, 0, {{4, 20, true}, {28, 20, false}}},
        {"only a salvaged MPDU", cat({damaged, p20}), DelimiterVariant::HT, kEveryDelimiterFailed, {{4, 20, true}}},
        {"12 octets are too few to salvage", cat({damaged, payload(12, 1), kHT100, p100}), DelimiterVariant::HT, 0,
         {{20, 100, false}}},
        {"length past the end", cat({delimiter(200, false), payload(150, 1)}), DelimiterVariant::HT,
         kLastMPDUTruncated, {{4, 150, false}}},
        {"14-bit length", cat({delimiter(5000, false), payload(5000, 1)}), DelimiterVariant::VHT, 0,
         {{4, 5000, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Found f = walk(c.psdu, c.variant);
        EXPECT_EQ(f.status, c.status);
        ASSERT_EQ(f.mpdus.size(), c.mpdus.size());
        for (std::size_t i = 0; i < c.mpdus.size(); ++i) {
            EXPECT_EQ(f.mpdus[i].offset, c.mpdus[i].offset);
            EXPECT_EQ(f.mpdus[i].length, c.mpdus[i].length);
            EXPECT_EQ(f.mpdus[i].delimiterFailed, c.mpdus[i].delimiterFailed);
        }
    }
}

TEST(AMPDUDeaggregate, NamedFormsGiveHexTextAndMask)
{
    ZuvevuriruZedudored engine;
    const Octets damaged = {0x40, 0x06, 0xA5, 0x4E};
    const Octets psdu = cat({damaged, payload(20, 1), kHT100, payload(100, 3)});
    coder::array<signed char, 1> bits;
    bits.set_size(static_cast<int>(psdu.size() * 8 + 5));  // trailing bits are ignored
    for (int k = 0; k < bits.numel(); ++k) {
        bits[k] = k < static_cast<int>(psdu.size() * 8) ? static_cast<signed char>((psdu[k / 8] >> (k % 8)) & 1) : 1;
    }
    coder::array<ZD::cell_wrap_211, 2> mpdus;
    coder::array<bool, 2> mask;
    EXPECT_EQ(wlanAMPDUDeaggregate_mod(&engine, bits, mpdus, mask), 0);
    ASSERT_EQ(mpdus.size(1), 2);
    ASSERT_EQ(mask.size(1), 2);
    EXPECT_TRUE(mask[0]);
    EXPECT_FALSE(mask[1]);
    ASSERT_EQ(mpdus[1].f1.size(0), 100);
    EXPECT_EQ(mpdus[1].f1[0], '0');  // first payload octet 3
    EXPECT_EQ(mpdus[1].f1[100], '3');

    coder::array<double, 2> values;
    values.set_size(1, 3);
    values[0] = 0;
    values[1] = 171;
    values[2] = 255;
    coder::array<char, 2> text;
    fastDec2Hex(&engine, values, text);
    ASSERT_EQ(text.size(0), 3);
    const std::string rows = {text[0], text[3], text[1], text[4], text[2], text[5]};
    EXPECT_EQ(rows, "00ABFF");
    EXPECT_EQ(b_wlanAMPDUDeaggregate_mod(&engine, bits, mpdus, mask), 0);
    EXPECT_EQ(c_wlanAMPDUDeaggregate_mod(&engine, bits, mpdus, mask), 0);
}

// PSDU bits are sent least significant bit first: the delimiter signature
// 0x4E = 0100 1110 arrives as 0,1,1,1,0,0,1,0. Any value other than 0 is a 1;
// bits that fill no octet are dropped.
TEST(PsduBitsToOctets, PacksEachOctetLeastSignificantBitFirst)
{
    struct Case {
        std::vector<signed char> bits;
        Octets octets;
    };
    const Case cases[] = {
        {{0, 1, 1, 1, 0, 0, 1, 0}, {0x4E}},
        {{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, {0x01, 0x80}},
        {{1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 0}, {0xFF}},
        {{2, -1, 0, 127, -128, 0, 0, 64}, {0x9B}},
        {{1, 0, 1}, {}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        ZD::coder::array<signed char, 1> bits;
        bits.set_size(static_cast<int>(c.bits.size()));
        for (int i = 0; i < bits.numel(); ++i) bits[i] = c.bits[static_cast<std::size_t>(i)];
        Octets octets = {0xAA, 0xAA, 0xAA};
        psduBitsToOctets(bits, octets);
        EXPECT_EQ(octets, c.octets) << c.bits.size() << " bits";
    }
}

}  // namespace
