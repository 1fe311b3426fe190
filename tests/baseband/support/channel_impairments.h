// Impairments of a received stream that tests put on it, one antenna, in
// place: the additive white Gaussian noise of a given SNR, a DC offset, a
// continuous tone and a change of scale.
#pragma once

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <random>
#include <vector>

#include "tests/baseband/support/drawn_complex.h"

namespace impairments {

using cf = std::complex<float>;

// Mean power of x[first, first + count).
inline double meanPower(const std::vector<cf>& x, std::size_t first, std::size_t count)
{
    double sum = 0;
    for (std::size_t k = first; k < first + count && k < x.size(); ++k) sum += std::norm(x[k]);
    return count > 0 ? sum / static_cast<double>(count) : 0.0;
}

// Noise of power `signalPower` / 10^(snrDb / 10) over the whole stream.
inline void addNoise(std::vector<cf>& x, double signalPower, double snrDb, std::mt19937& rng)
{
    std::normal_distribution<double> g(0.0, std::sqrt(signalPower / std::pow(10.0, snrDb / 10) / 2));
    for (cf& v : x) v += drawn::complexOf<float>(g, rng);
}

inline void addDC(std::vector<cf>& x, cf dc)
{
    for (cf& v : x) v += dc;
}

// A tone of `power` at `hz` off centre, sample rate `fs`, from phase 0.
inline void addTone(std::vector<cf>& x, double power, double hz, double fs)
{
    const double a = std::sqrt(power);
    for (std::size_t n = 0; n < x.size(); ++n) {
        x[n] += cf(std::polar(a, 2 * M_PI * hz * static_cast<double>(n) / fs));
    }
}

// Scales x so that its largest real or imaginary part is `peak`.
inline void scaleToPeak(std::vector<cf>& x, float peak)
{
    float largest = 0;
    for (const cf& v : x) largest = std::max({largest, std::abs(v.real()), std::abs(v.imag())});
    if (largest > 0) {
        for (cf& v : x) v *= peak / largest;
    }
}

}  // namespace impairments
