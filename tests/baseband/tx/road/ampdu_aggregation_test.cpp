#include "baseband/tx/road/ampdu_aggregation.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

#include "framing_test_support.h"

namespace {

using framing_test::octetsOf;
using framing_test::oneUser;
using Octets = std::vector<std::uint8_t>;

Octets filled(int n, std::uint8_t first)
{
    Octets o(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) o[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(first + i);
    return o;
}

Octets cat(std::initializer_list<Octets> parts)
{
    Octets all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Delimiters as the 802.11 A-MPDU layout gives them: header octets, CRC-8, 0x4E.
struct DelimiterCase {
    FormatEnum format;
    int length;
    bool eof;
    Octets delimiter;
};

TEST(MpduDelimiter, HeaderCrcAndSignatureOfEachFormat)
{
    const DelimiterCase cases[] = {
        {FormatEnum::VHT, 0, true, {0x01, 0x00, 0x79, 0x4E}},
        {FormatEnum::VHT, 0, false, {0x00, 0x00, 0x14, 0x4E}},
        {FormatEnum::VHT, 100, true, {0x41, 0x06, 0xC9, 0x4E}},
        {FormatEnum::VHT, 100, false, {0x40, 0x06, 0xA4, 0x4E}},
        {FormatEnum::HT, 100, false, {0x40, 0x06, 0xA4, 0x4E}},
        {FormatEnum::HT, 100, true, {0x40, 0x06, 0xA4, 0x4E}},  // HT has no EOF bit
        {FormatEnum::HT, 1500, false, {0xC0, 0x5D, 0x1C, 0x4E}},
        {FormatEnum::VHT, 1500, true, {0xC1, 0x5D, 0x71, 0x4E}},
        {FormatEnum::VHT, 5004, false, {0xC4, 0x38, 0xB7, 0x4E}},
        {FormatEnum::HESU, 5000, false, {0x84, 0x38, 0xE3, 0x4E}},
    };
    ZuvevuriruZedudored engine;
    for (const auto& c : cases) {
        ZD::coder::array<unsigned char, 1> d;
        generateMPDUDelimiter(&engine, c.format, c.length, c.eof ? 1.0 : 0.0, d);
        EXPECT_EQ(octetsOf(d), c.delimiter) << "format " << int(c.format) << " length " << c.length;
    }
}

TEST(MpduDelimiter, LengthsTheHeaderCannotHoldAreRefused)
{
    ZuvevuriruZedudored engine;
    ZD::coder::array<unsigned char, 1> d;
    EXPECT_NO_THROW(generateMPDUDelimiter(&engine, FormatEnum::HT, 4095, 0, d));
    EXPECT_THROW(generateMPDUDelimiter(&engine, FormatEnum::HT, 4096, 0, d), std::invalid_argument);
    EXPECT_NO_THROW(generateMPDUDelimiter(&engine, FormatEnum::VHT, 16383, 0, d));
    EXPECT_THROW(generateMPDUDelimiter(&engine, FormatEnum::VHT, 16384, 0, d), std::invalid_argument);
}

struct AggregationCase {
    FormatEnum format;
    int mpdus;
    int mpduLength;
    Octets delimiter;  // the same for every subframe
    int expectedLength;
    bool lastPadded;
};

TEST(AmpduAggregation, SubframesOfDelimiterMpduAndBoundaryPadding)
{
    const AggregationCase cases[] = {
        {FormatEnum::VHT, 3, 101, {0x50, 0x06, 0xB1, 0x4E}, 324, true},
        {FormatEnum::HT, 3, 101, {0x50, 0x06, 0xB1, 0x4E}, 321, false},
        {FormatEnum::VHT, 2, 100, {0x40, 0x06, 0xA4, 0x4E}, 208, true},
        {FormatEnum::HT, 2, 100, {0x40, 0x06, 0xA4, 0x4E}, 208, false},
        {FormatEnum::VHT, 1, 100, {0x41, 0x06, 0xC9, 0x4E}, 104, true},
        {FormatEnum::HT, 1, 1500, {0xC0, 0x5D, 0x1C, 0x4E}, 1504, false},
    };
    ZuvevuriruZedudored engine;
    for (const auto& c : cases) {
        std::vector<Octets> mpdus;
        for (int k = 0; k < c.mpdus; ++k) mpdus.push_back(filled(c.mpduLength, static_cast<std::uint8_t>(16 * k)));
        ZD::coder::array<ZD::cell_wrap_1, 2> ampdus;
        ZD::coder::array<double, 1> lengths;
        generateAMPDUs(&engine, oneUser(mpdus), c.format, ampdus, lengths);
        ASSERT_EQ(ampdus.size(0), 1);
        ASSERT_EQ(lengths.size(0), 1);
        EXPECT_EQ(lengths[0], c.expectedLength);

        Octets expected;
        const int pad = (4 - (4 + c.mpduLength) % 4) % 4;
        for (int k = 0; k < c.mpdus; ++k) {
            const bool last = k == c.mpdus - 1;
            expected = cat({expected, c.delimiter, mpdus[static_cast<std::size_t>(k)],
                            (last && !c.lastPadded) ? Octets{} : Octets(static_cast<std::size_t>(pad), 0)});
        }
        EXPECT_EQ(octetsOf(ampdus[0].f1), expected) << "format " << int(c.format) << ", " << c.mpdus << " MPDUs";
    }
}

TEST(AmpduAggregation, SingleUserFormatsTakeTheFirstUserOnly)
{
    ZuvevuriruZedudored engine;
    auto users = oneUser({filled(10, 0)});
    auto two = oneUser({filled(20, 0)});
    ZD::coder::array<ZD::cell_wrap_9, 1> both;
    both.set_size(2);
    both[0] = users[0];
    both[1] = two[0];
    for (FormatEnum f : {FormatEnum::HT, FormatEnum::HESU, FormatEnum::EHTSU}) {
        ZD::coder::array<ZD::cell_wrap_1, 2> ampdus;
        ZD::coder::array<double, 1> lengths;
        generateAMPDUs(&engine, both, f, ampdus, lengths);
        EXPECT_EQ(ampdus.numel(), 1);
        EXPECT_EQ(lengths.size(0), 1);
    }
    ZD::coder::array<ZD::cell_wrap_1, 2> ampdus;
    ZD::coder::array<double, 1> lengths;
    generateAMPDUs(&engine, both, FormatEnum::VHT, ampdus, lengths);
    ASSERT_EQ(lengths.size(0), 2);
    EXPECT_EQ(lengths[0], 16);
    EXPECT_EQ(lengths[1], 24);
}

// MPDU values that are not whole octets are rounded (halves away from zero)
// and held to 0..255; a value that is not a number is 0.
TEST(AmpduAggregation, OctetValuesAreRoundedAndHeldToAnOctet)
{
    ZuvevuriruZedudored engine;
    const double values[] = {0.0, 255.0, 17.0, 2.5, 2.49, -0.4, -3.0, 255.4, 255.5, 300.0, 1e300,
                             std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::infinity()};
    const Octets expected = {0, 255, 17, 3, 2, 0, 0, 255, 255, 255, 255, 0, 0};
    auto users = oneUser({Octets(std::size(values), 0)});
    for (std::size_t i = 0; i < std::size(values); ++i) users[0].f1[0].f1[static_cast<int>(i)] = values[i];
    ZD::coder::array<ZD::cell_wrap_1, 2> ampdus;
    ZD::coder::array<double, 1> lengths;
    generateAMPDUs(&engine, users, FormatEnum::VHT, ampdus, lengths);
    const Octets got = octetsOf(ampdus[0].f1);
    ASSERT_EQ(got.size(), 4 + expected.size() + 3);
    EXPECT_EQ(Octets(got.begin() + 4, got.begin() + 4 + static_cast<std::ptrdiff_t>(expected.size())), expected);
}

TEST(AmpduAggregation, NoUserGivesAnEmptyListAndLengthZero)
{
    ZuvevuriruZedudored engine;
    ZD::coder::array<ZD::cell_wrap_1, 2> ampdus;
    ZD::coder::array<double, 1> lengths;
    generateAMPDUs(&engine, ZD::coder::array<ZD::cell_wrap_9, 1>{}, FormatEnum::VHT, ampdus, lengths);
    EXPECT_EQ(ampdus.numel(), 0);
    ASSERT_EQ(lengths.size(0), 1);
    EXPECT_EQ(lengths[0], 0.0);
}

TEST(PsduPadding, EofPaddingDelimitersThenZeroOctets)
{
    ZD::coder::array<ZD::cell_wrap_1, 2> ampdus;
    ampdus.set_size(1, 1);
    ampdus[0].f1.set_size(324);
    for (int i = 0; i < 324; ++i) ampdus[0].f1[i] = 0xAA;
    paddingAMPDUs2PSDULength(ampdus, 331.0);
    const Octets got = octetsOf(ampdus[0].f1);
    ASSERT_EQ(got.size(), 331u);
    EXPECT_EQ(Octets(got.begin() + 324, got.end()), (Octets{0x01, 0x00, 0x79, 0x4E, 0, 0, 0}));
    EXPECT_EQ(got[323], 0xAA);
}

TEST(PsduPadding, PerUserLengthsAndRefusedShortLengths)
{
    ZD::coder::array<ZD::cell_wrap_1, 2> ampdus;
    ampdus.set_size(2, 1);
    ampdus[0].f1.set_size(4);
    ampdus[1].f1.set_size(8);
    ZD::coder::array<double, 2> lengths;
    lengths.set_size(1, 2);
    lengths[0] = 12;
    lengths[1] = 7;  // shorter than its A-MPDU
    EXPECT_THROW(paddingAMPDUs2PSDULength(ampdus, lengths), std::invalid_argument);
    EXPECT_EQ(ampdus[0].f1.size(0), 4);  // nothing changed
    lengths[1] = 8;
    paddingAMPDUs2PSDULength(ampdus, lengths);
    EXPECT_EQ(ampdus[0].f1.size(0), 12);
    EXPECT_EQ(ampdus[1].f1.size(0), 8);
}

}  // namespace
