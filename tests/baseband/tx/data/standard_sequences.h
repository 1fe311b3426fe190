// Sequences of the standard as the transmit data-field tests write them out.
#pragma once

#include <string>
#include <vector>

namespace standard {

// The scrambler's 127-bit sequence from the all-ones state, as printed.
inline const char* const kAllOnesScramblerSequence =
    "00001110" "11110010" "11001001" "00000010" "00100110" "00101110" "10110110" "00001100"
    "11010100" "11100111" "10110100" "00101010" "11111010" "01010001" "10111000" "1111111";

inline std::vector<signed char> bitsOf(const std::string& text)
{
    std::vector<signed char> bits;
    for (char c : text) bits.push_back(static_cast<signed char>(c - '0'));
    return bits;
}

// Pilot polarity p(n) = 1 - 2 s(n mod 127).
inline double pilotPolarity(int n) { return kAllOnesScramblerSequence[n % 127] == '1' ? -1.0 : 1.0; }

// The SIG-field CRC-8: x^8 + x^2 + x + 1, preset ones, complemented, c7 first.
inline std::vector<signed char> crc8(const std::vector<signed char>& bits)
{
    unsigned r = 0xFF;
    for (signed char b : bits) {
        const unsigned top = (r >> 7) & 1u;
        r = (r << 1) & 0xFFu;
        if (top != static_cast<unsigned>(b)) r ^= 0x07u;
    }
    std::vector<signed char> out;
    for (int i = 7; i >= 0; --i) out.push_back(static_cast<signed char>(((~r) >> i) & 1u));
    return out;
}

}  // namespace standard
