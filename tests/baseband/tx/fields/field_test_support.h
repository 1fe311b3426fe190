// Helpers of the field tests: demodulation by a plain DFT, the reference
// tables of the worked example, and the standard's coding steps written from
// its definitions (generators 133/171, the interleaver formulas, the CRC-8),
// independent of the code under test.
#pragma once

#include <cmath>
#include <complex>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "baseband/engine/zuvevuriru_zedudored.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"
#include "tests/baseband/fec/fec_test_support.h"

namespace field_test {

using cd = std::complex<double>;
using Bits = std::vector<int>;

// The n-point DFT of samples start .. start + n - 1 of column `col`, in
// centred order: entry k + n/2 is subcarrier k.
inline std::vector<cd> demodulate(const coder::array<creal_T, 2>& y, int col, int start, int n)
{
    std::vector<cd> x(static_cast<std::size_t>(n));
    for (int t = 0; t < n; ++t) {
        const creal_T v = y.at(start + t, col);
        x[static_cast<std::size_t>(t)] = {v.re, v.im};
    }
    std::vector<cd> out(static_cast<std::size_t>(n));
    for (int k = -n / 2; k < n / 2; ++k) {
        cd acc = 0.0;
        for (int t = 0; t < n; ++t) {
            acc += x[static_cast<std::size_t>(t)] * std::polar(1.0, -2.0 * M_PI * k * t / n);
        }
        out[static_cast<std::size_t>(k + n / 2)] = acc;
    }
    return out;
}

inline cd sample(const coder::array<creal_T, 2>& y, int row, int col)
{
    const creal_T v = y.at(row, col);
    return {v.re, v.im};
}

inline double meanPower(const coder::array<creal_T, 2>& y)
{
    double sum = 0.0;
    for (const creal_T& v : y) sum += v.re * v.re + v.im * v.im;
    return sum / y.size(0);
}

// Mean power over the bodies of `symbols` symbols of n samples, each after a
// prefix of n / 4, summed over the columns (a prefix is a partial period and
// carries the field's power only approximately).
inline double bodyPower(const coder::array<creal_T, 2>& y, int n, int symbols)
{
    double sum = 0.0;
    for (int c = 0; c < y.size(1); ++c) {
        for (int s = 0; s < symbols; ++s) {
            for (int t = 0; t < n; ++t) {
                const creal_T v = y.at(s * (n + n / 4) + n / 4 + t, c);
                sum += v.re * v.re + v.im * v.im;
            }
        }
    }
    return sum / (static_cast<double>(n) * symbols);
}

inline std::vector<cd> readComplexTable(const std::string& name)
{
    std::ifstream in(std::string(ZUV_TEST_DATA_DIR) + "/ieee80211a-annex-g/" + name);
    std::vector<cd> values;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        double re = 0.0;
        double im = 0.0;
        words >> re >> im;
        values.emplace_back(re, im);
    }
    return values;
}

inline Bits readBits(const std::string& name)
{
    const std::vector<signed char> b = fec_test::readBitTable(name);
    return Bits(b.begin(), b.end());
}

// Subfield of `width` bits, least significant first.
inline void append(Bits& bits, unsigned long long value, int width)
{
    for (int i = 0; i < width; ++i) bits.push_back(static_cast<int>((value >> i) & 1ULL));
}

// Rate-1/2 convolutional code of 802.11: g0 = 133, g1 = 171 (octal), from state 0.
inline Bits convolve(const Bits& in)
{
    Bits out;
    unsigned reg = 0;  // previous six bits, the newest in bit 0
    for (int b : in) {
        const unsigned window = (reg << 1) | static_cast<unsigned>(b);  // bit 0: current input, bit 6: oldest
        unsigned a = 0;
        unsigned c = 0;
        // g0 = 1011011, g1 = 1111001 with the first tap on the current input.
        const unsigned g0 = 0133;
        const unsigned g1 = 0171;
        for (int i = 0; i < 7; ++i) {
            const unsigned tap = 1u << (6 - i);
            const unsigned bit = (window >> i) & 1u;
            if (g0 & tap) a ^= bit;
            if (g1 & tap) c ^= bit;
        }
        out.push_back(static_cast<int>(a));
        out.push_back(static_cast<int>(c));
        reg = window & 0x3Fu;
    }
    return out;
}

