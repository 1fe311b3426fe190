// Equaliser cores and front ends against closed forms: the one-tap MMSE
// combiner, zero forcing through a reference 2 x 2 inverse, and the cleaned
// outputs of degenerate channels.
#include "baseband/rx/equalise/equalize_core.h"
#include "baseband/rx/equalise/equalize_front_ends.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>

namespace {

using cf = std::complex<float>;
using cd = std::complex<double>;
using namespace ZD;
namespace coder = ::coder;

coder::array<creal32_T, 3> cube(int a, int b, int c, cf value)
{
    coder::array<creal32_T, 3> x;
    x.set_size(a, b, c);
    for (creal32_T& v : x) v = {value.real(), value.imag()};
    return x;
}

cf at(const coder::array<creal32_T, 3>& x, int i, int j, int k)
{
    const creal32_T v = x[i + x.size(0) * (j + x.size(1) * k)];
    return {v.re, v.im};
}

coder::array<char, 2> text(const char* s)
{
    coder::array<char, 2> t;
    const int n = static_cast<int>(std::char_traits<char>::length(s));
    t.set_size(1, n);
    for (int i = 0; i < n; ++i) t[i] = s[i];
    return t;
}

TEST(EqualiserCore, OneTapMMSEOnEveryPath)
{
    // H = 1 + j, v = 0.5, Y = 2: X = 2 (1 - j) / 2.5 = 0.8 - 0.8j, CSI 2.5.
    const auto rx = cube(52, 2, 1, {2.0f, 0.0f});
    const auto h = cube(52, 1, 1, {1.0f, 1.0f});
    coder::array<creal32_T, 3> x;
    coder::array<float, 2> csi;
    comm::internal::ofdm::equalizeCore3D(rx, h, 0.5f, x, csi);
    EXPECT_NEAR(at(x, 7, 1, 0).real(), 0.8f, 1e-6);
    EXPECT_NEAR(at(x, 7, 1, 0).imag(), -0.8f, 1e-6);
    EXPECT_FLOAT_EQ(csi[7], 2.5f);

    wlan::internal::b_wlanEqualize(rx, h, 0.5f, x, csi);
    EXPECT_NEAR(at(x, 51, 0, 0).imag(), -0.8f, 1e-6);
    EXPECT_FLOAT_EQ(csi[51], 2.5f);

    coder::array<creal32_T, 2> x2;
    coder::array<float, 1> c1;
    comm::internal::ofdm::equalizeCoreNRxGreaterthanEqualOneStream(rx, h, 52, 2, 52, 1, 0.5f, x2, c1);
    EXPECT_NEAR(x2[60].re, 0.8f, 1e-6);
    EXPECT_FLOAT_EQ(c1[0], 2.5f);

    // The Non-HT data front end: MMSE keeps v, "ZF" drops it.
    wlan::internal::wlanEqualize(rx, h, text("mmse"), 0.5f, x2, c1);
    EXPECT_FLOAT_EQ(c1[3], 2.5f);
    EXPECT_NEAR(x2[3].re, 0.8f, 1e-6);
    wlan::internal::wlanEqualize(rx, h, text("ZF"), 0.5f, x2, c1);
    EXPECT_FLOAT_EQ(c1[3], 2.0f);
    EXPECT_NEAR(x2[3].re, 1.0f, 1e-6);
    EXPECT_NEAR(x2[3].im, -1.0f, 1e-6);
}

TEST(EqualiserCore, MethodTextSelectsMMSEOnlyForTheWord)
{
    EXPECT_TRUE(wlan::internal::selectsMMSE("MMSE", 4));
    EXPECT_TRUE(wlan::internal::selectsMMSE("mMsE", 4));
    EXPECT_FALSE(wlan::internal::selectsMMSE("MMSE ", 5));
    EXPECT_FALSE(wlan::internal::selectsMMSE("MMS", 3));
    EXPECT_FALSE(wlan::internal::selectsMMSE("ZF", 2));
    EXPECT_FALSE(wlan::internal::selectsMMSE("", 0));
}

TEST(EqualiserCore, TwoAntennaCombiningAndPerSymbolRows)
{
    // Equal channels h on two antennas, v = 0: conj(h)(y0 + y1) / (2 |h|^2).
    const cf hv(0.6f, -0.8f);
    auto h = cube(1, 1, 2, hv);
    coder::array<creal32_T, 3> rx;
    rx.set_size(1, 1, 2);
    rx[0] = {1.0f, 2.0f};
    rx[1] = {-0.5f, 0.25f};
    coder::array<creal32_T, 1> x;
    coder::array<float, 1> csi;
    wlan::internal::wlanEqualize(rx, h, 0.0f, x, csi);
    const cf want = std::conj(hv) * (cf(1.0f, 2.0f) + cf(-0.5f, 0.25f)) / (2.0f * std::norm(hv));
    EXPECT_NEAR(x[0].re, want.real(), 1e-6);
    EXPECT_NEAR(x[0].im, want.imag(), 1e-6);
    EXPECT_FLOAT_EQ(csi[0], 2.0f);

    // Two subcarriers, three symbols, estimate rows k + 2 s.
    coder::array<creal32_T, 3> y = cube(2, 3, 1, {1.0f, 0.0f});
    coder::array<creal32_T, 3> hs;
    hs.set_size(6, 1, 1);
    for (int j = 0; j < 6; ++j) hs[j] = {static_cast<float>(j + 1), 0.0f};
    coder::array<creal32_T, 3> eq;
    coder::array<float, 2> c;
    comm::internal::ofdm::equalizeCore3D(y, hs, 0.0f, eq, c);
    ASSERT_EQ(c.size(0), 6);
    EXPECT_NEAR(at(eq, 1, 2, 0).real(), 1.0f / 6.0f, 1e-6);  // row 1 + 2 x 2
    EXPECT_NEAR(at(eq, 0, 1, 0).real(), 1.0f / 3.0f, 1e-6);  // row 0 + 2 x 1
}

TEST(EqualiserCore, TwoByTwoZeroForcingMatchesReferenceInverse)
{
    std::mt19937 rng(7);
    std::normal_distribution<double> g(0.0, 1.0);
    const int nsc = 16, nsym = 3;
    coder::array<creal32_T, 3> h, y;
    h.set_size(nsc, 2, 2);
    y.set_size(nsc, nsym, 2);
    for (creal32_T& v : h) v = {static_cast<float>(g(rng)), static_cast<float>(g(rng))};
    for (creal32_T& v : y) v = {static_cast<float>(g(rng)), static_cast<float>(g(rng))};
    coder::array<creal32_T, 3> x;
    coder::array<float, 2> csi;
    comm::internal::ofdm::equalizeCore3D(y, h, 0.0f, x, csi);
    for (int k = 0; k < nsc; ++k) {
        // M(m, r) = H(k, m, r); X = (Y M^H)(M M^H)^-1.
        cd m[2][2];
        for (int s = 0; s < 2; ++s) {
            for (int r = 0; r < 2; ++r) {
                const creal32_T v = h[k + nsc * (s + 2 * r)];
                m[s][r] = cd(v.re, v.im);
            }
        }
        cd a[2][2];
        for (int p = 0; p < 2; ++p) {
            for (int q = 0; q < 2; ++q) a[p][q] = m[p][0] * std::conj(m[q][0]) + m[p][1] * std::conj(m[q][1]);
        }
        const cd det = a[0][0] * a[1][1] - a[0][1] * a[1][0];
        const cd inv[2][2] = {{a[1][1] / det, -a[0][1] / det}, {-a[1][0] / det, a[0][0] / det}};
        for (int s = 0; s < nsym; ++s) {
            cd yh[2];
            for (int q = 0; q < 2; ++q) {
                yh[q] = 0.0;
                for (int r = 0; r < 2; ++r) {
                    const creal32_T v = y[k + nsc * (s + nsym * r)];
                    yh[q] += cd(v.re, v.im) * std::conj(m[q][r]);
                }
            }
            for (int q = 0; q < 2; ++q) {
                const cd want = yh[0] * inv[0][q] + yh[1] * inv[1][q];
                const cf got = at(x, k, s, q);
                EXPECT_NEAR(got.real(), want.real(), 1e-5 * std::max(1.0, std::abs(want))) << k << " " << s;
                EXPECT_NEAR(got.imag(), want.imag(), 1e-5 * std::max(1.0, std::abs(want))) << k << " " << s;
            }
        }
        for (int q = 0; q < 2; ++q) {
            EXPECT_NEAR(csi[k + nsc * q], 1.0 / inv[q][q].real(), 1e-4 / inv[q][q].real());
        }
    }
}

TEST(EqualiserCore, DegenerateChannelsGiveZerosNotNaN)
{
    struct Case {
        int streams, antennas;
        float noiseVar;
    };
    // Zero channel with and without noise, one and two streams; NaN noise.
    for (const Case c : {Case{1, 1, 0.0f}, Case{1, 2, 0.5f}, Case{2, 2, 0.0f}, Case{2, 2, 0.25f},
                         Case{2, 2, NAN}, Case{1, 1, NAN}}) {
        const auto y = cube(4, 2, c.antennas, {1.0f, -1.0f});
        const auto h = cube(4, c.streams, c.antennas, {0.0f, 0.0f});
        coder::array<creal32_T, 3> x;
        coder::array<float, 2> csi;
        comm::internal::ofdm::equalizeCore3D(y, h, c.noiseVar, x, csi);
        for (const creal32_T& v : x) {
            EXPECT_EQ(v.re, 0.0f);
            EXPECT_EQ(v.im, 0.0f);
        }
        if (c.streams > 1) {
            // Inverse path: zero CSI when singular, v when regularised.
            const float want = c.noiseVar > 0.0f ? c.noiseVar : 0.0f;
            for (float v : csi) EXPECT_FLOAT_EQ(v, want) << c.streams << " " << c.noiseVar;
        }
    }
}

TEST(EqualiserCore, MoreStreamsThanAntennasWithoutNoiseUsesThePseudoInverse)
{
    // Two streams on one antenna: H = [1, j]; Y = 1 + j.
    coder::array<creal32_T, 3> h;
    h.set_size(1, 2, 1);
    h[0] = {1.0f, 0.0f};
    h[1] = {0.0f, 1.0f};
    const auto y = cube(1, 1, 1, {1.0f, 1.0f});
    coder::array<creal32_T, 3> x;
    coder::array<float, 2> csi;
    comm::internal::ofdm::equalizeCore3D(y, h, 0.0f, x, csi);
    // Minimum-norm solution of x0 + j x1 = 1 + j: x = (1 + j, 1 - j) / 2.
    EXPECT_NEAR(at(x, 0, 0, 0).real(), 0.5f, 1e-5);
    EXPECT_NEAR(at(x, 0, 0, 0).imag(), 0.5f, 1e-5);
    EXPECT_NEAR(at(x, 0, 0, 1).real(), 0.5f, 1e-5);
    EXPECT_NEAR(at(x, 0, 0, 1).imag(), -0.5f, 1e-5);
    EXPECT_EQ(csi[0], 0.0f);
    comm::internal::ofdm::equalizeCore3D(y, h, 0.0f, 1.0, x, csi);
    EXPECT_FLOAT_EQ(csi[1], 1.0f);  // channel power with the zero-forcing flag
    // v = 2^-23 is above the threshold: inverse path, CSI from the inverse.
    comm::internal::ofdm::equalizeCore3D(y, h, 1.1920929e-7f, x, csi);
    EXPECT_GT(csi[0], 0.0f);
}

TEST(EqualiserCore, EmptyInputsOfTheHEFrontEnd)
{
    coder::array<creal32_T, 3> x;
    coder::array<float, 2> csi;
    ofdmEqualize(cube(56, 10, 0, {}), cube(56, 1, 1, {1.0f, 0.0f}), 0.1f, x, csi);
    EXPECT_EQ(x.size(0), 56);
    EXPECT_EQ(x.size(1), 10);
    EXPECT_EQ(x.size(2), 0);
    EXPECT_EQ(csi.size(0), 56);
    EXPECT_EQ(csi.size(1), 0);
    ofdmEqualize(cube(56, 10, 1, {1.0f, 0.0f}), cube(0, 2, 1, {}), 0.1f, x, csi);
    EXPECT_EQ(x.size(1), 0);
    EXPECT_EQ(x.size(2), 2);
    EXPECT_EQ(csi.size(0), 0);
    EXPECT_EQ(csi.size(1), 2);
}

}  // namespace
