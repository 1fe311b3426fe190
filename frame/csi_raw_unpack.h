// Bit unpacking of the raw CSI layouts of commodity NICs into complex values
// in column-major [tones, streams, chains] order. The iterator forms rely on
// the caller for the byte counts that the *RequiredBytes functions give; the
// matrix forms check them and throw std::runtime_error for a short buffer.
#pragma once

#include <algorithm>
#include <complex>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <vector>

#include "frame/signal_matrix.h"

// Positions 0..n-1 ordered so that the referenced values ascend; equal values
// keep their relative order.
template <typename T>
std::vector<uint64_t> sort_indexes(const std::vector<T>& values)
{
    std::vector<uint64_t> order(values.size());
    std::iota(order.begin(), order.end(), uint64_t{0});
    std::stable_sort(order.begin(), order.end(), [&](uint64_t a, uint64_t b) { return values[a] < values[b]; });
    return order;
}

// Intel 5300: 30 tones, each a 3-bit gap followed by numRx x numStreams
// values of two signed 8-bit components, least significant bit first. The NIC
// has three receive chains.
constexpr std::size_t kIWL5300Tones = 30;
constexpr int kIWL5300MaxChains = 3;

inline std::size_t iwl5300RequiredBytes(std::size_t numStreams, std::size_t numRx)
{
    const std::size_t bits = kIWL5300Tones * (3 + 16 * numRx * numStreams);
    // The last value starts 16 bits before the end and reads three bytes.
    return numRx * numStreams == 0 ? 0 : (bits - 16) / 8 + 3;
}

// Rank of each raw receive chain among the antennas that `antSel` maps it to.
inline std::vector<uint64_t> iwl5300ChainOrder(int numRx, uint8_t antSel)
{
    std::vector<uint8_t> antennas;
    if (numRx >= 2) {
        antennas.push_back(static_cast<uint8_t>((antSel & 3) + 1));
        antennas.push_back(static_cast<uint8_t>(((antSel >> 2) & 3) + 1));
    }
    if (numRx >= 3) antennas.push_back(static_cast<uint8_t>(((antSel >> 4) & 3) + 1));
    if (antennas.empty()) return {};
    return sort_indexes(sort_indexes(antennas));
}

// Writes 30 x numStreams x numRx values through `out`, in column-major order.
template <typename RandomIt>
void parseIWL5300CSIData(RandomIt out, const uint8_t* data, int numStreams, int numRx, uint8_t antSel)
{
    const std::vector<uint64_t> rank = iwl5300ChainOrder(numRx, antSel);
    std::size_t bit = 0;
    const std::size_t tones = kIWL5300Tones;
    for (std::size_t t = 0; t < tones; ++t) {
        bit += 3;
        for (int j = 0; j < numRx; ++j) {
            const auto raw = static_cast<std::size_t>(j);
            const std::size_t chain = raw < rank.size() ? static_cast<std::size_t>(rank[raw]) : raw;
            for (int s = 0; s < numStreams; ++s) {
                const std::size_t k = bit / 8;
                const unsigned m = bit % 8;
                const auto re = static_cast<int8_t>(static_cast<uint8_t>((data[k] >> m) | (data[k + 1] << (8 - m))));
                const auto im = static_cast<int8_t>(static_cast<uint8_t>((data[k + 1] >> m) | (data[k + 2] << (8 - m))));
                out[t + tones * (static_cast<std::size_t>(s) + static_cast<std::size_t>(numStreams) * chain)] =
                    std::complex<float>(static_cast<float>(re), static_cast<float>(im));
                bit += 16;
            }
        }
    }
}

// QCA9300: 10-bit two's-complement components packed two values (imaginary
// first) into every 5 bytes; the raw order has the chain fastest, then the
// stream, then the tone.
inline std::size_t qca9300RequiredBytes(std::size_t numStreams, std::size_t numRx, std::size_t numTones)
{
    return 5 * (numStreams * numRx * numTones / 2);
}

template <typename RandomIt>
void parseQCA9300CSIData(RandomIt out, const uint8_t* data, int numStreams, int numRx, int numTones)
{
    constexpr int negativeSignBit = 512;
    constexpr int minNegativeValue = 1024;
    const auto signExtend = [](int u) { return (u & negativeSignBit) != 0 ? u - minNegativeValue : u; };
    const std::size_t streams = static_cast<std::size_t>(numStreams);
    const std::size_t chains = static_cast<std::size_t>(numRx);
    const std::size_t tones = static_cast<std::size_t>(numTones);
    const std::size_t n = streams * chains * tones;
    const auto place = [&](std::size_t e, int re, int im) {
        const std::size_t tone = e / (streams * chains);
        const std::size_t stream = (e / chains) % streams;
        const std::size_t chain = e % chains;
        out[tone + tones * (stream + streams * chain)] = std::complex<float>(static_cast<float>(re), static_cast<float>(im));
    };
    for (std::size_t e = 0; e < n; ++e) place(e, 0, 0);
    for (std::size_t q = 0; q < n / 2; ++q) {
        const uint8_t* b = data + 5 * q;
        const int u0 = signExtend(b[0] | ((b[1] & 0x03) << 8));
        const int u1 = signExtend((b[1] >> 2) | ((b[2] & 0x0F) << 6));
        const int u2 = signExtend((b[2] >> 4) | ((b[3] & 0x3F) << 4));
        const int u3 = signExtend((b[3] >> 6) | (b[4] << 2));
        place(2 * q, u1, u0);
        place(2 * q + 1, u3, u2);
    }
}

// [30, numStreams, numRx, 1] column-major.
SignalMatrix<std::complex<float>> parseIWL5300CSIData(const uint8_t* data, uint32_t length, int numStreams, int numRx,
                                                      uint8_t antSel);
// [numTones, numStreams, numRx, 1] column-major.
SignalMatrix<std::complex<float>> parseQCA9300CSIData(const uint8_t* data, uint32_t length, int numStreams, int numRx,
                                                      int numTones);
