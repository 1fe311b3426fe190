#include "baseband/rx/data_he_eht/scrambler_recovery_eht.h"

#include <cstdint>

#include "baseband/tx/data_eht/scramble_eht.h"

namespace ZD::wlan::internal {

EhtScramblerRegister ehtScramblerRegister(std::span<const signed char, 11> received)
{
    // The recurrence s(k + 11) = s(k) XOR s(k + 2) run backwards from
    // s(11 + j) = received j down to s(0) .. s(10).
    int s[22] = {};
    for (int j = 0; j < 11; ++j) s[11 + j] = received[static_cast<std::size_t>(j)] != 0 ? 1 : 0;
    for (int k = 10; k >= 0; --k) s[k] = s[k + 11] ^ s[k + 2];
    EhtScramblerRegister state{};
    for (int k = 0; k < 11; ++k) state[static_cast<std::size_t>(k)] = static_cast<signed char>(s[k]);
    return state;
}

int ehtScramblerNumber(const EhtScramblerRegister& state)
{
    int v = 0;
    for (signed char b : state) v = 2 * v + (b != 0 ? 1 : 0);
    return v;
}

void ehtDescramble(std::span<const signed char> x, const EhtScramblerRegister& state, std::span<signed char> y)
{
    // The transmit register keeps the oldest bit in its highest cell: the
    // state number is its cell word.
    ehtScrambleBits(x, static_cast<std::uint16_t>(ehtScramblerNumber(state)), y);
}

void ehtScramblerInitialState(const signed char received[11], double state[11])
{
    const EhtScramblerRegister r = ehtScramblerRegister(std::span<const signed char, 11>(received, 11));
    for (int k = 0; k < 11; ++k) state[k] = r[static_cast<std::size_t>(k)];
}

void ehtScramble(const coder::array<signed char, 1>& bits, const double state[11], coder::array<signed char, 1>& out)
{
    EhtScramblerRegister r{};
    for (int k = 0; k < 11; ++k) r[static_cast<std::size_t>(k)] = state[k] != 0.0 ? 1 : 0;
    const std::size_t n = static_cast<std::size_t>(bits.numel());
    if (out.data() != bits.data()) out.set_size(static_cast<int>(n));
    ehtDescramble(std::span<const signed char>(bits.data(), n), r, std::span<signed char>(out.data(), n));
}

}  // namespace ZD::wlan::internal
