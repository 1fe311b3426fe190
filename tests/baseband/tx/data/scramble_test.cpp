#include "baseband/tx/data/scramble.h"
#include "tests/baseband/tx/data/standard_sequences.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using ZD::coder::array;

using standard::bitsOf;

array<signed char, 1> zeros(int n)
{
    array<signed char, 1> a;
    a.set_size(n);
    for (signed char& b : a) b = 0;
    return a;
}

std::vector<signed char> values(const array<signed char, 1>& a) { return {a.begin(), a.end()}; }

TEST(ScrambleTest, AllOnesStateGivesTheStandardsSequenceRepeatedWithPeriod127)
{
    const std::vector<signed char> sequence = bitsOf(standard::kAllOnesScramblerSequence);
    ASSERT_EQ(sequence.size(), 127u);
    const unsigned char ones[7] = {1, 1, 1, 1, 1, 1, 1};
    array<signed char, 1> y;
    ZD::wlanScramble(zeros(300), ones, y);
    ASSERT_EQ(y.size(0), 300);
    for (int j = 0; j < 300; ++j) EXPECT_EQ(y[j], sequence[j % 127]) << j;

    ZD::wlanScramble(zeros(5), ones, y);
    EXPECT_EQ(values(y), std::vector<signed char>(sequence.begin(), sequence.begin() + 5));
}

// Long runs: the sequence goes on period after period across every length
// around the places where whole runs of periods start and end, with input
// bits that are set (any value not 0) flipping it.
TEST(ScrambleTest, LongRunsContinueThePeriodicSequence)
{
    const std::vector<signed char> sequence = bitsOf(standard::kAllOnesScramblerSequence);
    const unsigned char ones[7] = {1, 1, 1, 1, 1, 1, 1};
    for (const int n : {126, 127, 128, 2031, 2032, 2033, 2047, 4064, 4065, 12345}) {
        SCOPED_TRACE(n);
        array<signed char, 1> x = zeros(n);
        for (int j = 0; j < n; j += 7) x[j] = static_cast<signed char>(j % 3 == 0 ? 1 : -5);
        array<signed char, 1> y;
        ZD::wlanScramble(x, ones, y);
        ASSERT_EQ(y.size(0), n);
        int wrong = 0;
        for (int j = 0; j < n; ++j) wrong += y[j] != ((x[j] != 0 ? 1 : 0) ^ sequence[j % 127]);
        EXPECT_EQ(wrong, 0);
    }
}

TEST(ScrambleTest, SeedNinetyThreeAndStateConventions)
{
    const ZD::wlan::internal::ScramblerState state = ZD::wlan::internal::scramblerStateFromSeed(93);
    EXPECT_EQ(state, (ZD::wlan::internal::ScramblerState{1, 0, 1, 1, 1, 0, 1}));
    const unsigned char tx[7] = {1, 0, 1, 1, 1, 0, 1};
    const signed char rx[7] = {-1, 0, 5, 1, -128, 0, 127};  // non-zero elements are ones
    array<signed char, 1> a, b;
    ZD::wlanScramble(zeros(14), tx, a);
    EXPECT_EQ(values(a), bitsOf("01101100000110"));
    array<signed char, 1> input = zeros(200);
    for (int i = 0; i < 200; i += 3) input[i] = static_cast<signed char>(i % 2 ? 1 : 7);
    ZD::wlanScramble(input, tx, a);
    ZD::wlanScramble(input, rx, b);
    EXPECT_EQ(values(a), values(b));
    ZD::wlanScramble(a, tx, b);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(b[i], input[i] != 0 ? 1 : 0) << i;
}

TEST(ScrambleTest, EmptyInputAndZeroStateLeaveBitsAlone)
{
    const unsigned char none[7] = {0, 0, 0, 0, 0, 0, 0};
    array<signed char, 1> y;
    ZD::wlanScramble(zeros(0), none, y);
    EXPECT_EQ(y.size(0), 0);
    array<signed char, 1> x = zeros(4);
    x[1] = 3;
    ZD::wlanScramble(x, none, y);
    EXPECT_EQ(values(y), bitsOf("0100"));
}

TEST(ScrambleTest, SeedsThatLeaveTheRegisterAtZeroOrAreNoIntegersAreRefused)
{
    for (double seed : {0.0, 128.0, 256.0, 1280.0, -1.0, std::nan(""), 1e12}) {
        try {
            ZD::wlan::internal::scramblerStateFromSeed(seed);
            ADD_FAILURE() << "seed " << seed << " accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find("scrambler initial value"), std::string::npos) << e.what();
        }
    }
    try {
        ZD::wlan::internal::scramblerStateFromSeed(256);
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("256"), std::string::npos) << e.what();
    }
    EXPECT_EQ(ZD::wlan::internal::scramblerStateFromSeed(1)[6], true);
    EXPECT_EQ(ZD::wlan::internal::scramblerStateFromSeed(127 + 128)[0], true);
}

// The packed form gives the bits of the element form, bit j in bit j % 8 of
// byte j / 8, the last byte's bits past the end and the bytes past it left
// as they were, over lengths around the byte, period and run boundaries.
TEST(ScrambleTest, PackedBitsScrambledInPlaceAreTheScrambledBitsPacked)
{
    std::mt19937 random(17);
    for (const int n : {0, 1, 7, 8, 9, 15, 16, 17, 126, 127, 128, 2031, 2032, 2033, 2047, 4064, 4065, 12345}) {
        SCOPED_TRACE(n);
        ZD::wlan::internal::ScramblerState state{};
        while (std::find(state.begin(), state.end(), true) == state.end()) {
            for (bool& b : state) b = (random() & 1U) != 0;
        }
        std::vector<signed char> x(static_cast<std::size_t>(n));
        for (signed char& b : x) b = static_cast<signed char>(random() & 1U);
        std::vector<signed char> y(x.size());
        ZD::wlan::internal::scrambleBits(x, state, y);
        const std::size_t bytes = (x.size() + 7) / 8;
        std::vector<std::uint8_t> packed(bytes + 4, 0xA5);
        std::vector<std::uint8_t> expected(packed.size(), 0xA5);
        for (std::size_t k = 0; k < bytes; ++k) packed[k] = expected[k] = 0;
        if (n % 8 != 0) packed[bytes - 1] = expected[bytes - 1] = static_cast<std::uint8_t>(0xA5U << (n % 8));
        for (std::size_t j = 0; j < x.size(); ++j) {
            packed[j / 8] |= static_cast<std::uint8_t>(x[j] << (j % 8));
            expected[j / 8] |= static_cast<std::uint8_t>(y[j] << (j % 8));
        }
        ZD::wlan::internal::scramblePackedBits(packed.data(), x.size(), state);
        EXPECT_EQ(packed, expected);
    }
}

}  // namespace