// The 802.11 interleaver of one BPSK symbol of n coded bits in `columns`
// columns: coded bit k goes to position (n / columns) (k mod columns) + floor(k / columns).
inline Bits interleaveBPSK(const Bits& coded, int columns)
{
    const int n = static_cast<int>(coded.size());
    Bits out(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k)
        out[static_cast<std::size_t>((n / columns) * (k % columns) + k / columns)] = coded[static_cast<std::size_t>(k)];
    return out;
}

// SIG-field CRC-8 of 802.11: x^8 + x^2 + x + 1, preset to ones, complemented, c7 first.
inline Bits crc8(const Bits& bits)
{
    unsigned reg = 0xFF;
    for (int b : bits) {
        const unsigned feedback = ((reg >> 7) & 1u) ^ static_cast<unsigned>(b);
        reg = (reg << 1) & 0xFFu;
        if (feedback) reg ^= 0x07u;
    }
    Bits out;
    for (int i = 7; i >= 0; --i) out.push_back(static_cast<int>(((~reg) >> i) & 1u));
    return out;
}

// Bits 0-33 of a two-symbol SIG field followed by their CRC-8 and six tail zeros.
inline Bits withCrcAndTail(Bits bits)
{
    const Bits crc = crc8(bits);
    bits.insert(bits.end(), crc.begin(), crc.end());
    append(bits, 0, 6);
    return bits;
}

// The SIG symbols of information bits: coded, then interleaved per 48 bits (16 columns).
inline Bits sigSymbols(const Bits& info)
{
    const Bits coded = convolve(info);
    Bits out;
    for (std::size_t s = 0; s < coded.size(); s += 48) {
        const Bits block =
            interleaveBPSK(Bits(coded.begin() + static_cast<long>(s), coded.begin() + static_cast<long>(s + 48)), 16);
        out.insert(out.end(), block.begin(), block.end());
    }
    return out;
}

// Subcarriers -26 .. 26 without DC and the pilots -21, -7, 7, 21: the 48 data
// tones of one 20 MHz subchannel in ascending order.
inline std::vector<int> legacyDataTones()
{
    std::vector<int> k;
    for (int i = -26; i <= 26; ++i) {
        if (i != 0 && i != -21 && i != -7 && i != 7 && i != 21) k.push_back(i);
    }
    return k;
}

// The data tones of the HT/VHT plan of 20 MHz (-28 .. 28 without DC and +-7, +-21).
inline std::vector<int> htDataTones20()
{
    std::vector<int> k;
    for (int i = -28; i <= 28; ++i) {
        if (i != 0 && i != -21 && i != -7 && i != 7 && i != 21) k.push_back(i);
    }
    return k;
}

// L-LTF values of subcarriers -26 .. 26 (IEEE 802.11-2020 17.3.3).
inline const std::vector<int>& standardLLTF()
{
    static const std::vector<int> l = {1,  1,  -1, -1, 1,  1, -1, 1,  -1, 1, 1,  1,  1,  1, 1,  -1, -1, 1,
                                       1,  -1, 1,  -1, 1,  1, 1,  1,  0,  1, -1, -1, 1,  1, -1, 1,  -1, 1,
                                       -1, -1, -1, -1, -1, 1, 1,  -1, -1, 1, -1, 1,  -1, 1, 1,  1,  1};
    return l;
}

// HT-LTF (and 20 MHz VHT-LTF) of subcarriers -28 .. 28 (19.3.9.4.6): 1, 1, L-LTF, -1, -1.
inline std::vector<int> standardHTLTF20()
{
    std::vector<int> s = {1, 1};
    s.insert(s.end(), standardLLTF().begin(), standardLLTF().end());
    s.push_back(-1);
    s.push_back(-1);
    return s;
}

// L-LTF halves of subcarriers -26 .. -1 and 1 .. 26.
inline std::vector<int> lltfLeft()
{
    return std::vector<int>(standardLLTF().begin(), standardLLTF().begin() + 26);
}
inline std::vector<int> lltfRight()
{
    return std::vector<int>(standardLLTF().begin() + 27, standardLLTF().end());
}

