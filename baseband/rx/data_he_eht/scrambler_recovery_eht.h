// The EHT data scrambler seen from the receiver: the register state read from
// the first eleven decoded bits (the scrambled zeros at the start of the
// SERVICE field) and the descrambling of the decoded bits with it. State
// element 0 is the register's oldest bit, element 10 its newest; read as a
// number with element 0 most significant, the state is the transmitter's
// initial value 1 .. 2047.
#pragma once

#include <array>
#include <span>

#include "baseband/numeric/coder_array.h"

namespace ZD::wlan::internal {

using EhtScramblerRegister = std::array<signed char, 11>;

// The state whose first eleven sequence bits are `received` (non-zero: 1).
EhtScramblerRegister ehtScramblerRegister(std::span<const signed char, 11> received);
// The state as the 11-bit number, element 0 most significant.
int ehtScramblerNumber(const EhtScramblerRegister& state);
// y = (x != 0) XOR the sequence of `state`; x and y may be the same memory.
void ehtDescramble(std::span<const signed char> x, const EhtScramblerRegister& state, std::span<signed char> y);

// Named forms: the state as eleven doubles.
void ehtScramblerInitialState(const signed char received[11], double state[11]);
void ehtScramble(const coder::array<signed char, 1>& bits, const double state[11], coder::array<signed char, 1>& out);

}  // namespace ZD::wlan::internal
