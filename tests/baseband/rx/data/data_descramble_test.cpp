// The scrambler state found in SERVICE and the descrambling of a data field,
// on the worked example's first 144 DATA bits: scrambled (table G.16) they
// give the state 1011101 (seed 93) and the plain bits of table G.13.
#include "baseband/rx/data/data_descramble.h"

#include <gtest/gtest.h>

#include <vector>

#include "baseband/tx/data/scramble.h"
#include "tests/baseband/fec/fec_test_support.h"

namespace {

using ZD::wlan::internal::descrambleDataField;
using ZD::wlan::internal::scramblerInitialState;
using ZD::wlan::internal::scramblerSeed;

TEST(DataDescramble, StateFromTheFirstSevenBits)
{
    const signed char decoded[7] = {0, 1, 1, 0, 1, 1, 0};
    signed char state[7];
    scramblerInitialState(decoded, state);
    EXPECT_EQ(std::vector<signed char>(state, state + 7), (std::vector<signed char>{1, 0, 1, 1, 1, 0, 1}));
    EXPECT_EQ(scramblerSeed(state), 93);

    // Every non-zero state: the scrambler's first seven bits give it back.
    for (int seed = 1; seed < 128; ++seed) {
        ZD::wlan::internal::ScramblerState reg{};
        for (int i = 0; i < 7; ++i) reg[static_cast<std::size_t>(i)] = (seed >> (6 - i)) & 1;
        std::vector<signed char> zeros(7, 0), sequence(7);
        ZD::wlan::internal::scrambleBits(zeros, reg, sequence);
        scramblerInitialState(sequence.data(), state);
        ASSERT_EQ(scramblerSeed(state), seed);
    }
}

TEST(DataDescramble, WorkedExampleFirstBits)
{
    const std::vector<signed char> scrambled = fec_test::readBitTable("G16.txt");
    const std::vector<signed char> plain = fec_test::readBitTable("G13.txt");
    ASSERT_EQ(scrambled.size(), 144u);
    ASSERT_EQ(plain.size(), 144u);
    std::vector<signed char> psdu(128), service(8), work(144);
    EXPECT_EQ(descrambleDataField(scrambled, work, psdu, service), 93);
    EXPECT_EQ(service, std::vector<signed char>(plain.begin() + 8, plain.begin() + 16));
    EXPECT_EQ(psdu, std::vector<signed char>(plain.begin() + 16, plain.end()));
}

TEST(DataDescramble, CutExtendedOrLeftAsItIs)
{
    // An all-zero state (first seven bits 0) leaves the bits undescrambled.
    std::vector<signed char> decoded(40, 0);
    for (int i = 16; i < 40; ++i) decoded[static_cast<std::size_t>(i)] = static_cast<signed char>(i % 3 == 0);
    std::vector<signed char> psdu(24), work(40);
    EXPECT_EQ(descrambleDataField(decoded, work, psdu, {}), 0);
    EXPECT_EQ(psdu, std::vector<signed char>(decoded.begin() + 16, decoded.end()));

    // Fewer decoded bits than SERVICE and PSDU: the missing ones read as 0.
    std::vector<signed char> shortPsdu(16);
    std::vector<signed char> longWork(32);
    descrambleDataField(std::vector<signed char>(20, 0), longWork, shortPsdu, {});
    EXPECT_EQ(shortPsdu, std::vector<signed char>(16, 0));

    // No PSDU.
    std::vector<signed char> none;
    std::vector<signed char> serviceWork(16);
    EXPECT_EQ(descrambleDataField(std::vector<signed char>(16, 0), serviceWork, none, {}), 0);
    EXPECT_THROW(descrambleDataField(decoded, std::span<signed char>(work.data(), 10), psdu, {}),
                 std::invalid_argument);
}

}  // namespace
