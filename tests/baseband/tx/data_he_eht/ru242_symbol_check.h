// The tone layout of one data symbol of the 242-tone RU of a 20 MHz channel,
// checked on its demodulated bins: nothing off the RU, the pilots' values, and
// each data tone handed to the caller's check.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <functional>
#include <iterator>
#include <vector>

#include "tests/baseband/tx/data/standard_sequences.h"

namespace hedata {

// Pilot m of data symbol n is psi[(n + m) mod 8] times the polarity p(n + z).
inline constexpr int kRu242Pilots[8] = {-116, -90, -48, -22, 22, 48, 90, 116};
inline constexpr double kRu242Psi[8] = {1, 1, 1, -1, -1, 1, 1, 1};

// bins: the 256 bins of data symbol n, subcarrier k at k + 128. Zero off the
// RU tones -122..-2 and 2..122, the pilots with polarity offset z =
// pilotOffset, every other RU tone through `data`; returns the data-tone count.
inline int checkRu242Symbol(const std::vector<std::complex<double>>& bins, int n, int pilotOffset,
                            const std::function<void(std::complex<double> v, int k)>& data)
{
    int count = 0;
    for (int k = -128; k < 128; ++k) {
        const std::complex<double> v = bins[static_cast<std::size_t>(k + 128)];
        const bool inRu = (k >= -122 && k <= -2) || (k >= 2 && k <= 122);
        const int* pilot = std::find(std::begin(kRu242Pilots), std::end(kRu242Pilots), k);
        if (!inRu) {
            EXPECT_NEAR(std::abs(v), 0.0, 1e-9) << "symbol " << n << " subcarrier " << k;
        } else if (pilot != std::end(kRu242Pilots)) {
            const int m = static_cast<int>(pilot - std::begin(kRu242Pilots));
            EXPECT_NEAR(v.real(), kRu242Psi[(n + m) % 8] * standard::pilotPolarity(n + pilotOffset), 1e-9)
                << "symbol " << n << " pilot " << k;
            EXPECT_NEAR(v.imag(), 0.0, 1e-9);
        } else {
            ++count;
            data(v, k);
        }
    }
    return count;
}

}  // namespace hedata
