#include "baseband/rx/data_he_eht/constellation_demap_he_eht.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "baseband/engine/zuvevuriru_zedudored.h"
#include "baseband/tx/data/constellation_map_he.h"

namespace {

using ZD::coder::array;
using ZD::wlan::internal::b_heConstellationDemap;
using ZD::wlan::internal::heConstellationDemap;

struct Point {
    double re, im;
    unsigned label;  // first bit in the most significant of nb bits
};

// The axis levels of the 802.11 Gray tables, most negative first: for 16-QAM
// 00 -3, 01 -1, 11 1, 10 3; for 64-QAM 000 -7, 001 -5, 011 -3, 010 -1, 110 1,
// 111 3, 101 5, 100 7. Level m of every square QAM carries the label m ^ (m >> 1).
const std::vector<unsigned> kAxis16 = {0b00, 0b01, 0b11, 0b10};
const std::vector<unsigned> kAxis64 = {0b000, 0b001, 0b011, 0b010, 0b110, 0b111, 0b101, 0b100};

std::vector<unsigned> axisLabels(int half)
{
    if (half == 2) return kAxis16;
    if (half == 3) return kAxis64;
    std::vector<unsigned> labels(1u << half);
    for (unsigned m = 0; m < labels.size(); ++m) labels[m] = m ^ (m >> 1);
    return labels;
}

// The constellation at unit average power: the first nb/2 bits choose I, the
// others Q; BPSK maps 0 to -1.
std::vector<Point> constellation(int nb)
{
    if (nb == 1) return {{-1, 0, 0}, {1, 0, 1}};
    const int half = nb / 2;
    const std::vector<unsigned> axis = axisLabels(half);
    const int levels = 1 << half;
    const double m = static_cast<double>(levels) * levels;
    const double scale = std::sqrt(2.0 * (m - 1.0) / 3.0);
    std::vector<Point> points;
    for (int i = 0; i < levels; ++i) {
        for (int q = 0; q < levels; ++q) {
            points.push_back({(2.0 * i - levels + 1) / scale, (2.0 * q - levels + 1) / scale,
                              (axis[static_cast<std::size_t>(i)] << half) | axis[static_cast<std::size_t>(q)]});
        }
    }
    return points;
}

// Max-log values of one symbol by search over every point.
std::vector<double> bruteForce(double re, double im, int nb, double noiseVar)
{
    const std::vector<Point> points = constellation(nb);
    std::vector<double> llr(static_cast<std::size_t>(nb));
    for (int b = 0; b < nb; ++b) {
        double d0 = std::numeric_limits<double>::infinity(), d1 = d0;
        for (const Point& p : points) {
            const double d = (re - p.re) * (re - p.re) + (im - p.im) * (im - p.im);
            if ((p.label >> (nb - 1 - b)) & 1u) {
                d1 = std::min(d1, d);
            } else {
                d0 = std::min(d0, d);
            }
        }
        llr[static_cast<std::size_t>(b)] = (d1 - d0) / noiseVar;
    }
    return llr;
}

array<creal32_T, 3> randomSymbols(int rows, int columns, std::mt19937& rng)
{
    std::normal_distribution<float> n(0.0f, 0.8f);
    array<creal32_T, 3> s;
    s.set_size(rows, columns, 1);
    for (creal32_T& v : s) v = {n(rng), n(rng)};
    return s;
}

void expectNear(float got, double want, const char* what)
{
    EXPECT_NEAR(got, want, 1e-3 * std::max(1.0, std::abs(want))) << what;
}

TEST(HeEhtDemap, WithoutDcmEveryBitCountMatchesTheMaxLogSearch)
{
    ZuvevuriruZedudored engine;
    std::mt19937 rng(115);
    const float noiseVar = 0.3f;
    for (int nb : {1, 2, 4, 6, 8, 10, 12}) {
        SCOPED_TRACE(nb);
        const array<creal32_T, 3> s = randomSymbols(20, 3, rng);
        array<float, 3> out;
        b_heConstellationDemap(&engine, s, noiseVar, nb, false, "soft", out);
        ASSERT_EQ(out.size(0), 20 * nb);
        for (int k = 0; k < s.numel(); ++k) {
            const std::vector<double> want = bruteForce(s[k].re, s[k].im, nb, noiseVar);
            for (int b = 0; b < nb; ++b) expectNear(out[k * nb + b], want[static_cast<std::size_t>(b)], "soft");
        }
    }
}

// With CSI every subcarrier's soft values are the plain ones times its
// weight, bit for bit, over more subcarriers than one stretch of spread
// weights holds (and a part stretch after), weights of every kind included.
TEST(HeEhtDemap, CsiWeightsEverySubcarriersValuesByItsOwnWeight)
{
    ZuvevuriruZedudored engine;
    std::mt19937 rng(116);
    std::uniform_real_distribution<float> u(0.0f, 4.0f);
    const float special[] = {0.0f, -0.0f, 1e-45f, INFINITY, NAN, 3e38f};
    for (int nb : {1, 2, 4, 6, 8, 10, 12}) {
        SCOPED_TRACE(nb);
        const array<creal32_T, 3> s = randomSymbols(150, 2, rng);
        array<float, 3> csi;
        csi.set_size(150, 2, 1);
        for (int k = 0; k < csi.numel(); ++k) csi[k] = k % 37 < 6 ? special[k % 37] : u(rng);
        array<float, 3> plain, weighted;
        b_heConstellationDemap(&engine, s, 0.3f, nb, false, "soft", plain);
        b_heConstellationDemap(&engine, s, csi, 0.3f, nb, false, "soft", weighted);
        ASSERT_EQ(weighted.numel(), plain.numel());
        int wrong = 0;
        for (int k = 0; k < s.numel(); ++k) {
            for (int b = 0; b < nb; ++b) {
                const float want = plain[k * nb + b] * csi[k];
                const float got = weighted[k * nb + b];
                wrong += std::memcmp(&want, &got, sizeof want) != 0 ? 1 : 0;
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

// DCM: BPSK copies turned by (-1)^(k+H) and QPSK copies conjugated are
// averaged and demapped at half the noise; 16-QAM halves are demapped apart
// and summed with the second half's bit pairs swapped (6 bits count as 16-QAM).
TEST(HeEhtDemap, WithDcmMatchesTheMaxLogSearchOfTheCombination)
{
    ZuvevuriruZedudored engine;
    std::mt19937 rng(116);
    const float noiseVar = 0.4f;
    const int rows = 52, half = 26, columns = 2;
    for (int nb : {1, 2, 4, 6}) {
        SCOPED_TRACE(nb);
        const array<creal32_T, 3> s = randomSymbols(rows, columns, rng);
        array<float, 3> out;
        b_heConstellationDemap(&engine, s, noiseVar, nb, true, "SoFt", out);
        const int per = nb <= 2 ? nb : 4;
        ASSERT_EQ(out.size(0), half * per);
        ASSERT_EQ(out.size(1), columns);
        for (int c = 0; c < columns; ++c) {
            for (int k = 0; k < half; ++k) {
                const creal32_T a = s[c * rows + k], b = s[c * rows + half + k];
                std::vector<double> want;
                if (nb == 1) {
                    const double sign = ((k + half) % 2 == 0) ? 1.0 : -1.0;
                    want = bruteForce((a.re + sign * b.re) / 2.0, (a.im + sign * b.im) / 2.0, 1, noiseVar / 2.0);
                } else if (nb == 2) {
                    want = bruteForce((a.re + b.re) / 2.0, (a.im - b.im) / 2.0, 2, noiseVar / 2.0);
                } else {
                    const std::vector<double> l1 = bruteForce(a.re, a.im, 4, noiseVar);
                    const std::vector<double> l2 = bruteForce(b.re, b.im, 4, noiseVar);
                    want = {l1[0] + l2[1], l1[1] + l2[0], l1[2] + l2[3], l1[3] + l2[2]};
                }
                for (int i = 0; i < per; ++i) {
                    expectNear(out[c * half * per + k * per + i], want[static_cast<std::size_t>(i)], "dcm");
                }
            }
        }
    }
}

// The transmit mapper's DCM points through a noisy channel come back, hard, as
// their bits: 0 or 1 only, also for 16-QAM, where the halves are added.
TEST(HeEhtDemap, HardDcmBitsAreValidBitsOfTheTransmittedPoints)
{
    ZuvevuriruZedudored engine;
    std::mt19937 rng(117);
    for (int nb : {1, 2, 4}) {
        SCOPED_TRACE(nb);
        const int half = 26;
        array<signed char, 3> bits;
        bits.set_size(half * nb, 4, 1);
        for (signed char& b : bits) b = static_cast<signed char>(rng() & 1u);
        array<creal_T, 3> points;
        ZD::wlan::internal::b_heConstellationMap(bits, nb, true, points);
        array<creal32_T, 3> rx;
        rx.set_size(points.size(0), points.size(1), 1);
        std::normal_distribution<float> noise(0.0f, 0.05f);
        for (int k = 0; k < points.numel(); ++k) {
            rx[k] = {static_cast<float>(points[k].re) + noise(rng), static_cast<float>(points[k].im) + noise(rng)};
        }
        // One copy of a point lost (zero): the other copy decides alone.
        rx[half] = {0.0f, 0.0f};
        array<float, 3> out;
        b_heConstellationDemap(&engine, rx, 0.01f, nb, true, "hard", out);
        ASSERT_EQ(out.numel(), bits.numel());
        for (int k = 0; k < bits.numel(); ++k) {
            ASSERT_TRUE(out[k] == 0.0f || out[k] == 1.0f) << k;
            EXPECT_EQ(out[k], bits[k]) << k;
        }
    }
}

TEST(HeEhtDemap, HeFormKeepsSegmentsAndTakesNonZeroAsDcm)
{
    ZuvevuriruZedudored engine;
    std::mt19937 rng(118);
    array<creal32_T, 4> s;
    s.set_size(4, 2, 1, 2);
    for (creal32_T& v : s) v = {static_cast<float>(rng() % 3) - 1.0f, 0.5f};
    array<float, 4> out;
    heConstellationDemap(&engine, s, 0.1f, 1, std::nan(""), "soft", out);
    EXPECT_EQ(out.size(0), 2);
    EXPECT_EQ(out.size(3), 2);
    heConstellationDemap(&engine, s, 0.1f, 2, 0.0, "hard", out);
    EXPECT_EQ(out.size(0), 8);
    array<creal32_T, 4> one;
    one.set_size(1, 2, 1, 1);
    heConstellationDemap(&engine, one, 0.1f, 2, 1.0, "soft", out);
    EXPECT_EQ(out.size(0), 0);
    EXPECT_THROW(heConstellationDemap(&engine, s, 0.1f, 3, 0.0, "soft", out), std::invalid_argument);
}

}  // namespace
