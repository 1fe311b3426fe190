// A reader of the HE-SIG-B and EHT-SIG fields of a PPDU waveform, written
// apart from the transmitter from the standard's field layouts:
// - both fields start 32 us into the PPDU (L-STF 8, L-LTF 8, L-SIG 4, RL-SIG
//   4, HE-SIG-A or U-SIG 8) and are sent in 4 us symbols of 64 N20 samples
//   after a 16 N20 sample guard interval, N20 being the number of 20 MHz
//   subchannels (read here from the middle of the guard interval);
// - every 20 MHz subchannel carries 52 data tones at -28..28 about its centre
//   without 0, +-7 and +-21, and is turned by the pre-HE carrier rotation
//   (20 MHz: 1; 40 MHz: 1, j; 80 MHz: 1, -1, -1, -1, repeated per 80 MHz);
// - points: BPSK 0 -> -1, 1 -> +1; QPSK the first bit on I and the second on
//   Q; with dual-carrier modulation the upper 26 tones repeat the lower 26,
//   BPSK point k times (-1)^k, QPSK conjugated;
// - deinterleaving per symbol with 13 columns and 4 N_BPSCS rows (2 N_BPSCS
//   with DCM): coded bit k was sent at 4 N_BPSCS (k mod 13) + floor(k / 13);
// - the K = 7 rate-1/2 code with generators 133 and 171 (octal), decoded by
//   a plain hard-decision Viterbi search from and to the zero state;
// - the CRC-4 of a block: the SIG CRC-8 register (x^8 + x^2 + x + 1, preset
//   to ones, output complemented), its first four bits.
#pragma once

#include <array>
#include <cmath>
#include <complex>
#include <cstdint>
#include <vector>

#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

