#include "baseband/rx/data_he_eht/data_equalise_he_eht.h"

#include <gtest/gtest.h>

#include <complex>
#include <stdexcept>

#include "tests/baseband/config/config_test_util.h"

namespace {

using cd = std::complex<double>;
using ZD::coder::array;

// Three streams through a 3 x 3 channel per tone, noise-free.
struct Mimo {
    array<creal32_T, 3> rx, h;
    cd x(int k, int n, int s) const { return cd(1.0 - 2.0 * ((k + n + s) % 2), (s + 1) * 0.3 - n * 0.1); }
    Mimo(int tones, int symbols)
    {
        h.set_size(tones, 3, 3);
        rx.set_size(tones, symbols, 3);
        for (int r = 0; r < 3; ++r) {
            for (int s = 0; s < 3; ++s) {
                for (int k = 0; k < tones; ++k) {
                    const cd g = (r == s ? cd(1.5, 0.2) : cd(0.2 * (s - r), 0.1 * k));
                    h[k + tones * (s + 3 * r)] = {static_cast<float>(g.real()), static_cast<float>(g.imag())};
                }
            }
            for (int n = 0; n < symbols; ++n) {
                for (int k = 0; k < tones; ++k) {
                    cd acc = 0;
                    for (int s = 0; s < 3; ++s) {
                        const creal32_T g = h[k + tones * (s + 3 * r)];
                        acc += cd(g.re, g.im) * x(k, n, s);
                    }
                    rx[k + tones * (n + symbols * r)] = {static_cast<float>(acc.real()),
                                                         static_cast<float>(acc.imag())};
                }
            }
        }
    }
};

TEST(HeEhtDataEqualise, AUsersStreamsOfAnRuAreSeparatedAndKept)
{
    const Mimo m(6, 2);
    ZD::wlanHERecoveryConfig he;
    he.b_init();
    ZD::config::assign(he.PacketFormat, "HE-MU");
    he.SpaceTimeStreamStartIndex = 2;
    he.NumSpaceTimeStreams = 2;
    array<creal32_T, 3> eq;
    ZD::heEqualizeCombine(m.rx, m.h, 0.0f, &he, eq);
    ASSERT_EQ(eq.size(2), 2);
    for (int s = 0; s < 2; ++s) {
        for (int n = 0; n < 2; ++n) {
            for (int k = 0; k < 6; ++k) {
                const creal32_T v = eq[k + 6 * (n + 2 * s)];
                EXPECT_LT(std::abs(cd(v.re, v.im) - m.x(k, n, s + 1)), 1e-4) << k << " " << n << " " << s;
            }
        }
    }
    he.NumSpaceTimeStreams = 0;
    ZD::heEqualizeCombine(m.rx, m.h, 0.0f, &he, eq);
    EXPECT_EQ(eq.size(2), 0);
    he.NumSpaceTimeStreams = 3;  // streams 2 .. 4 of an RU of 3
    EXPECT_THROW(ZD::heEqualizeCombine(m.rx, m.h, 0.0f, &he, eq), std::invalid_argument);

    ZD::wlanEHTRecoveryConfig eht;
    eht.init();
    eht.SpaceTimeStreamStartIndex = 3;
    eht.NumSpaceTimeStreams = 1;
    ZD::wlanEHTEqualize(m.rx, m.h, 0.0f, &eht, eq);
    ASSERT_EQ(eq.size(2), 1);
    EXPECT_LT(std::abs(cd(eq[7].re, eq[7].im) - m.x(1, 1, 2)), 1e-4);
    eht.SpaceTimeStreamStartIndex = -1;  // not recovered
    EXPECT_THROW(ZD::wlanEHTEqualize(m.rx, m.h, 0.0f, &eht, eq), std::invalid_argument);
}

// One stream over two antennas: the noise-regularised maximal-ratio sum.
TEST(HeEhtDataEqualise, OneStreamCombinesTheAntennas)
{
    array<creal32_T, 3> rx, h;
    rx.set_size(1, 1, 2);
    h.set_size(1, 1, 2);
    h[0] = {1.0f, 0.0f};
    h[1] = {0.0f, 2.0f};
    rx[0] = {0.5f, 0.0f};
    rx[1] = {0.0f, 1.0f};
    ZD::wlanHERecoveryConfig he;
    he.init();  // STBC not recovered (-1): no space-time combining
    array<creal32_T, 3> eq;
    ZD::heEqualizeCombine(rx, h, 0.5f, &he, eq);
    // (1 * 0.5 + conj(2i) * i) / (1 + 4 + 0.5) = 2.5 / 5.5
    EXPECT_NEAR(eq[0].re, 2.5f / 5.5f, 1e-6);
    EXPECT_NEAR(eq[0].im, 0.0f, 1e-6);
}

}  // namespace
