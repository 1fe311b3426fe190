#include "baseband/rx/data_he_eht/scrambler_recovery_eht.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "baseband/tx/data_eht/scramble_eht.h"

namespace {

using ZD::wlan::internal::ehtDescramble;
using ZD::wlan::internal::EhtScramblerRegister;
using ZD::wlan::internal::ehtScramblerInitialState;
using ZD::wlan::internal::ehtScramblerNumber;
using ZD::wlan::internal::ehtScramblerRegister;
using ZD::wlan::internal::ehtScrambleBits;

std::vector<signed char> sequenceOf(const EhtScramblerRegister& state, std::size_t n)
{
    std::vector<signed char> zeros(n, 0), out(n, 0);
    ehtDescramble(zeros, state, out);
    return out;
}

// The register x^11 + x^9 + 1 written out: s(k + 11) = s(k) XOR s(k + 2).
TEST(EhtScramblerRecovery, SequencesOfTheStandardsRecurrence)
{
    EhtScramblerRegister oldestOne{};
    oldestOne[0] = 1;
    EXPECT_EQ(sequenceOf(oldestOne, 16),
              (std::vector<signed char>{1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0}));
    EhtScramblerRegister ones;
    ones.fill(1);
    EXPECT_EQ(sequenceOf(ones, 16), (std::vector<signed char>{0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0}));
}

// Every one of the 2047 initial values of the transmitter: the first eleven
// scrambled zeros give back the whole 11-bit value, and descrambling with the
// recovered state returns the bits.
TEST(EhtScramblerRecovery, EveryTransmitStateIsRecoveredWhole)
{
    std::vector<signed char> bits(5000);
    for (std::size_t k = 0; k < bits.size(); ++k) bits[k] = static_cast<signed char>((k * 7 + k / 3) % 5 == 0);
    std::vector<signed char> scrambled(bits.size()), back(bits.size());
    for (int seed = 1; seed <= 2047; ++seed) {
        std::vector<signed char> service(bits);
        std::fill_n(service.begin(), 16, 0);
        ehtScrambleBits(service, static_cast<std::uint16_t>(seed), scrambled);
        const EhtScramblerRegister state = ehtScramblerRegister(std::span<const signed char, 11>(scrambled.data(), 11));
        ASSERT_EQ(ehtScramblerNumber(state), seed);
        ehtDescramble(scrambled, state, back);
        ASSERT_EQ(back, service) << seed;
    }
}

TEST(EhtScramblerRecovery, ZeroStatePeriodAndNamedForms)
{
    const signed char zeros[11] = {};
    double state[11];
    ehtScramblerInitialState(zeros, state);
    for (double s : state) EXPECT_EQ(s, 0.0);
    ZD::coder::array<signed char, 1> in, out;
    in.set_size(3);
    in[0] = 0;
    in[1] = 5;
    in[2] = -1;
    ZD::wlan::internal::ehtScramble(in, state, out);
    EXPECT_EQ(std::vector<signed char>(out.begin(), out.end()), (std::vector<signed char>{0, 1, 1}));

    EhtScramblerRegister some{};
    some[3] = some[7] = 1;
    const std::vector<signed char> seq = sequenceOf(some, 5000);
    for (std::size_t k = 2047; k < seq.size(); ++k) ASSERT_EQ(seq[k], seq[k - 2047]) << k;
}

}  // namespace
