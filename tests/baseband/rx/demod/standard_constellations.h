// The Gray-coded constellation mappings of the 802.11 OFDM, VHT, HE and EHT
// PHYs, written out as the standard tabulates them: per axis, the bit groups
// that select the levels -(L-1), ..., -1, 1, ..., L-1 (in that order). The
// first half of a point's bits selects the in-phase level, the second half
// the quadrature level; BPSK maps bit 0 to -1 and 1 to +1. The normalisation
// factors are 1/sqrt(2), 1/sqrt(10), 1/sqrt(42), 1/sqrt(170), 1/sqrt(682) and
// 1/sqrt(2730).
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "baseband/numeric/complex_types.h"

namespace demodtest {

inline const std::vector<std::string>& axisBits(int bitsPerAxis)
{
    static const std::vector<std::string> one{"0", "1"};
    static const std::vector<std::string> two{"00", "01", "11", "10"};
    static const std::vector<std::string> three{"000", "001", "011", "010", "110", "111", "101", "100"};
    static const std::vector<std::string> four{"0000", "0001", "0011", "0010", "0110", "0111", "0101", "0100",
                                               "1100", "1101", "1111", "1110", "1010", "1011", "1001", "1000"};
    static const std::vector<std::string> five{
        "00000", "00001", "00011", "00010", "00110", "00111", "00101", "00100", "01100", "01101", "01111",
        "01110", "01010", "01011", "01001", "01000", "11000", "11001", "11011", "11010", "11110", "11111",
        "11101", "11100", "10100", "10101", "10111", "10110", "10010", "10011", "10001", "10000"};
    static const std::vector<std::string> six{
        "000000", "000001", "000011", "000010", "000110", "000111", "000101", "000100", "001100", "001101",
        "001111", "001110", "001010", "001011", "001001", "001000", "011000", "011001", "011011", "011010",
        "011110", "011111", "011101", "011100", "010100", "010101", "010111", "010110", "010010", "010011",
        "010001", "010000", "110000", "110001", "110011", "110010", "110110", "110111", "110101", "110100",
        "111100", "111101", "111111", "111110", "111010", "111011", "111001", "111000", "101000", "101001",
        "101011", "101010", "101110", "101111", "101101", "101100", "100100", "100101", "100111", "100110",
        "100010", "100011", "100001", "100000"};
    static const std::vector<std::string>* tables[] = {&one, &two, &three, &four, &five, &six};
    return *tables[bitsPerAxis - 1];
}

inline double normalisation(int bits)
{
    switch (bits) {
    case 1: return 1.0;
    case 2: return 1.0 / std::sqrt(2.0);
    case 4: return 1.0 / std::sqrt(10.0);
    case 6: return 1.0 / std::sqrt(42.0);
    case 8: return 1.0 / std::sqrt(170.0);
    case 10: return 1.0 / std::sqrt(682.0);
    default: return 1.0 / std::sqrt(2730.0);
    }
}

struct Point {
    creal32_T value;
    std::string bits;  // first transmitted bit first
};

// Every point of the constellation of `bits` bits per subcarrier.
inline std::vector<Point> standardConstellation(int bits)
{
    std::vector<Point> points;
    const double k = normalisation(bits);
    if (bits == 1) {
        points.push_back({{-1.0F, 0.0F}, "0"});
        points.push_back({{1.0F, 0.0F}, "1"});
        return points;
    }
    const auto& axis = axisBits(bits / 2);
    const int levels = static_cast<int>(axis.size());
    for (int i = 0; i < levels; ++i) {
        for (int q = 0; q < levels; ++q) {
            const double re = (2 * i - (levels - 1)) * k, im = (2 * q - (levels - 1)) * k;
            points.push_back({{static_cast<float>(re), static_cast<float>(im)}, axis[i] + axis[q]});
        }
    }
    return points;
}

}  // namespace demodtest
