// The data scrambler: the sequence of the seven-stage register x^7 + x^4 + 1,
// added modulo 2 to the bits. Scrambling twice with the same state gives the
// bits back, so the same routine descrambles.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "baseband/numeric/coder_array.h"

namespace ZD {

namespace wlan::internal {

// Seven register stages, element 0 the stage x7 that leaves next, element 6
// the stage x1 that takes each new bit.
using ScramblerState = std::array<bool, 7>;

// y(j) = (x(j) != 0) XOR sequence bit j; the 127-bit period is generated once.
// x and y have the same length and may be the same memory.
void scrambleBits(std::span<const signed char> x, const ScramblerState& state,
                  std::span<signed char> y);

// The same on n packed bits in place, bit j in bit j % 8 of byte j / 8: the
// bits of the last byte past the end are left as they are.
void scramblePackedBits(std::uint8_t* packed, std::size_t n, const ScramblerState& state);

// The seven state bits of an initial value, bit 6 first. Throws
// std::invalid_argument for a value that is not a finite number in 0..2^31 or
// whose seven low bits are all zero: the register must start non-zero.
ScramblerState scramblerStateFromSeed(double initialValue);
// The same check on a state formed otherwise; `initialValue` names it.
void requireNonZeroScramblerState(const ScramblerState& state, double initialValue);

}  // namespace wlan::internal

// Transmit form: seven state elements, zero meaning 0 and anything else 1.
void wlanScramble(const coder::array<signed char, 1>& x, const unsigned char state[7],
                  coder::array<signed char, 1>& y);
// Receive form.
void wlanScramble(const coder::array<signed char, 1>& x, const signed char state[7],
                  coder::array<signed char, 1>& y);

}  // namespace ZD