namespace sig_reader {

using Bits = std::vector<int>;
using cd = std::complex<double>;

// The carrier rotation of 20 MHz subchannel j of n20.
inline cd rotation(int n20, int j)
{
    if (n20 == 1) return 1.0;
    if (n20 == 2) return j == 0 ? cd(1.0) : cd(0.0, 1.0);
    return j % 4 == 0 ? cd(1.0) : cd(-1.0);
}

// The 52 data tones of a subchannel, ascending.
inline std::vector<int> dataTones()
{
    std::vector<int> t;
    for (int k = -28; k <= 28; ++k) {
        if (k != 0 && std::abs(k) != 7 && std::abs(k) != 21) t.push_back(k);
    }
    return t;
}

// The de-rotated data tones of every subchannel of SIG symbol s:
// [subchannel][52].
inline std::vector<std::vector<cd>> symbolTones(const ZD::coder::array<creal_T, 2>& y, int n20, int s)
{
    const int n = 64 * n20;
    // The DFT starts half a guard interval early, clear of the symbol-edge
    // windowing, its phase slope taken out per bin.
    const int early = 8 * n20;
    const int start = 32 * 20 * n20 + s * 80 * n20 + 16 * n20 - early;
    std::vector<cd> bins(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
        cd sum = 0.0;
        for (int t = 0; t < n; ++t) {
            const creal_T v = y.at(start + t, 0);
            sum += cd(v.re, v.im) * std::polar(1.0, -2.0 * M_PI * k * t / n);
        }
        bins[static_cast<std::size_t>(k)] = sum * std::polar(1.0, 2.0 * M_PI * k * early / n);
    }
    std::vector<std::vector<cd>> out;
    const std::vector<int> tones = dataTones();
    for (int j = 0; j < n20; ++j) {
        const int centre = -32 * n20 + 32 + 64 * j;
        std::vector<cd> v;
        for (int k : tones) v.push_back(bins[static_cast<std::size_t>((centre + k + n) % n)] / rotation(n20, j));
        out.push_back(v);
    }
    return out;
}

inline int parity(unsigned v)
{
    int p = 0;
    for (; v != 0; v >>= 1) p ^= static_cast<int>(v & 1u);
    return p;
}

// Register bit 0 is the newest input, bit i the input i steps old; a
// generator's most significant of seven bits taps the newest.
inline int codeBit(unsigned reg, unsigned generator)
{
    unsigned taps = 0;
    for (int i = 0; i < 7; ++i) taps |= ((generator >> (6 - i)) & 1u) << i;
    return parity(reg & taps);
}

inline Bits viterbi(const Bits& coded)
{
    const int n = static_cast<int>(coded.size() / 2);
    constexpr int kInf = 1 << 28;
    std::vector<int> metric(64, kInf);
    metric[0] = 0;
    std::vector<std::array<std::uint8_t, 64>> from(static_cast<std::size_t>(n));
    for (int t = 0; t < n; ++t) {
        std::vector<int> next(64, kInf);
        for (unsigned s = 0; s < 64; ++s) {
            if (metric[s] == kInf) continue;
            for (unsigned b = 0; b < 2; ++b) {
                const unsigned reg = (s << 1) | b;
                const int m = metric[s] + (codeBit(reg, 0133) != coded[2 * t]) +
                              (codeBit(reg, 0171) != coded[2 * t + 1]);
                const unsigned to = reg & 63u;
                if (m < next[to]) {
                    next[to] = m;
                    from[static_cast<std::size_t>(t)][to] = static_cast<std::uint8_t>(s);
                }
            }
        }
        metric = next;
    }
    Bits bits(static_cast<std::size_t>(n));
    unsigned s = 0;
    for (int t = n - 1; t >= 0; --t) {
        bits[static_cast<std::size_t>(t)] = static_cast<int>(s & 1u);
        s = from[static_cast<std::size_t>(t)][s];
    }
    return bits;
}

inline Bits crc4(const Bits& bits)
{
    unsigned reg = 0xFF;
    for (int b : bits) {
        const unsigned top = (reg >> 7) & 1u;
        reg = (reg << 1) & 0xFFu;
        if (top != static_cast<unsigned>(b)) reg ^= 0x07u;
    }
    reg ^= 0xFFu;
    return {static_cast<int>((reg >> 7) & 1u), static_cast<int>((reg >> 6) & 1u), static_cast<int>((reg >> 5) & 1u),
            static_cast<int>((reg >> 4) & 1u)};
}

// Bits first .. first + width - 1, least significant first.
inline unsigned field(const Bits& bits, std::size_t first, int width)
{
    unsigned v = 0;
    for (int k = 0; k < width; ++k) v |= static_cast<unsigned>(bits[first + static_cast<std::size_t>(k)]) << k;
    return v;
}

// A block of `length` bits at `first` followed by its CRC-4 and six zero
// tail bits.
inline bool blockChecks(const Bits& bits, std::size_t first, std::size_t length)
{
    if (first + length + 10 > bits.size()) return false;
    const Bits content(bits.begin() + static_cast<std::ptrdiff_t>(first),
                       bits.begin() + static_cast<std::ptrdiff_t>(first + length));
    const Bits crc = crc4(content);
    for (std::size_t i = 0; i < 4; ++i) {
        if (bits[first + length + i] != crc[i]) return false;
    }
    for (std::size_t i = 0; i < 6; ++i) {
        if (bits[first + length + 4 + i] != 0) return false;
    }
    return true;
}

struct Field {
    std::vector<Bits> channels;  // the decoded bits of every content channel
    bool copiesAgree = true;     // every subchannel of a channel and every DCM copy as the standard repeats them
};

// Reads `symbols` SIG symbols of a waveform of n20 subchannels at nbpscs bits
// per point (1 or 2), with or without DCM; subchannel j carries content
// channel channelOf[j].
inline Field read(const ZD::coder::array<creal_T, 2>& y, int n20, int symbols, int nbpscs, bool dcm,
                  const std::vector<int>& channelOf)
{
    int channels = 0;
    for (int c : channelOf) channels = std::max(channels, c + 1);
    Field f;
    std::vector<Bits> coded(static_cast<std::size_t>(channels));
    const int points = dcm ? 26 : 52;
    const int ncbps = points * nbpscs;
    const int rows = ncbps / 13;
    for (int s = 0; s < symbols; ++s) {
        const std::vector<std::vector<cd>> tones = symbolTones(y, n20, s);
        for (int c = 0; c < channels; ++c) {
            int first = -1;
            for (int j = 0; j < n20; ++j) {
                if (channelOf[static_cast<std::size_t>(j)] != c) continue;
                if (first < 0) first = j;
                for (int k = 0; k < 52; ++k) {
                    const double tolerance = 1e-6 * std::abs(tones[first][k]);
                    if (std::abs(tones[j][k] - tones[first][k]) > tolerance) f.copiesAgree = false;
                }
            }
            const std::vector<cd>& t = tones[static_cast<std::size_t>(first)];
            const double scale = std::abs(t[0]);
            if (dcm) {
                for (int k = 0; k < 26; ++k) {
                    const cd want = nbpscs == 1 ? t[k] * (k % 2 == 0 ? 1.0 : -1.0) : std::conj(t[k]);
                    if (std::abs(t[26 + k] - want) > 1e-6 * scale) f.copiesAgree = false;
                }
            }
            Bits received;
            for (int k = 0; k < points; ++k) {
                received.push_back(t[k].real() > 0.0);
                if (nbpscs == 2) received.push_back(t[k].imag() > 0.0);
            }
            for (int k = 0; k < ncbps; ++k) {
                coded[static_cast<std::size_t>(c)].push_back(received[static_cast<std::size_t>(rows * (k % 13) + k / 13)]);
            }
        }
    }
    for (const Bits& c : coded) f.channels.push_back(viterbi(c));
    return f;
}

}  // namespace sig_reader