inline std::vector<int> joined(std::initializer_list<std::vector<int>> parts)
{
    std::vector<int> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// HTLTF of subcarriers -58 .. 58 (19.3.9.4.6), also the 40 MHz VHT-LTF.
inline std::vector<int> standardHTLTF40()
{
    return joined({lltfLeft(), {1}, lltfRight(), {-1, -1, -1, 1, 0, 0, 0, -1, 1, 1, -1}, lltfLeft(), {1}, lltfRight()});
}

// VHTLTF of subcarriers -122 .. 122 (21.3.8.3.5).
inline std::vector<int> standardVHTLTF80()
{
    const std::vector<int> inner = {-1, -1, -1, 1, 1, -1, 1, -1, 1, 1, -1};
    return joined({lltfLeft(), {1}, lltfRight(), inner, lltfLeft(), {1}, lltfRight(), {1, -1, 1, -1, 0, 0, 0, 1, -1, -1, 1},
                   lltfLeft(), {1}, lltfRight(), inner, lltfLeft(), {1}, lltfRight()});
}

// P_HTLTF (19.3.9.4.6); rows are streams, columns LTF symbols.
inline const int kPHTLTF[4][4] = {{1, -1, 1, 1}, {1, 1, -1, 1}, {1, 1, 1, -1}, {-1, 1, 1, 1}};

}  // namespace field_test

namespace field_test {

// Undoes the per-stream cyclic shift c (samples) of subcarrier k of an n-point field.
inline cd unshift(cd v, int k, double c, int n)
{
    return v * std::polar(1.0, 2.0 * M_PI * c * k / n);
}

// The bits of one 20 MHz subchannel of a SIG symbol (BPSK on the real axis,
// QBPSK on the imaginary one), its pilots +1, +1, +1, -1 checked on the way.
inline Bits legacySigBits(const std::vector<cd>& x, int centre, cd rotation, double tone, bool quadrature)
{
    const int half = static_cast<int>(x.size()) / 2;
    const int pilots[4] = {-21, -7, 7, 21};
    const int pilotValues[4] = {1, 1, 1, -1};
    for (int i = 0; i < 4; ++i) {
        const cd v = x[static_cast<std::size_t>(half + centre + pilots[i])] / rotation;
        EXPECT_NEAR(std::abs(v - cd(pilotValues[i] * tone, 0.0)), 0.0, 1e-9) << "pilot " << pilots[i];
    }
    Bits bits;
    for (int k : legacyDataTones()) {
        const cd v = x[static_cast<std::size_t>(half + centre + k)] / rotation;
        const double on = quadrature ? v.imag() : v.real();
        const double off = quadrature ? v.real() : v.imag();
        EXPECT_NEAR(std::abs(on), tone, 1e-9);
        EXPECT_NEAR(off, 0.0, 1e-9);
        bits.push_back(on > 0 ? 1 : 0);
    }
    return bits;
}

// The rotation of 20 MHz subchannel s (lowest first) of the legacy, HT and VHT fields.
inline cd legacyRotation(int s, int subchannels)
{
    if (subchannels == 2) return s == 0 ? cd(1, 0) : cd(0, 1);
    return s % 4 == 0 ? cd(1, 0) : cd(-1, 0);
}

inline Bits concat(Bits a, const Bits& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline Bits slice(const Bits& a, int first, int count)
{
    return Bits(a.begin() + first, a.begin() + first + count);
}

// The interleaved bits of both symbols of a two-symbol SIG field (BPSK, or
// QBPSK for the second symbol and, when `firstQuadrature`, the first), which
// every subchannel must carry alike.
inline Bits twoSymbolSigBits(const coder::array<creal_T, 2>& y, int subchannels, double chains, bool firstQuadrature)
{
    const int n = 64 * subchannels;
    EXPECT_EQ(y.size(0), 2 * (n + n / 4));
    const double tone = n / std::sqrt(52.0 * subchannels * chains);
    Bits all;
    for (int symbol = 0; symbol < 2; ++symbol) {
        const std::vector<cd> x = demodulate(y, 0, n / 4 + symbol * (n + n / 4), n);
        Bits bits;
        for (int s = 0; s < subchannels; ++s) {
            const Bits sub = legacySigBits(x, 64 * s - 32 * (subchannels - 1), legacyRotation(s, subchannels), tone,
                                           firstQuadrature || symbol == 1);
            if (s == 0) bits = sub;
            EXPECT_EQ(sub, bits) << "subchannel " << s;
        }
        all = concat(all, bits);
    }
    return all;
}

// Mean power of `count` samples of column `col` from row `first`.
inline double columnPower(const coder::array<creal_T, 2>& y, int col, int first, int count)
{
    double sum = 0.0;
    for (int t = first; t < first + count; ++t) sum += std::norm(sample(y, t, col));
    return sum / count;
}

}  // namespace field_test
