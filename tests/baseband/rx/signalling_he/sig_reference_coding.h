// Reference coding of the HE and EHT signalling fields, written from the
// standard's definitions for the tests: the SIG CRC-8 shift register
// (x^8 + x^2 + x + 1, preset to ones, complemented, first four bits kept),
// the K = 7 convolutional code with generators 133 and 171 (octal), the
// 52-bit SIG interleaver (13 columns, 4 rows) and BPSK (0 -> -1, 1 -> +1).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "baseband/numeric/complex_types.h"

namespace sig_ref {

using Bits = std::vector<signed char>;

inline Bits bitsOf(const std::string& text)
{
    Bits b;
    for (char c : text) {
        if (c == '0' || c == '1') b.push_back(static_cast<signed char>(c - '0'));
    }
    return b;
}

inline std::string textOf(const Bits& b)
{
    std::string s;
    for (signed char v : b) s.push_back(static_cast<char>('0' + v));
    return s;
}

// The four check bits of `bits`.
inline Bits crc4(const Bits& bits)
{
    unsigned reg = 0xFF;
    for (signed char b : bits) {
        const unsigned top = (reg >> 7) & 1u;
        reg = (reg << 1) & 0xFFu;
        if (top != static_cast<unsigned>(b)) reg ^= 0x07u;
    }
    reg ^= 0xFFu;
    return {static_cast<signed char>((reg >> 7) & 1u), static_cast<signed char>((reg >> 6) & 1u),
            static_cast<signed char>((reg >> 5) & 1u), static_cast<signed char>((reg >> 4) & 1u)};
}

// Writes `value` least significant bit first into bits first .. first + width - 1.
inline void put(Bits& bits, int first, int width, unsigned value)
{
    for (int k = 0; k < width; ++k)
        bits[static_cast<std::size_t>(first + k)] = static_cast<signed char>((value >> k) & 1u);
}

// Rate 1/2, no tail added: the A and B outputs of every input bit.
inline Bits convolve(const Bits& bits)
{
    Bits out;
    unsigned state = 0;  // previous six bits, newest in bit 0
    for (signed char b : bits) {
        const unsigned reg = (state << 1) | static_cast<unsigned>(b);  // bit 0 newest .. bit 6 oldest
        auto parity = [reg](unsigned g) {
            // Generator taps written oldest-last: tap i applies to the bit i steps old.
            unsigned p = 0;
            for (int i = 0; i < 7; ++i) {
                if ((g >> (6 - i)) & 1u) p ^= (reg >> i) & 1u;
            }
            return static_cast<signed char>(p);
        };
        out.push_back(parity(0133));
        out.push_back(parity(0171));
        state = reg & 0x3Fu;
    }
    return out;
}

// Coded bit k of a 52-bit block goes to tone 4 (k mod 13) + floor(k / 13).
inline Bits interleave52(const Bits& coded)
{
    Bits out(coded.size());
    for (std::size_t blk = 0; blk + 52 <= coded.size(); blk += 52) {
        for (int k = 0; k < 52; ++k)
            out[blk + static_cast<std::size_t>(4 * (k % 13) + k / 13)] = coded[blk + static_cast<std::size_t>(k)];
    }
    return out;
}

inline std::vector<creal32_T> bpsk(const Bits& bits, bool quadrature = false)
{
    std::vector<creal32_T> out;
    for (signed char b : bits) {
        const float v = b ? 1.0f : -1.0f;
        out.push_back(quadrature ? creal32_T{0.0f, v} : creal32_T{v, 0.0f});
    }
    return out;
}

// A BPSK content channel of HE-SIG-B or EHT-SIG at MCS 0: coded at rate 1/2,
// interleaved per 52-bit symbol: 52 tones per symbol.
inline std::vector<creal32_T> bpskContentChannel(const Bits& bits)
{
    return bpsk(interleave52(convolve(bits)));
}

// Writes the four check bits of bits first .. first + count - 1 behind them.
inline void closeBlock(Bits& bits, std::size_t first, std::size_t count)
{
    if (first + count + 4 > bits.size()) return;
    const Bits crc = crc4(Bits(bits.begin() + static_cast<std::ptrdiff_t>(first),
                               bits.begin() + static_cast<std::ptrdiff_t>(first + count)));
    for (std::size_t i = 0; i < 4; ++i) bits[first + count + i] = crc[i];
}

}  // namespace sig_ref
