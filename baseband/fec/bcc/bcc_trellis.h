// The trellis of the rate-1/2, constraint-length-7 convolutional code with the
// generators 133 and 171 (octal). One table of 256 values in four rows of 64,
// each row indexed by the encoder state (the six previous input bits, the most
// recent in bit 5):
//   row 0: output symbol for input bit 0     row 2: next state for input bit 0
//   row 1: output symbol for input bit 1     row 3: next state for input bit 1
// For input bit u and state s the symbol is element u*64 + s and the next state
// element 128 + u*64 + s. A symbol's bit 1 is the first coded bit (generator 133),
// bit 0 the second (generator 171).
#pragma once

#include <array>

namespace ZD {

namespace trellis_detail {

constexpr int parity7(int v)
{
    v &= 0x7F;
    v ^= v >> 4;
    v ^= v >> 2;
    v ^= v >> 1;
    return v & 1;
}

constexpr std::array<signed char, 256> build()
{
    std::array<signed char, 256> t{};
    for (int u = 0; u < 2; ++u) {
        for (int s = 0; s < 64; ++s) {
            const int reg = (u << 6) | s;  // current input in bit 6
            const int a = parity7(reg & 0133);
            const int b = parity7(reg & 0171);
            t[static_cast<std::size_t>(u * 64 + s)] = static_cast<signed char>((a << 1) | b);
            t[static_cast<std::size_t>(128 + u * 64 + s)] = static_cast<signed char>((s >> 1) | (u << 5));
        }
    }
    return t;
}

}  // namespace trellis_detail

inline constexpr std::array<signed char, 256> bccTrellis = trellis_detail::build();

}  // namespace ZD
