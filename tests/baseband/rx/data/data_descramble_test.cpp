// The scrambler state found in SERVICE and the descrambling of a data field,
// on the worked example's first 144 DATA bits: scrambled (table G.16) they
// give the state 1011101 (seed 93) and the plain bits of table G.13.
#include "baseband/rx/data/data_descramble.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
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
    std::vector<signed char> psdu(128), service(8);
    EXPECT_EQ(descrambleDataField(scrambled, psdu, service), 93);
    EXPECT_EQ(service, std::vector<signed char>(plain.begin() + 8, plain.begin() + 16));
    EXPECT_EQ(psdu, std::vector<signed char>(plain.begin() + 16, plain.end()));
}

TEST(DataDescramble, CutExtendedOrLeftAsItIs)
{
    // An all-zero state (first seven bits 0) leaves the bits undescrambled.
    std::vector<signed char> decoded(40, 0);
    for (int i = 16; i < 40; ++i) decoded[static_cast<std::size_t>(i)] = static_cast<signed char>(i % 3 == 0);
    std::vector<signed char> psdu(24);
    EXPECT_EQ(descrambleDataField(decoded, psdu, {}), 0);
    EXPECT_EQ(psdu, std::vector<signed char>(decoded.begin() + 16, decoded.end()));

    // Fewer decoded bits than SERVICE and PSDU: the missing ones read as 0.
    std::vector<signed char> shortPsdu(16);
    descrambleDataField(std::vector<signed char>(20, 0), shortPsdu, {});
    EXPECT_EQ(shortPsdu, std::vector<signed char>(16, 0));

    // No PSDU.
    std::vector<signed char> none;
    EXPECT_EQ(descrambleDataField(std::vector<signed char>(16, 0), none, {}), 0);
}

// SERVICE and PSDU against the whole field descrambled in one run of the
// register, for decoded fields shorter than SERVICE, shorter than the field,
// as long and longer, under several states; values other than 0 and 1 count
// as 1.
TEST(DataDescramble, EqualsTheFieldDescrambledWhole)
{
    struct Case {
        std::size_t decoded, psdu;
        int seed;
    };
    const Case cases[] = {{10, 40, 93}, {16, 40, 1}, {30, 40, 127}, {56, 40, 93}, {80, 40, 45},
                          {16 + 8 * 1500, 8 * 1500, 71}, {16 + 8 * 1500 - 5, 8 * 1500, 2}, {200, 0, 93}};
    std::uint32_t lcg = 12345;
    for (const Case& c : cases) {
        ZD::wlan::internal::ScramblerState reg{};
        for (int i = 0; i < 7; ++i) reg[static_cast<std::size_t>(i)] = (c.seed >> (6 - i)) & 1;
        const std::size_t n = c.psdu + 16;
        std::vector<signed char> plain(n);
        for (std::size_t i = 16; i < n; ++i) {
            lcg = lcg * 1664525u + 1013904223u;
            plain[i] = static_cast<signed char>((lcg >> 24) % 3 == 0 ? 0 : (lcg >> 20) % 4 == 0 ? 1 : 5);
        }
        std::vector<signed char> field(n);
        ZD::wlan::internal::scrambleBits(plain, reg, field);
        std::vector<signed char> decoded(field.begin(), field.begin() + static_cast<std::ptrdiff_t>(std::min(n, c.decoded)));
        decoded.resize(c.decoded, 1);
        // What the receiver must give: the decoded bits cut or extended with
        // zeros to the field, descrambled in one run.
        std::vector<signed char> whole(decoded.begin(), decoded.begin() + static_cast<std::ptrdiff_t>(std::min(n, c.decoded)));
        whole.resize(n, 0);
        std::vector<signed char> first7(whole.begin(), whole.begin() + 7), state(7);
        scramblerInitialState(first7.data(), state.data());
        ZD::wlan::internal::ScramblerState found{};
        for (int i = 0; i < 7; ++i) found[static_cast<std::size_t>(i)] = state[static_cast<std::size_t>(i)] != 0;
        std::vector<signed char> expected(n);
        ZD::wlan::internal::scrambleBits(whole, found, expected);

        std::vector<signed char> psdu(c.psdu, 9), service(8, 9);
        const int seed = descrambleDataField(decoded, psdu, service);
        const std::string where = std::to_string(c.decoded) + " of " + std::to_string(n) + " bits";
        EXPECT_EQ(seed, scramblerSeed(state.data())) << where;
        if (c.decoded >= 7) {
            EXPECT_EQ(seed, c.seed) << where;
        }
        EXPECT_EQ(service, std::vector<signed char>(expected.begin() + 8, expected.begin() + 16)) << where;
        EXPECT_EQ(psdu, std::vector<signed char>(expected.begin() + 16, expected.end())) << where;
    }
}

}  // namespace
