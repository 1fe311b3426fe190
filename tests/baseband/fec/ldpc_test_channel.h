// Seeded codewords and their BPSK soft bits over an AWGN channel, for the
// decoder tests and the waterfall benchmark.
#pragma once

#include <cmath>
#include <random>
#include <vector>

#include "baseband/fec/ldpc/ldpc_encoder.h"

namespace ldpc_test {

struct Codewords {
    int k = 0;
    int n = 0;
    int count = 0;
    std::vector<signed char> bits;  // n x count, column-major
};

inline Codewords randomCodewords(ZD::wlan::internal::LdpcEncoderCache& cache, double rate, int n, int count,
                                 unsigned seed)
{
    const int index = ZD::wlan::internal::findLdpcCode(rate, n);
    const auto& code = ZD::wlan::internal::ldpcCode(index);
    Codewords w;
    w.k = code.infoBits();
    w.n = n;
    w.count = count;
    coder::array<signed char, 2> info;
    info.set_size(w.k, count);
    std::mt19937 rng(seed);
    for (signed char& b : info) b = static_cast<signed char>(rng() & 1u);
    coder::array<signed char, 2> parity;
    ZD::wlan::internal::ldpcEncodeCore(cache, info, rate, parity);
    const int m = n - w.k;
    w.bits.resize(static_cast<std::size_t>(n) * count);
    for (int c = 0; c < count; ++c) {
        for (int i = 0; i < w.k; ++i) w.bits[static_cast<std::size_t>(c) * n + i] = info.at(i, c);
        for (int i = 0; i < m; ++i) w.bits[static_cast<std::size_t>(c) * n + w.k + i] = parity.at(i, c);
    }
    return w;
}

// LLRs of BPSK (0 -> +1, 1 -> -1) at the given Eb/N0 in dB for code rate r.
inline std::vector<float> awgnLlrs(const Codewords& w, double rate, double ebN0Db, unsigned seed)
{
    const double ebN0 = std::pow(10.0, ebN0Db / 10.0);
    const double variance = 1.0 / (2.0 * rate * ebN0);
    std::mt19937 rng(seed);
    std::normal_distribution<double> noise(0.0, std::sqrt(variance));
    std::vector<float> llr(w.bits.size());
    for (std::size_t i = 0; i < llr.size(); ++i) {
        const double y = (w.bits[i] ? -1.0 : 1.0) + noise(rng);
        llr[i] = static_cast<float>(2.0 * y / variance);
    }
    return llr;
}

// Noiseless LLRs: +1 for 0 and -1 for 1.
inline std::vector<float> cleanLlrs(const Codewords& w)
{
    std::vector<float> llr(w.bits.size());
    for (std::size_t i = 0; i < llr.size(); ++i) llr[i] = w.bits[i] ? -1.0f : 1.0f;
    return llr;
}

}  // namespace ldpc_test
