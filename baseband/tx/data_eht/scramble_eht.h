// The scrambler of the EHT data field: the eleven-stage register
// x^11 + x^9 + 1, whose sequence (period 2047) is added modulo 2 to the bits.
// Cell i of the register starts with bit i of the initial state; each step
// sends out cell 8 XOR cell 10, shifts every cell up by one and puts that bit
// into cell 0. Scrambling twice with the same state gives the bits back.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace ZD::wlan::internal {

// The register's initial state from a value 1 .. 2047 (truncated); anything
// else, zero included (the register would stay at zero), is refused with
// std::invalid_argument naming the value.
std::uint16_t ehtScramblerState(double initialState);

// y(k) = (x(k) != 0) XOR sequence bit k. x and y have the same length and may
// be the same memory.
void ehtScrambleBits(std::span<const signed char> x, std::uint16_t state, std::span<signed char> y);

// One period of the sequence of the last initial state, kept by a caller that
// scrambles PPDU after PPDU.
struct EhtScramblerSequence {
    std::uint16_t state = 0;  // none yet: 0 is no initial state
    std::array<signed char, 2047> bits{};
};

// The same, the sequence taken from `kept` when it is that of `state`.
void ehtScrambleBits(std::span<const signed char> x, std::uint16_t state, EhtScramblerSequence& kept,
                     std::span<signed char> y);

}  // namespace ZD::wlan::internal
