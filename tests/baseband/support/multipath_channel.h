// A frequency-selective channel for receive checks: three taps 1,
// 0.5 e^{j} and 0.25 e^{-2j} at 0, 3 and 7 samples (a notch of about 13 dB
// within every 20 MHz), with seeded white noise at the SNR of the received
// PPDU. The same seed gives the same samples in tests and in the soak tool.
#pragma once

#include <cmath>
#include <complex>
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

#include "tests/baseband/support/drawn_complex.h"

namespace multipath {

inline const std::complex<double> kTaps[3] = {1.0, std::polar(0.5, 1.0), std::polar(0.25, -2.0)};
inline constexpr int kDelays[3] = {0, 3, 7};

// The PPDU `wave` (unit scale) times `scale` through the taps, after `lead`
// idle samples and followed by `tail` more; noiseless.
inline std::vector<std::complex<double>> throughTaps(const std::vector<std::complex<float>>& wave, std::size_t lead,
                                                     std::size_t tail, double scale)
{
    std::vector<std::complex<double>> y(lead + wave.size() + static_cast<std::size_t>(kDelays[2]) + tail, 0.0);
    for (std::size_t n = 0; n < wave.size(); ++n) {
        for (int l = 0; l < 3; ++l) {
            y[lead + n + static_cast<std::size_t>(kDelays[l])] += kTaps[l] * std::complex<double>(wave[n]) * scale;
        }
    }
    return y;
}

// The standard deviation per component of noise at `snrDb` below the mean
// power of samples [lead, lead + length) of `y`.
inline double noiseSigma(const std::vector<std::complex<double>>& y, std::size_t lead, std::size_t length,
                         double snrDb)
{
    double power = 0;
    for (std::size_t n = lead; n < lead + length; ++n) power += std::norm(y[n]);
    power /= static_cast<double>(length);
    return std::sqrt(power / std::pow(10.0, snrDb / 10) / 2);
}

// `y` with the seed's unit Gaussian noise times `sigma` added, except over
// samples [quietFirst, quietEnd).
inline std::vector<std::complex<float>> withNoise(const std::vector<std::complex<double>>& y, double sigma,
                                                  std::uint32_t seed, std::size_t quietFirst = 0,
                                                  std::size_t quietEnd = 0)
{
    std::mt19937 rng(seed);
    std::normal_distribution<double> g(0.0, 1.0);
    std::vector<std::complex<float>> x(y.size());
    for (std::size_t k = 0; k < y.size(); ++k) {
        const std::complex<double> n = drawn::complexOf<double>(g, rng);
        const bool quiet = k >= quietFirst && k < quietEnd;
        x[k] = std::complex<float>(y[k] + (quiet ? 0.0 : sigma) * n);
    }
    return x;
}

}  // namespace multipath
